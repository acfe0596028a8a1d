// The audio service: mixes the playing voices into the sound card, or into nothing when there is
// none.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/system.h"

namespace tg {

class AudioClip;
class AudioSource;

class Audio : public System {
public:
    // `soundsDir` holds the WAV files that scene data names; empty: none.
    explicit Audio(std::string soundsDir);
    ~Audio() override;

    // Opens the sound card through SDL; on failure the silent device stays,
    // and every source keeps the same timing.
    bool openDevice(std::string& error);
    bool hasDevice() const { return device_ != 0; }

    // sounds/NAME.wav, decoded once; null when missing or not a WAV file.
    std::shared_ptr<AudioClip> clip(const std::string& name);

    float masterVolume = 1;

    // ---- voices, for AudioSource
    uint64_t start(AudioSource& source, std::shared_ptr<AudioClip> clip, float gain, bool loop);
    void stop(uint64_t voice);
    size_t voiceCount() const;

    // Fills `frames` stereo frames; the sound card's thread calls it.
    void mix(float* out, int frames);

    // Voices follow their sources' volume and pitch; finished ones and those of gone sources leave.
    void update(World& world) override;

private:
    struct Voice {
        uint64_t id;
        Handle<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        float gain;
        bool loop;
        float volume = 0;  // what the mixer applies
        float pitch = 1;   // clip frames a mixed frame moves on
        double cursor = 0; // the clip frame the next mixed frame reads, fractional when pitched
    };

    std::string dir_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    mutable std::mutex mutex_; // the voices, shared with the sound card's thread
    std::vector<Voice> voices_;
    uint64_t nextVoice_ = 1;
    uint32_t device_ = 0;
};

} // namespace tg
