// Cockpit pictures made in code: the two dials of a car kind on one sheet, and the digits of
// the gear display.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Math.h"

namespace tt {
class Texture;
}

namespace tt::cars {

// Angles of one dial: the needle's angle about its z axis at value 0 and at the dial's end
// (degrees, the needle pointing to the driver's left at 0), and the number of scale steps.
struct DialScale {
    float angle_zero;
    float angle_max;
    int steps;
};

// One sheet for both dials: the rpm dial in the left half, the speed dial in the right half,
// and a white patch in the corners for the needles (which take their colour from vertices).
std::shared_ptr<Texture> MakeDialSheet(const DialScale& rpm, const DialScale& speed);
inline constexpr Vec2 UV_DIAL_RPM_MIN{0.0f, 0.0f}, UV_DIAL_RPM_MAX{0.5f, 1.0f};
inline constexpr Vec2 UV_DIAL_SPEED_MIN{0.5f, 0.0f}, UV_DIAL_SPEED_MAX{1.0f, 1.0f};
inline constexpr Vec2 UV_NEEDLE{0.01f, 0.99f};  // inside the white patch

// Digit pictures of the gear display by gear index: "R", "N", "1" .. "6".
std::vector<std::shared_ptr<Texture>> MakeGearDigits();

}  // namespace tt::cars
