// What the physics sources share among themselves. Bullet types are only named
// here, never included: Bullet headers stay in the .cpp files.
#pragma once
#include <memory>

#include "platform/core/math.h"

class btCollisionShape;
class btRaycastVehicle;

namespace tg {

class Collider;
class Physics;
class Rigidbody;

// A collider's Bullet shape, and where it sits in its object's frame.
struct BuiltShape {
    std::shared_ptr<btCollisionShape> shape; // empty for a collider with nothing in it
    Vec3 offset{0, 0, 0};                    // the scaled centre
};

// Built for the object's scale at the time; later scale changes are not followed.
BuiltShape buildShape(const Collider& c, Vec3 scale);

// The vehicle code's way to the Bullet side of a body.
struct PhysicsBridge {
    // The raycast vehicle on `rb`'s body, or null while the body is not in the
    // world. With `make`, one is made when there is none and `made` says so,
    // so that the caller adds its wheels. It lives and dies with the body.
    static btRaycastVehicle* vehicle(Physics& p, Rigidbody& rb, bool make, bool* made = nullptr);
    static void dropVehicle(Physics& p, Rigidbody& rb);
};

} // namespace tg
