// Slider value, range and the fill and handle that show it.
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"

namespace tg {

// Keeps a number between two bounds and moves the fill and handle anchors to match. Public setters
// end in setValue, which clamps, returns early if nothing changed, and otherwise stores, moves the
// anchors and raises the event last, so listeners see a finished state. The bounds are sorted here
// because std::clamp requires the lower one first.
float Slider::clamp(float v) const {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    float next = clamp(v);
    if (next == value_)
        return;
    value_ = next;
    updateVisuals();
    onValueChanged.invoke(Value(value_));
}

void Slider::setMinValue(float v) {
    minValue_ = v;
    setValue(value_);
    // setValue returns early when the value still fits, yet its share of the range has moved:
    // value 5 goes from 0.5 to 0.25 when the maximum rises from 10 to 20.
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    setValue(value_);
    updateVisuals();
}

float Slider::normalizedValue() const {
    float span = maxValue_ - minValue_;
    // An empty range reports 0 instead of dividing by zero.
    return std::abs(span) < 1e-12f ? 0.0f : (value_ - minValue_) / span;
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Awake() {
    value_ = clamp(value_);
    updateVisuals();
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get())
        h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::registerType(Registry& r) {
    r.component<Slider>("Slider")
        .field("interactable", &Slider::interactable)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("value", &Slider::value_)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .operation("SetValue", &Slider::setValue);
}

} // namespace tg
