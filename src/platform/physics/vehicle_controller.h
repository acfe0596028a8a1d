// The player's truck or bus on Bullet's raycast vehicle: keys and on-screen pedals in, speed out.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tg {

class Registry;
class Rigidbody;
class Transform;

// One wheel: where it hangs on the chassis (the body's local frame, at the top
// of its suspension) and the model that is moved to follow it.
struct VehicleWheel {
    Handle<Transform> model;
    Vec3 position{0, 0, 0};
    bool steers = false;
    bool driven = false;
};

// Needs a Rigidbody on its object (it adds one if missing) and colliders for
// the chassis. Keys: up/w throttle, down/s brake and then reverse, left/a and
// right/d steer, space handbrake; the Press/Release operations do the same
// from on-screen buttons, each working while held. A gamepad adds to them: the
// left stick steers in proportion, the right trigger (or the stick pushed up)
// drives and the left trigger (or the stick pulled back) brakes and then
// reverses, each as far as it is pressed; its A button is the handbrake. The defaults drive like a
// loaded truck: 0 to 80 km/h in about 20 s, a stop from 80 km/h in under 50 m,
// and a turning circle some 23 m across at a crawl.
class VehicleController : public Behaviour {
public:
    float mass = 15000;           // kg, given to the body
    float engineForce = 30000;    // N at the driven wheels from rest, fading to none at maxSpeed
    float maxSpeed = 110;         // km/h
    float reverseSpeed = 15;      // km/h
    float brakeForce = 80000;     // N over all wheels
    float handbrakeForce = 40000; // N over the wheels that do not steer
    float maxSteer = 30;          // degrees at the steering wheels, at rest
    float steerFadeSpeed = 40;    // km/h at which the lock available is halved
    float steerSpeed = 60;        // degrees per second the wheels turn at
    float wheelRadius = 0.5f;
    float wheelFriction = 1.0f; // tyre grip, as a friction coefficient
    float suspensionRestLength = 0.5f;
    float suspensionStiffness = 20; // per unit of mass: the chassis sags g / (wheels x stiffness)
    float suspensionDamping = 2.3f; // while extending
    float suspensionCompression = 4.4f;
    float rollInfluence = 0.1f; // below 1 keeps a tall vehicle on its wheels in bends
    // None listed: four on a 5 m wheelbase and 2 m track, front ones steering, rear ones driven.
    std::vector<VehicleWheel> wheels;

    // km/h: the magnitude of the body's velocity in m/s times 3.6, never negative.
    float currentSpeed() const;

    void PressThrottle() { throttleHeld_ = true; }
    void ReleaseThrottle() { throttleHeld_ = false; }
    void PressBrake() { brakeHeld_ = true; }
    void ReleaseBrake() { brakeHeld_ = false; }
    void PressSteerLeft() { leftHeld_ = true; }
    void ReleaseSteerLeft() { leftHeld_ = false; }
    void PressSteerRight() { rightHeld_ = true; }
    void ReleaseSteerRight() { rightHeld_ = false; }
    void PressHandbrake() { handbrakeHeld_ = true; }
    void ReleaseHandbrake() { handbrakeHeld_ = false; }

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    static void registerType(Registry& r);

private:
    struct Controls {
        float drive = 0; // N over the driven wheels, negative backwards
        float brake = 0; // N over all wheels
        bool handbrake = false;
        float steer = 0; // -1 full left, 1 full right
    };
    Controls readControls(float forwardKmh) const;
    const std::vector<VehicleWheel>& layout() const;
    float steerLimit(float speedKmh) const;

    Handle<Rigidbody> body_;
    float steerAngle_ = 0; // degrees, positive to the right
    bool throttleHeld_ = false, brakeHeld_ = false, leftHeld_ = false, rightHeld_ = false,
         handbrakeHeld_ = false;
};

} // namespace tg
