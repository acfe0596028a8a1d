// A traffic vehicle: eases its speed, drives straight ahead, stops for what its rays see, steers to
// its waypoint.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tg {
class AudioSource;
class Registry;
} // namespace tg

class AIVehicle : public tg::Behaviour {
public:
    tg::Handle<tg::Transform> LookAt; // the waypoint it is heading for
    int distanceToDestroy = 0;        // metres from the player
    int maxVelocity = 0;              // km/h
    tg::Handle<tg::Transform> sensorStartPosition;
    std::vector<tg::Handle<tg::Transform>> wheels;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const tg::Collision& c) override;

    void MoveVehicle();
    void Sensors();
    void Rotation();
    void CheckDistance();

    int speed() const { return velocity; }
    int targetSpeed() const { return nextVelocity; }
    float sensorReach() const { return length; }
    bool hasFailed() const { return failed; }

    static void registerType(tg::Registry& r);

private:
    tg::Routine Broken();
    void breakDown();

    int velocity = 0;
    int nextVelocity = 0;
    tg::Handle<tg::Transform> player;
    bool failed = false;
    float rotationDamping = 0;
    float length = 0;
    tg::Handle<tg::AudioSource> hornSound;
};
