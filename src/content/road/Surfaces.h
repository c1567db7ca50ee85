// Surfaces: the route's surface pictures, drawn in code at start. Each is a grey-to-white
// multiplier (with a little hue where the surface has it) that the look's colour tints; every
// one tiles seamlessly. Sizes and what one repeat covers follow the geometry's texture
// coordinates: the land repeats every 10 m, the road once per lane across and every 10 m along,
// façades every four bays (12 m) and two floors (6 m).
#pragma once

#include <cstdint>
#include <vector>

#include "content/road/Tiles.h"

namespace tt::road {

struct Surface {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

// The picture of a look; an empty surface for looks drawn plain.
Surface MakeSurface(Look look);
// The look whose picture `look` shares (itself when its picture is its own): lit walls wear the
// walls' façade, a ship's hull the metal's.
Look SurfaceOf(Look look);

// Façade layout in bays of FACADE_BAY metres and floors of FACADE_FLOOR: a door on the
// ground floor of bay FACADE_DOOR_BAY of every FACADE_BAYS, windows everywhere else.
inline constexpr float FACADE_BAY = 3.0f, FACADE_FLOOR = 3.0f;
inline constexpr int FACADE_BAYS = 4, FACADE_FLOORS = 2, FACADE_DOOR_BAY = 2;
inline constexpr float FACADE_WINDOW_SILL = 0.9f, FACADE_WINDOW_HEIGHT = 1.5f;
inline constexpr float FACADE_WINDOW_WIDTH = 1.3f;

}  // namespace tt::road
