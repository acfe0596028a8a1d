// The vehicle's engine note: the looping sound on its object rises in pitch with the speed.
#pragma once
#include "platform/core/component.h"

namespace tg {

class AudioSource;
class Registry;
class VehicleController;

// Needs an AudioSource (its clip looping) and a VehicleController on the same object. At rest
// the note plays at `idlePitch`; it rises in a straight line to `topPitch` at `topSpeed`.
class EngineSound : public Behaviour {
public:
    float idlePitch = 0.6f;
    float topPitch = 1.8f;
    float topSpeed = 0; // km/h; 0: the controller's maxSpeed

    // The pitch for a speed in km/h.
    float pitchFor(float kmh) const;

    void Start() override;
    void Update() override;
    static void registerType(Registry& r);

private:
    Handle<AudioSource> source_;
    Handle<VehicleController> vehicle_;
};

} // namespace tg
