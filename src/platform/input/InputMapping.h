// Pure helpers of the input service: stick dead zone and the accelerometer's turn into the
// display's axes. Kept apart so that they can be checked without devices.
#pragma once

#include "platform/engine/Math.h"

namespace tt {

// Values within the dead zone read 0; the rest of the travel is stretched back to 0..1.
float ApplyDeadZone(float value, float deadZone);

// Turns a reading in the device's own axes (portrait: x right, y top, z toward the viewer)
// into the axes of the display for an SDL_DisplayOrientation value. An unknown orientation
// counts as landscape with the device's right side up, the game's own orientation.
Vec3 ScreenAcceleration(const Vec3& device, int orientation);

}  // namespace tt
