#include "platform/input/InputMapping.h"

#include <SDL_video.h>

#include <algorithm>
#include <cmath>

namespace tt {

float ApplyDeadZone(float value, float deadZone) {
    float m = std::fabs(value);
    if (m <= deadZone) return 0.0f;
    float stretched = std::min((m - deadZone) / (1.0f - deadZone), 1.0f);
    return value < 0.0f ? -stretched : stretched;
}

Vec3 ScreenAcceleration(const Vec3& d, int orientation) {
    switch (orientation) {
        case SDL_ORIENTATION_PORTRAIT:
            return d;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            return Vec3(-d.x, -d.y, d.z);
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:  // left side up: the screen's right is the top
            return Vec3(d.y, -d.x, d.z);
        case SDL_ORIENTATION_LANDSCAPE:  // right side up: the screen's right is the bottom
        default:
            return Vec3(-d.y, d.x, d.z);
    }
}

}  // namespace tt
