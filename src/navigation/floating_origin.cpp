// Horizontal shift of the world when the camera strays from the origin.
#include "navigation/floating_origin.h"

#include "platform/core/registry.h"

void FloatingOrigin::FixedUpdate() {
    tg::Vec3 offset = transform().position();
    offset.y = 0;
    if (!(glm::length(offset) > threshold))
        return;
    // Only these move (and what hangs under them): bodies keep their velocities and
    // the road graph keeps its stored positions.
    for (auto& o : objects)
        if (tg::Transform* t = o.get())
            t->setPosition(t->position() - offset);
}

void FloatingOrigin::registerType(tg::Registry& r) {
    r.behaviour<FloatingOrigin>("FloatingOrigin")
        .field("objects", &FloatingOrigin::objects)
        .field("threshold", &FloatingOrigin::threshold);
}
