// The arithmetic of a traffic vehicle's driving.
#include "traffic/driving.h"

#include <algorithm>

namespace traffic {

int easeSpeed(int velocity, int nextVelocity, float dt) {
    // The upper limit keeps a frame longer than 0.2 s from overshooting the target.
    float t = std::clamp(dt * 5.0f, 0.0f, 1.0f);
    float v = static_cast<float>(velocity) + static_cast<float>(nextVelocity - velocity) * t;
    // With t at 0.1, braking from 1 gives 0.9 and so reaches exactly 0, while 51 toward 60 gives
    // 51.9 and stays 51.
    return static_cast<int>(v);
}

float sensorLength(int maxVelocity) {
    return static_cast<float>(std::clamp(maxVelocity / 10, 4, 5));
}

float rotationDamping(int maxVelocity) {
    return static_cast<float>(maxVelocity) / 80.0f * 5.0f;
}

float steerFactor(float dt, float damping, int velocity, int maxVelocity) {
    if (maxVelocity == 0)
        return 0;
    // Damping 5 at half speed over 0.02 s gives 0.05.
    float f = dt * (damping * (static_cast<float>(velocity) / static_cast<float>(maxVelocity)));
    return std::clamp(f, 0.0f, 1.0f);
}

float stepDistance(int velocity, float dt) {
    return dt * static_cast<float>(velocity) / 3.6f;
}

} // namespace traffic
