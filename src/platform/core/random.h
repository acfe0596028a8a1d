// Seedable random numbers with our own distributions, so a seed means the same everywhere.
#pragma once
#include <cstdint>
#include <random>

namespace tg {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    // Whole number in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Float in [min, max].
    float range(float min, float max);
    float value(); // [0, 1]

private:
    std::mt19937_64 engine_;
};

} // namespace tg
