// Sound clips: decoded once into the mixer's format (stereo floats at 48 kHz).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tg {

class AudioClip {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    std::string name;
    std::vector<float> samples; // interleaved left, right

    int frames() const { return static_cast<int>(samples.size() / kChannels); }
    float length() const { return static_cast<float>(frames()) / kRate; } // seconds

    // A WAV file's bytes, in any of its common formats; null when it is not one.
    static std::shared_ptr<AudioClip> fromWav(const std::vector<uint8_t>& bytes, std::string name);
    // A clip made in code from mono samples at `rate`.
    static std::shared_ptr<AudioClip> fromMono(std::string name, const std::vector<float>& mono,
                                               int rate);
};

// Scene fields name them; read in the .cpp, where the JSON is.
template <class> struct FieldTag;
struct FieldCodec;
const FieldCodec& fieldCodec(FieldTag<std::shared_ptr<AudioClip>>);

} // namespace tg
