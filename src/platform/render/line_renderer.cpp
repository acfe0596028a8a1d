// Line renderer model.
#include "platform/render/line_renderer.h"

#include "platform/core/registry.h"
#include "platform/render/material.h"

namespace tg {

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe &a = keys[i - 1], &b = keys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
        }
    }
    return keys.back().value;
}

void LineRenderer::setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions_[i] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions_[i] : Vec3(0);
}

void LineRenderer::registerType(Registry& r) {
    r.record<Keyframe>("Keyframe").field("time", &Keyframe::time).field("value", &Keyframe::value);
    r.record<AnimationCurve>("AnimationCurve").field("keys", &AnimationCurve::keys);
    r.component<LineRenderer>("LineRenderer")
        .field("widthCurve", &LineRenderer::widthCurve)
        .field("widthMultiplier", &LineRenderer::widthMultiplier)
        .field("numCornerVertices", &LineRenderer::numCornerVertices)
        .field("numCapVertices", &LineRenderer::numCapVertices)
        .field("alignment", &LineRenderer::alignment)
        .field("castShadows", &LineRenderer::castShadows)
        .field("receiveShadows", &LineRenderer::receiveShadows)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("positions", &LineRenderer::positions_);
}

} // namespace tg
