// Tiles: the road tiles of the nine levels, laid out as plain data. Each tile spans 100 m from
// its origin along +z with the road centred on x = 0 (lanes of Constants::Level::WIDTH_LANE),
// its shoulders, the ground and the scenery of its stretch of the route. RoadTemplates.cpp
// turns each layout into meshes and colliders once, at start.
#pragma once

#include <array>
#include <vector>

#include "content/road/Geometry.h"

namespace tt::road {

// Surface looks; one shared material each, one mesh per look per template.
enum class Look {
    ASPHALT,
    PAINT,
    SHOULDER,
    GRASS,
    STEPPE,
    FIELD,
    SOIL,
    ROCK,
    SAND,
    WATER,
    CONCRETE,
    WALL,
    WALL_LIGHT,
    ROOF,
    CROWN,
    TRUNK,
    VINE,
    METAL,
    CONTAINER_RED,
    CONTAINER_BLUE,
    HULL,
    COUNT
};
inline constexpr int LOOK_COUNT = static_cast<int>(Look::COUNT);

// A group of street lamps switched together: first at (x, 0, z), then every spacing metres.
struct LightsPlace {
    float x, z, spacing;
    int count;
};
struct WindowPlace {
    Vec3 position;
    float yaw;  // 0 looks along +z, 90 along +x, 270 along -x
    Vec2 size;
};
struct BillboardPlace {
    Vec3 position;
    int picture;
};
struct BoxPlace {
    Vec3 center, size;
    Quat rotation = IDENTITY_ROTATION;
};

// Everything one tile template holds, in the tile's own frame.
struct TileLayout {
    std::array<Geometry, LOOK_COUNT> looks;
    // The ground collides twice: as an exact surface that only rays meet (the wheels stand
    // on it), and as solid slabs under it that only bodies meet, so that a car pushed into
    // the road comes back out on top and a car that runs into a hill meets its side.
    Geometry ground;
    std::vector<BoxPlace> slabs;
    std::vector<BoxPlace> solids;  // static box colliders: buildings, rails, walls near the road
    std::vector<LightsPlace> lights;
    std::vector<WindowPlace> windows;
    std::vector<BillboardPlace> billboards;

    Geometry& operator[](Look look) { return looks[static_cast<int>(look)]; }
};

inline constexpr float TILE_LENGTH = 100.0f;
inline constexpr float SHOULDER_WIDTH = 2.5f;

// Number of tile templates of a level: one more than the highest index its road array uses.
int TemplateCount(int level);
// The layout of template `index` of `level` (0..8); the same arguments give the same tile.
TileLayout BuildTileLayout(int level, int index);

}  // namespace tt::road
