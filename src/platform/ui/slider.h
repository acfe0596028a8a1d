// Slider widget: a value kept between a minimum and a maximum, with a change event.
#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace tg {

class Registry;
class RectTransform;

class Slider : public Component {
public:
    bool interactable = true;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;   // stretched from the left to the value
    Handle<RectTransform> handleRect; // placed at the value
    // Raised with the new value whenever the value changes, by the player or by code.
    Event onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    float value() const { return value_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setValue(float v);
    // The value as 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // The scene's value is brought into range without an event.
    void Awake() override;
    static void registerType(Registry& r);

private:
    float clamp(float v) const;
    void updateVisuals();

    float minValue_ = 0, maxValue_ = 1, value_ = 0;
};

} // namespace tg
