// Colliders: the shapes physics sees, solid or trigger volumes, and what a contact reports.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

class Physics;
class Registry;
class Rigidbody;

// Solid, or a trigger volume that reports what enters and leaves it. Switching
// it off (the component's `enabled`, or its object) takes effect at once for
// rays and at the next physics step for triggers and contacts.
class Collider : public Component {
public:
    Vec3 center{0, 0, 0}; // in the object's local frame
    bool isTrigger = false;

    ~Collider() override;

    // The nearest live rigid body on this object or above it; none for static colliders.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void registerType(Registry& r);

private:
    friend class Physics;
    std::weak_ptr<Physics> physics_;
    uint64_t serial_ = 0; // order of first registration; keeps event order reproducible
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    static void registerType(Registry& r);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void registerType(Registry& r);
};

// A capsule along one local axis: 0 = x, 1 = y, 2 = z; `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    static void registerType(Registry& r);
};

// One box of a ground or road collider, in the collider's local frame.
struct GroundPiece {
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    Vec3 rotation{0, 0, 0}; // Euler degrees
};

// Static ground and road: box pieces and a triangle mesh (`vertices`, three
// indices a triangle in `triangles`), in the object's local frame. It never
// moves with a rigid body: roads stand still.
class GroundCollider : public Collider {
public:
    std::vector<GroundPiece> pieces;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    static void registerType(Registry& r);
};

// A contact between a dynamic body and something solid, as one side sees it.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // its object
    Rigidbody* rigidbody = nullptr;   // its body, if it has one
    Vec3 point{0, 0, 0};              // world contact point
    Vec3 normal{0, 0, 0};             // points from the other collider toward this side
    Vec3 relativeVelocity{0, 0, 0};   // this side's velocity minus the other's, m/s
};

} // namespace tg
