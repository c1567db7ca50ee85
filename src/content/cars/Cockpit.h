// Cockpit pictures made in code: the two dials of a car kind on one sheet, and the digits of
// the gear display.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"

namespace tt {
class Texture;
}

namespace tt::cars {

// One dial: the needle's angle about its z axis at value 0 and at value_max (degrees, the
// needle pointing to the driver's left at 0), a tick every tick_step, a number every
// label_step (the value divided by label_divisor), and the unit written under the hub.
struct DialScale {
    float angle_zero;
    float angle_max;
    int value_max;
    int tick_step;
    int label_step;
    int label_divisor;
    const char* unit;   // letters of "kmh/rpx" and digits only
    const char* unit2;  // a second line, or nullptr
};

// The scales of a car's two dials from its needle angles and ranges (rpm, km/h).
DialScale RpmScale(float angle_zero, float angle_max, float rpm_max);
DialScale SpeedScale(float angle_zero, float angle_max, float speed_max);

// One sheet for both dials: the rpm dial in the left half, the speed dial in the right half,
// and a white patch in the corners for the needles (which take their colour from vertices).
std::shared_ptr<Texture> MakeDialSheet(const DialScale& rpm, const DialScale& speed);

// A cabin's trim sheet in its colours: the door card (armrest, handle, pocket) in the left
// half, the dashboard's grained face with its vents in the top right quarter, and a plain
// light patch in the bottom right quarter for parts coloured by their vertices.
struct CabinColors {
    Color dash, door, insert;
};
std::shared_ptr<Texture> MakeCabinSheet(const CabinColors& colors);
inline constexpr Vec2 UV_DOOR_MIN{0.0f, 0.0f}, UV_DOOR_MAX{0.5f, 1.0f};
inline constexpr Vec2 UV_DASH_MIN{0.5f, 0.5f}, UV_DASH_MAX{1.0f, 1.0f};
inline constexpr Vec2 UV_CABIN_PLAIN{0.75f, 0.25f};
inline constexpr Vec2 UV_DIAL_RPM_MIN{0.0f, 0.0f}, UV_DIAL_RPM_MAX{0.5f, 1.0f};
inline constexpr Vec2 UV_DIAL_SPEED_MIN{0.5f, 0.0f}, UV_DIAL_SPEED_MAX{1.0f, 1.0f};
inline constexpr Vec2 UV_NEEDLE{0.01f, 0.99f};  // inside the white patch

// Digit pictures of the gear display by gear index: "R", "N", "1" .. "6".
std::vector<std::shared_ptr<Texture>> MakeGearDigits();

}  // namespace tt::cars
