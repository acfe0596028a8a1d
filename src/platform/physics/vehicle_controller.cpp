// Driving the raycast vehicle: controls to engine, brake and steering, wheels to their models.
#include "platform/physics/vehicle_controller.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace tg {

namespace {

// Drives a Bullet raycast vehicle from keys, held buttons and a pad. Each fixed step reads the
// controls against the signed forward speed, turns them into drive, brake and steering, and
// spreads these over the wheels; each frame then copies the wheels' placement to their models. The
// fixed step creates the vehicle and adds its wheels, and disabling drops it. Wheel i in Bullet is
// entry i of the layout, so both loops rely on the two keeping the same order.
constexpr float kGravity = 9.81f;
constexpr float kCreepKmh = 1;         // slower than this, the brake key reverses
constexpr float kRollingShare = 0.01f; // rolling resistance, as a share of the weight

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}

// 1 at rest, 0 at `top` and above.
float fade(float speed, float top) {
    // Speeds against the direction of travel clamp to 1, full force. A `top` of zero or less gives
    // 0, which also avoids the division.
    return top > 0 ? std::clamp(1 - speed / top, 0.0f, 1.0f) : 0.0f;
}

// Stops at the target instead of overshooting: from 10 towards 12 with a step of 5 gives 12.
float moveTowards(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

} // namespace

// The length of the whole velocity, so sideways and vertical motion count and the result has no
// sign: 10 m/s reads as 36 km/h.
float VehicleController::currentSpeed() const {
    Rigidbody* rb = body_.get();
    return rb ? glm::length(rb->velocity) * 3.6f : 0.0f;
}

// With no wheels set, falls back to four without models: the front pair steers, the rear pair
// drives.
const std::vector<VehicleWheel>& VehicleController::layout() const {
    static const std::vector<VehicleWheel> truck = {
        {nullptr, {-1, 0, 2.5f}, true, false},
        {nullptr, {1, 0, 2.5f}, true, false},
        {nullptr, {-1, 0, -2.5f}, false, true},
        {nullptr, {1, 0, -2.5f}, false, true},
    };
    return wheels.empty() ? truck : wheels;
}

float VehicleController::steerLimit(float speedKmh) const {
    // Full lock at a crawl, less and less as the speed grows: keys steer all or nothing.
    if (steerFadeSpeed <= 0)
        return maxSteer;
    // With maxSteer 30 and steerFadeSpeed 40, the limit is 15 degrees at 40 km/h and 7.5 at 120.
    // The absolute value treats reversing alike.
    return maxSteer / (1 + std::abs(speedKmh) / steerFadeSpeed);
}

// Adds a body when the object has none, and overrides the body's own mass with the controller's.
void VehicleController::Awake() {
    Rigidbody* rb = getComponent<Rigidbody>();
    if (!rb)
        rb = gameObject()->addComponent<Rigidbody>();
    rb->mass = mass;
    body_ = rb;
}

// Once dropped, the next fixed step after enabling makes a new vehicle and adds its wheels from
// the current layout.
void VehicleController::OnDisable() {
    Physics* p = world().service<Physics>();
    if (p && body_)
        PhysicsBridge::dropVehicle(*p, *body_);
}

VehicleController::Controls VehicleController::readControls(float forwardKmh) const {
    const Input& in = input();
    // Keys and pedals are all or nothing; the pad's travel scales the same forces.
    float throttle = throttleHeld_ || in.getKey("up") || in.getKey("w") ? 1.0f : in.padThrottle();
    float brake = brakeHeld_ || in.getKey("down") || in.getKey("s") ? 1.0f : in.padBrake();
    bool left = leftHeld_ || in.getKey("left") || in.getKey("a");
    bool right = rightHeld_ || in.getKey("right") || in.getKey("d");
    Controls c;
    c.handbrake = handbrakeHeld_ || in.getKey("space") || in.getKey("pad_a");
    // Keys win over the pad, and left with right cancels to 0 even if the stick is turned.
    c.steer = left || right ? float((right ? 1 : 0) - (left ? 1 : 0)) : in.padSteer();
    // True when both pedals are pressed or neither is. Both means braking; neither means rolling
    // resistance, 98.1 N for a mass of 1000.
    if ((throttle > 0) == (brake > 0)) {
        c.brake =
            throttle > 0 ? brakeForce * std::max(throttle, brake) : kRollingShare * mass * kGravity;
    } else if (throttle > 0) {
        // Throttle while rolling backwards brakes first. From 1 km/h backwards and up it drives,
        // with force fading to nothing at maxSpeed.
        if (forwardKmh < -kCreepKmh)
            c.brake = brakeForce * throttle;
        else
            c.drive = engineForce * throttle * fade(forwardKmh, maxSpeed);
    } else {
        // The mirror case: at 20 km/h forwards the brake pedal brakes, at 0.5 it reverses, fading
        // out at reverseSpeed.
        if (forwardKmh > kCreepKmh)
            c.brake = brakeForce * brake;
        else
            c.drive = -engineForce * brake * fade(-forwardKmh, reverseSpeed);
    }
    // Cuts the engine only; any pedal braking worked out above still applies.
    if (c.handbrake)
        c.drive = 0;
    return c;
}

void VehicleController::FixedUpdate() {
    Physics* p = world().service<Physics>();
    Rigidbody* rb = body_.get();
    if (!p || !rb)
        return;
    rb->mass = mass;
    bool made = false;
    btRaycastVehicle* v = PhysicsBridge::vehicle(*p, *rb, true, &made);
    if (!v)
        return;
    const std::vector<VehicleWheel>& lay = layout();
    // Only a new vehicle gets wheels. Their positions are read just here, so moving one in the
    // layout has no effect until the vehicle is made again.
    if (made) {
        btRaycastVehicle::btVehicleTuning tuning;
        for (const VehicleWheel& w : lay)
            v->addWheel(toBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                        suspensionRestLength, wheelRadius, tuning, w.steers);
    }
    // Counts the wheels that share the engine force, and the non-steering ones that share the
    // handbrake.
    int driven = 0, fixed = 0;
    for (const VehicleWheel& w : lay) {
        driven += w.driven;
        fixed += !w.steers;
    }

    float dt = time().deltaTime;
    // Projected on the forward axis, so the sign tells reversing from driving, which the pedals'
    // meaning depends on.
    float forwardKmh = glm::dot(rb->velocity, transform().forward()) * 3.6f;
    Controls c = readControls(forwardKmh);
    // The angle turns at a limited rate: steerSpeed 60 with a step of 0.02 s moves it at most 1.2
    // degrees.
    steerAngle_ = moveTowards(steerAngle_, c.steer * steerLimit(forwardKmh), steerSpeed * dt);

    // The layout may have changed since the wheels were added; the smaller count keeps both
    // indices in range.
    int n = std::min(v->getNumWheels(), static_cast<int>(lay.size()));
    for (int i = 0; i < n; ++i) {
        const VehicleWheel& w = lay[i];
        btWheelInfo& info = v->getWheelInfo(i);
        // Tuning is read every step, so scene or game changes take hold at once.
        info.m_suspensionRestLength1 = suspensionRestLength;
        // In centimetres, so the wheel may travel its whole rest length: 0.3 m becomes 30.
        info.m_maxSuspensionTravelCm = suspensionRestLength * 100;
        info.m_wheelsRadius = wheelRadius;
        info.m_suspensionStiffness = suspensionStiffness;
        info.m_wheelsDampingRelaxation = suspensionDamping;
        info.m_wheelsDampingCompression = suspensionCompression;
        info.m_frictionSlip = wheelFriction;
        info.m_rollInfluence = rollInfluence;
        info.m_maxSuspensionForce = mass * kGravity; // Bullet's default would not carry a truck

        v->setSteeringValue(w.steers ? glm::radians(steerAngle_) : 0.0f, i);
        // Divides only for a driven wheel, so the count is at least 1 here; the handbrake share
        // below is guarded the same way.
        v->applyEngineForce(w.driven ? c.drive / driven : 0.0f, i);
        // Pedal braking is split over all wheels: 8000 N on four is 2000 each, an impulse of 40 at
        // a 0.02 s step.
        float brake = c.brake / n;
        if (c.handbrake && !w.steers)
            brake += handbrakeForce / fixed;
        v->setBrake(brake * dt, i); // Bullet takes the brake as an impulse per step
    }
}

void VehicleController::Update() {
    Physics* p = world().service<Physics>();
    Rigidbody* rb = body_.get();
    if (!p || !rb)
        return;
    // Does not make a vehicle, since one made here would miss the wheels that the fixed step adds.
    btRaycastVehicle* v = PhysicsBridge::vehicle(*p, *rb, false);
    if (!v)
        return;
    const std::vector<VehicleWheel>& lay = layout();
    Quat chassis = transform().rotation();
    int n = std::min(v->getNumWheels(), static_cast<int>(lay.size()));
    for (int i = 0; i < n; ++i) {
        Transform* model = lay[i].model.get();
        if (!model)
            continue;
        // Recomputes the wheel's world transform from the chassis, so it must come before the
        // origin is read.
        v->updateWheelTransform(i, false);
        const btWheelInfo& info = v->getWheelInfo(i);
        const btVector3& at = info.m_worldTransform.getOrigin();
        model->setPosition({float(at.x()), float(at.y()), float(at.z())});
        // Steer about the chassis' up, then roll about the axle: forward rolling turns +x.
        model->setRotation(chassis * angleAxis(glm::degrees(float(info.m_steering)), kUp) *
                           angleAxis(glm::degrees(float(info.m_rotation)), kRight));
    }
}

void VehicleController::registerType(Registry& r) {
    // Describes the wheel record before the behaviour whose `wheels` list holds it.
    r.record<VehicleWheel>("VehicleWheel")
        .field("model", &VehicleWheel::model)
        .field("position", &VehicleWheel::position)
        .field("steers", &VehicleWheel::steers)
        .field("driven", &VehicleWheel::driven);
    r.behaviour<VehicleController>("VehicleController")
        .field("mass", &VehicleController::mass)
        .field("engineForce", &VehicleController::engineForce)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("reverseSpeed", &VehicleController::reverseSpeed)
        .field("brakeForce", &VehicleController::brakeForce)
        .field("handbrakeForce", &VehicleController::handbrakeForce)
        .field("maxSteer", &VehicleController::maxSteer)
        .field("steerFadeSpeed", &VehicleController::steerFadeSpeed)
        .field("steerSpeed", &VehicleController::steerSpeed)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("wheelFriction", &VehicleController::wheelFriction)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("suspensionDamping", &VehicleController::suspensionDamping)
        .field("suspensionCompression", &VehicleController::suspensionCompression)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .field("wheels", &VehicleController::wheels)
        .operation("PressThrottle", &VehicleController::PressThrottle)
        .operation("ReleaseThrottle", &VehicleController::ReleaseThrottle)
        .operation("PressBrake", &VehicleController::PressBrake)
        .operation("ReleaseBrake", &VehicleController::ReleaseBrake)
        .operation("PressSteerLeft", &VehicleController::PressSteerLeft)
        .operation("ReleaseSteerLeft", &VehicleController::ReleaseSteerLeft)
        .operation("PressSteerRight", &VehicleController::PressSteerRight)
        .operation("ReleaseSteerRight", &VehicleController::ReleaseSteerRight)
        .operation("PressHandbrake", &VehicleController::PressHandbrake)
        .operation("ReleaseHandbrake", &VehicleController::ReleaseHandbrake);
}

} // namespace tg
