// Voices and the mixer; the SDL device pulls from mix() on its own thread.
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <SDL.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace tg {

// Keeps a list of voices shared by two threads. The game side starts and stops them and, in
// update(), copies volume and pitch from their sources; SDL's callback runs mix(), which reads the
// clips and moves the cursors. mutex_ guards the list, and mix() works from the copied values
// without touching an AudioSource. Voices can be started with no device open, but it is
// openDevice() that makes SDL call mix().
Audio::Audio(std::string soundsDir) : dir_(std::move(soundsDir)) {}

// SDL's audio stays up for the rest of the process, as video does: shutting
// it down unloads the sound library, which leaves its blocks behind.
Audio::~Audio() {
    // The callback holds a raw pointer to this object, so the device must be closed before the
    // members are destroyed.
    if (device_)
        SDL_CloseAudioDevice(device_);
}

bool Audio::openDevice(std::string& error) {
    if (device_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AudioClip::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioClip::kChannels;
    want.samples = 1024;
    want.userdata = this;
    want.callback = [](void* self, Uint8* stream, int bytes) {
        // SDL gives the length in bytes: 1024 frames of two 4-byte floats are 8192 bytes, passed
        // on as 1024 frames.
        static_cast<Audio*>(self)->mix(reinterpret_cast<float*>(stream),
                                       bytes /
                                           static_cast<int>(sizeof(float) * AudioClip::kChannels));
    };
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); // SDL converts to the card's format
    if (!device_) {
        error = std::string("no sound card: ") + SDL_GetError();
        return false;
    }
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::shared_ptr<AudioClip> Audio::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second;
    std::shared_ptr<AudioClip> c;
    if (!dir_.empty()) {
        std::ifstream in(dir_ + "/" + name + ".wav", std::ios::binary);
        if (in)
            c = AudioClip::fromWav(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}),
                                   name);
    }
    // A missing file is cached as null too, so the disk is tried once for each name. Callers must
    // check for null before start(), as mix() dereferences the clip.
    return clips_[name] = c;
}

uint64_t Audio::start(AudioSource& source, std::shared_ptr<AudioClip> clip, float gain, bool loop) {
    std::lock_guard lock(mutex_);
    uint64_t id = nextVoice_++;
    Voice v{id, &source, std::move(clip), gain, loop};
    // Set now rather than left to update(), because the callback may mix this voice before the
    // next frame.
    v.volume = source.mute ? 0 : source.volume() * gain;
    v.pitch = source.pitch();
    voices_.push_back(std::move(v));
    return id;
}

void Audio::stop(uint64_t voice) {
    // mix() holds the same lock for its whole pass, so once this returns the voice is no longer
    // being read.
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

size_t Audio::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Audio::update(World&) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) {
        AudioSource* s = v.source.get();
        return !s || !s->plays(v.id);
    });
    // The voices left all have a live source, since those without one were just erased; hence no
    // null check.
    for (Voice& v : voices_) {
        AudioSource* s = v.source.get();
        v.volume = s->mute ? 0 : s->volume() * v.gain;
        v.pitch = s->pitch();
    }
}

void Audio::mix(float* out, int frames) {
    // Voices are added onto the buffer, so it must start at zero; with no voices this is the
    // silence played.
    std::fill(out, out + static_cast<size_t>(frames) * AudioClip::kChannels, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const auto& s = v.clip->samples;
        size_t total = s.size() / AudioClip::kChannels;
        if (total == 0)
            continue;
        float gain = v.volume * masterVolume;
        double end = static_cast<double>(total);
        for (int f = 0; f < frames; ++f) {
            if (v.cursor >= end) {
                // A finished voice stays in the list, silent, until stop() or update() removes it.
                if (!v.loop)
                    break;
                // Keeps the overshoot, so a loop does not drift: in a clip of 100 frames, a cursor
                // at 100.5 goes on from 0.5.
                v.cursor = std::fmod(v.cursor, end);
            }
            // Linear resampling between the two clip frames around the cursor; a loop's last
            // frame blends into its first.
            size_t i = static_cast<size_t>(v.cursor);
            // At cursor 2.25, i is 2, j is 3 and t is 0.25, a quarter of the way between them.
            // Without looping, the last frame pairs with itself and no index passes the end.
            size_t j = i + 1 < total ? i + 1 : (v.loop ? 0 : i);
            float t = static_cast<float>(v.cursor - static_cast<double>(i));
            out[f * 2] += (s[i * 2] + (s[j * 2] - s[i * 2]) * t) * gain;
            out[f * 2 + 1] += (s[i * 2 + 1] + (s[j * 2 + 1] - s[i * 2 + 1]) * t) * gain;
            v.cursor += v.pitch;
        }
    }
    // Several voices can add up past full scale: 0.8 and 0.7 make 1.5, cut to 1.
    for (int i = 0; i < frames * AudioClip::kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace tg
