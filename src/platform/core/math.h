// Vectors, quaternions and the world's rotation conventions (left-handed, degrees).
#pragma once
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tg {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat identityQuat() {
    return Quat(1, 0, 0, 0);
}

// Euler angles in degrees; z is applied first, then x, then y.
Quat quatFromEuler(Vec3 degrees);
// Read back in [0, 360) for each axis.
Vec3 eulerFromQuat(const Quat& q);
Quat angleAxis(float degrees, Vec3 axis);
// A rotation whose forward is `forward` and whose up leans toward `up`.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
float angleBetween(const Quat& a, const Quat& b); // degrees
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float vectorAngle(Vec3 a, Vec3 b); // degrees, 0..180

} // namespace tg
