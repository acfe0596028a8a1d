// WAV decoding and conversion with SDL (no audio device needed for either).
#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include "platform/audio/audio.h"
#include "platform/core/field_codec.h"
#include "platform/core/world.h"

namespace tg {

// Clips named in scene data are WAV files in the assets' sounds folder (defined at the end).
template <> struct FieldTraits<std::shared_ptr<AudioClip>> {
    static void read(const Json& j, std::shared_ptr<AudioClip>& v, ReadContext& ctx);
    static Json write(const std::shared_ptr<AudioClip>& v, const WriteContext&);
};

namespace {

// Any SDL audio format at any rate into the mixer's format. SDL's resampler
// holds back the last few milliseconds, so silence goes in after the sound
// and the result is cut to the length the sound really has.
std::vector<float> convert(const uint8_t* data, size_t bytes, const SDL_AudioSpec& from) {
    std::vector<float> out;
    size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(from.format) / 8) * from.channels;
    if (frameBytes == 0 || from.freq <= 0)
        return out;
    size_t inFrames = bytes / frameBytes;
    auto frames =
        static_cast<size_t>(static_cast<double>(inFrames) * AudioClip::kRate / from.freq + 0.5);
    SDL_AudioStream* stream =
        SDL_NewAudioStream(from.format, from.channels, from.freq, AUDIO_F32SYS,
                           AudioClip::kChannels, AudioClip::kRate);
    if (!stream)
        return out;
    std::vector<uint8_t> silence(frameBytes * static_cast<size_t>(from.freq / 10),
                                 from.format == AUDIO_U8 ? 0x80 : 0);
    if (SDL_AudioStreamPut(stream, data, static_cast<int>(inFrames * frameBytes)) == 0 &&
        SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        while (int available = SDL_AudioStreamAvailable(stream)) {
            size_t had = out.size();
            out.resize(had + static_cast<size_t>(available) / sizeof(float));
            int got = SDL_AudioStreamGet(stream, out.data() + had, available);
            out.resize(had + (got > 0 ? static_cast<size_t>(got) / sizeof(float) : 0));
            if (got <= 0)
                break;
        }
    }
    SDL_FreeAudioStream(stream);
    out.resize(frames * AudioClip::kChannels, 0.0f);
    return out;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::fromWav(const std::vector<uint8_t>& bytes, std::string name) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec layout{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &layout, &data, &length))
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = convert(data, length, layout);
    SDL_FreeWAV(data);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromMono(std::string name, const std::vector<float>& mono,
                                               int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    SDL_AudioSpec layout{};
    layout.format = AUDIO_F32SYS;
    layout.channels = 1;
    layout.freq = rate;
    clip->samples =
        convert(reinterpret_cast<const uint8_t*>(mono.data()), mono.size() * sizeof(float), layout);
    return clip;
}

void FieldTraits<std::shared_ptr<AudioClip>>::read(const Json& j, std::shared_ptr<AudioClip>& v,
                                                   ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        detail::expected("a sound name", j);
    std::string name = j.get<std::string>();
    Audio* audio = ctx.world ? ctx.world->service<Audio>() : nullptr;
    if (!audio) { // a bare world (the scene checker): the name stands for itself
        v = std::make_shared<AudioClip>();
        v->name = name;
    } else if (!(v = audio->clip(name))) {
        throw SceneError("no sound \"" + name + "\" (a WAV file in the assets' sounds folder)");
    }
}

Json FieldTraits<std::shared_ptr<AudioClip>>::write(const std::shared_ptr<AudioClip>& v,
                                                    const WriteContext&) {
    return v ? Json(v->name) : Json(nullptr);
}

const FieldCodec& fieldCodec(FieldTag<std::shared_ptr<AudioClip>>) {
    return customCodec<std::shared_ptr<AudioClip>>();
}

} // namespace tg
