// Seedable random numbers.
#include "platform/core/random.h"

namespace tg {

// Maps raw 64-bit engine draws to ints and floats by its own arithmetic, so the same seed and call
// order give the same numbers.
int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Widened before subtracting, so INT_MIN to INT_MAX does not overflow int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do
        r = engine_();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    // The top 24 bits over 2^24 - 1 reach both 0 and 1.
    return static_cast<float>((engine_() >> 40) / double((1u << 24) - 1));
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

} // namespace tg
