// The physics service: Bullet's world behind the colliders and bodies, stepped at the fixed step.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"

namespace tg {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

// Which layers' bodies collide with which: all of them unless told otherwise.
// Pairs that do not collide also give no trigger or contact events; rays see
// every layer but 2 whatever the matrix says.
class LayerMatrix {
public:
    static constexpr int kLayers = 32;
    LayerMatrix() { masks_.fill(~0u); }
    bool collide(int a, int b) const;
    void set(int a, int b, bool collide);
    bool operator==(const LayerMatrix&) const = default;

private:
    std::array<uint32_t, kLayers> masks_;
};

// The project's settings file (`physics.json` beside the scenes), or a scene's
// PhysicsSettings: {"ignoreLayerCollisions": [[8, 10], ...]}. Empty when it is
// sound, else the reason.
std::string checkLayerPairs(const std::vector<std::vector<int>>& pairs);
std::string readPhysicsSettings(const std::string& path, LayerMatrix& out);

// Each fixed step, after the behaviours' FixedUpdate: colliders and bodies that
// changed are brought in, kinematic bodies follow their transforms, Bullet
// steps, dynamic bodies write their placement back, then the trigger and
// contact events of the step go out. Triggers report enter and leave per pair
// of colliders when at least one of the two has a rigid body; contacts are
// reported only where a dynamic body takes part.
class Physics : public System, public std::enable_shared_from_this<Physics> {
public:
    static constexpr int kIgnoreRaycastLayer = 2;

    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The nearest solid collider along `direction` within `maxDistance`. Rays
    // ignore trigger volumes, layer 2 and a collider that holds the origin.
    // Colliders switched on or off count at once; moves count from the next step.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance);

    // The project's matrix, and the one in force now (a scene may change it).
    void setProjectLayers(const LayerMatrix& m);
    const LayerMatrix& projectLayers() const;
    void setLayers(const LayerMatrix& m);
    const LayerMatrix& layers() const;

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    void fixedStep(World& world, float dt) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct PhysicsBridge;
    void changed(Collider& c);
    void destroyed(Collider& c);
    void forget(const Collider* c);
    void changed(Rigidbody& rb);
    void forget(const Rigidbody* rb);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tg
