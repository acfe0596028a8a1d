// Engine note: speed read from the controller each frame, pitch set on the source the mixer reads.
#include "platform/physics/engine_sound.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/vehicle_controller.h"

namespace tg {

// With the default pitches, topSpeed 0 and a controller whose maxSpeed is 110, 55 km/h gives a
// share of 0.5 and a pitch of 0.6 + 1.2 * 0.5 = 1.2. The clamp holds topPitch above the top speed
// and idlePitch below zero.
float EngineSound::pitchFor(float kmh) const {
    const VehicleController* v = vehicle_.get();
    float top = topSpeed > 0 ? topSpeed : (v ? v->maxSpeed : 110.0f);
    float share = top > 0 ? std::clamp(kmh / top, 0.0f, 1.0f) : 0.0f;
    return idlePitch + (topPitch - idlePitch) * share;
}

void EngineSound::Start() {
    source_ = getComponent<AudioSource>();
    vehicle_ = getComponent<VehicleController>();
    if (AudioSource* s = source_.get()) {
        // Set before play, so the note starts at its idle pitch.
        s->setPitch(pitchFor(0));
        if (s->clip && !s->isPlaying()) {
            s->loop = true;
            s->play();
        }
    }
}

void EngineSound::Update() {
    AudioSource* s = source_.get();
    VehicleController* v = vehicle_.get();
    // If either component is absent, the pitch stays as it was last set.
    if (!s || !v)
        return;
    s->setPitch(pitchFor(v->currentSpeed()));
}

void EngineSound::registerType(Registry& r) {
    r.behaviour<EngineSound>("EngineSound")
        .field("idlePitch", &EngineSound::idlePitch, Range{0.1f, 4})
        .field("topPitch", &EngineSound::topPitch, Range{0.1f, 4})
        .field("topSpeed", &EngineSound::topSpeed, Range{0, 1000});
}

} // namespace tg
