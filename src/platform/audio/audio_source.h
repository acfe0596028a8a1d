// Audio source: plays its clip (or clips once over it), with a volume and a pitch; timed by the
// game's clock.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace tg {

class AudioClip;
class Registry;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    float volume() const { return volume_; }
    void setVolume(float v); // kept within 0..1
    // Playback speed: 2 plays an octave up in half the time. Kept within kMinPitch..kMaxPitch.
    static constexpr float kMinPitch = 0.1f, kMaxPitch = 4;
    float pitch() const { return pitch_; }
    void setPitch(float p);

    // Starts the clip from its beginning, cutting what `play` started before.
    void play();
    // Plays `c` once over whatever is playing, at `volumeScale` of the volume.
    void playOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);
    // Ends everything this source plays.
    void stop();
    // Something still plays: each clip counts for its length in real seconds,
    // with or without a sound card.
    bool isPlaying() const;

    void Awake() override {
        setVolume(volume_);
        setPitch(pitch_);
    }
    void OnEnable() override;
    void OnDisable() override { stop(); }
    static void registerType(Registry& r);

    // For the mixer: whether the voice still plays by the clock.
    bool plays(uint64_t voice) const;

private:
    struct Playing {
        uint64_t voice;
        double start;
        float length;
        bool loop;
    };
    double now() const;
    bool alive(const Playing& p) const { return p.loop || now() - p.start < p.length; }
    void begin(std::shared_ptr<AudioClip> c, float gain, bool looping, bool cutMain);

    float volume_ = 1;
    float pitch_ = 1;
    std::vector<Playing> playing_; // the first, when `mainPlaying_`, is play()'s
    bool mainPlaying_ = false;
};

} // namespace tg
