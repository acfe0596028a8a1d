// Keeps the camera near the world origin by moving a list of objects back horizontally.
#pragma once
#include <vector>

#include "platform/core/world.h"

// Sits on the camera's object; works in the physics step.
class FloatingOrigin : public tg::Behaviour {
public:
    static void registerType(tg::Registry& r);

    std::vector<tg::Handle<tg::Transform>> objects;
    float threshold = 5; // horizontal distance from the origin that starts a shift

    void FixedUpdate() override;
};
