// Audio source timing and its voices in the mixer.
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace tg {

// Unscaled time, so a change of the game's time scale neither stretches nor shortens what `alive`
// counts.
double AudioSource::now() const {
    return world().time().unscaledTime;
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::setPitch(float p) {
    pitch_ = std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f;
}

void AudioSource::begin(std::shared_ptr<AudioClip> c, float gain, bool looping, bool cutMain) {
    Audio* audio = world().service<Audio>();
    std::erase_if(playing_, [&](const Playing& p) {
        if (alive(p))
            return false;
        if (audio)
            audio->stop(p.voice);
        return true;
    });
    if (cutMain && mainPlaying_ && !playing_.empty()) {
        if (audio)
            audio->stop(playing_.front().voice);
        playing_.erase(playing_.begin());
    }
    if (cutMain)
        mainPlaying_ = false;
    // Checked after the cut, so play() with a null clip or on an inactive source still cuts first,
    // then starts nothing.
    if (!c || !isActiveAndEnabled())
        return;
    // Without an audio service the voice is 0, yet the entry is still added and timed, so
    // isPlaying() works the same.
    uint64_t voice = audio ? audio->start(*this, c, gain, looping) : 0;
    // A clip played once lasts its length at the pitch it started with.
    Playing p{voice, now(), c->length() / pitch_, looping};
    if (cutMain) {
        playing_.insert(playing_.begin(), p);
        mainPlaying_ = true;
    } else {
        playing_.push_back(p);
    }
}

void AudioSource::play() {
    begin(clip, 1, loop, true);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    begin(std::move(c), std::clamp(volumeScale, 0.0f, 1.0f), false, false);
}

void AudioSource::stop() {
    if (Audio* audio = world().service<Audio>())
        for (const Playing& p : playing_)
            audio->stop(p.voice);
    playing_.clear();
    mainPlaying_ = false;
}

bool AudioSource::isPlaying() const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [&](const Playing& p) { return alive(p); });
}

// Entries that have run out stay listed until the next `begin` or `stop`, so a matching id alone
// is not enough.
bool AudioSource::plays(uint64_t voice) const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [&](const Playing& p) { return p.voice == voice && alive(p); });
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        play();
}

// Volume and pitch are bound to the members, past the setters' limits; Awake passes both through
// the setters to bring them into range.
void AudioSource::registerType(Registry& r) {
    r.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_, Range{kMinPitch, kMaxPitch})
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

} // namespace tg
