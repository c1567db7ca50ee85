#include "platform/engine/Math.h"

#include <cmath>

namespace tt {

float WrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;  // fmod of a tiny negative can round up to 360
    return w;
}

Quat QuatFromEuler(const Vec3& d) {
    // A turn about one axis (a wheel, a heading) is that axis's own rotation; the product
    // below would multiply it by two identities.
    if (d.y == 0.0f && d.z == 0.0f) return glm::angleAxis(glm::radians(d.x), Vec3(1, 0, 0));
    if (d.x == 0.0f && d.z == 0.0f) return glm::angleAxis(glm::radians(d.y), Vec3(0, 1, 0));
    Quat yaw = glm::angleAxis(glm::radians(d.y), Vec3(0, 1, 0));
    Quat pitch = glm::angleAxis(glm::radians(d.x), Vec3(1, 0, 0));
    Quat roll = glm::angleAxis(glm::radians(d.z), Vec3(0, 0, 1));
    return yaw * pitch * roll;
}

Vec3 EulerFromQuat(const Quat& q) {
    // M = Ry(yaw) Rx(pitch) Rz(roll): m[1][2] = -sin(pitch), m[0][2] = sin(yaw) cos(pitch),
    // m[2][2] = cos(yaw) cos(pitch), m[1][0] = cos(pitch) sin(roll), m[1][1] = cos(pitch)
    // cos(roll). Double precision and atan2 for the pitch keep angles near +-90 degrees of pitch
    // from drifting by tenths of a degree, which asin of a float does.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q.w, q.x, q.y, q.z)));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    double sp = -at(1, 2);
    double cp = std::hypot(at(0, 2), at(2, 2));
    double pitch = std::atan2(sp, cp);
    double yaw, roll;
    if (cp > 1e-6) {
        yaw = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {  // gimbal lock: fold roll into yaw
        yaw = std::atan2(-at(2, 0), at(0, 0));
        roll = 0.0;
    }
    return Vec3(WrapDegrees(static_cast<float>(glm::degrees(pitch))),
                WrapDegrees(static_cast<float>(glm::degrees(yaw))),
                WrapDegrees(static_cast<float>(glm::degrees(roll))));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward along up (a camera looking straight down): keep world x as the right hand
        // side so the view pitches without a sudden turn.
        r = Vec3(1, 0, 0) - f * f.x;
        if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 1, 0), f);  // up along world x
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world space
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace tt
