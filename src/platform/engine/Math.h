// Math: vectors, quaternions and the Euler-angle convention of the engine.
//
// Axes: x right, y up, z forward. Euler angles are degrees: yaw about y, then pitch about x,
// then roll about z (q = yaw * pitch * roll), each reported in [0, 360).
#pragma once

#include <numbers>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

Quat QuatFromEuler(const Vec3& degrees);  // (pitch x, yaw y, roll z) in degrees
Vec3 EulerFromQuat(const Quat& q);        // each component in [0, 360)
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));  // +z along forward
float WrapDegrees(float degrees);                                        // into [0, 360)

inline const Quat IDENTITY_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};

// Numbers and units every part shares.
inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float KMH_PER_MPS = 3.6f;  // km/h in one m/s

}  // namespace tt
