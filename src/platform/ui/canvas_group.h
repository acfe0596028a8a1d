// A group of widgets with a common opacity, and whether they take the pointer.
#pragma once
#include "platform/core/component.h"

namespace tg {

class Registry;

class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const { return alpha_; }
    void setAlpha(float a); // kept within 0..1

    void Awake() override { setAlpha(alpha_); }
    static void registerType(Registry& r);

private:
    float alpha_ = 1;
};

} // namespace tg
