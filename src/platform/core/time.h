// The world's clocks: scaled game time, the frame's step and the fixed physics step.
#pragma once
#include <cstdint>

namespace tg {

struct Time {
    static constexpr float kFixedStep = 0.02f;

    double time = 0;         // scaled game seconds since start
    double unscaledTime = 0; // real seconds since start (fixed steps when headless)
    float deltaTime = 0;     // scaled; the fixed step while fixed steps run
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
};

} // namespace tg
