// The arithmetic of a traffic vehicle's driving: speed easing, sensor reach, turning rate.
#pragma once

namespace traffic {

// One frame's speed change toward the target, truncated toward zero in single precision.
int easeSpeed(int velocity, int nextVelocity, float dt);
// 4 m below 50 km/h, 5 m from 50 km/h up.
float sensorLength(int maxVelocity);
float rotationDamping(int maxVelocity);
// The turning factor of a frame, 0..1: a stopped vehicle does not turn.
float steerFactor(float dt, float damping, int velocity, int maxVelocity);
// Metres covered in a frame at a whole-number speed in km/h.
float stepDistance(int velocity, float dt);

inline constexpr float kSideRayDegrees = 22;

} // namespace traffic
