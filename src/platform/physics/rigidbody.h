// Rigid bodies: dynamic ones the physics moves, kinematic ones that follow their transform.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

class Physics;
class Registry;

// The colliders on this object and below it (down to another body) make up
// its shape. Game code writes the fields; the physics picks the changes up at
// its next step and writes velocity (and, for dynamic bodies, the placement)
// back after it. Moving a dynamic body's object teleports the body and keeps
// its velocity.
class Rigidbody : public Component {
public:
    float mass = 1; // kg
    bool isKinematic = false;
    bool useGravity = true;
    Vec3 velocity{0, 0, 0};        // m/s, world axes
    Vec3 angularVelocity{0, 0, 0}; // degrees per second, world axes

    ~Rigidbody() override;

    void OnEnable() override;
    void OnDisable() override;

    static void registerType(Registry& r);

private:
    friend class Physics;
    std::weak_ptr<Physics> physics_;
    uint64_t serial_ = 0;
};

} // namespace tg
