// Tiles: the road tiles of the nine levels, laid out as plain data. Each tile spans 100 m from
// its origin along +z with the road centred on x = 0 (lanes of Constants::Level::WIDTH_LANE),
// its shoulders, the ground and the scenery of its stretch of the route. RoadTemplates.cpp
// turns each layout into meshes and colliders once, at start.
#pragma once

#include <array>
#include <vector>

#include "content/road/Geometry.h"
#include "game/world/GameLevel.h"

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
    SHADOW,  // soft contact shadows under what stands on the ground, blended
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

// One side of the road beyond its shoulder: the ground and what grows on it. Its ends meet the
// land of the tiles before and after, so it depends on them; everything else of a tile does not.
struct LandLayout {
    std::array<Geometry, LOOK_COUNT> looks;
    Geometry ground;              // what rays meet
    std::vector<BoxPlace> slabs;  // what bodies meet

    Geometry& operator[](Look look) { return looks[static_cast<int>(look)]; }
};

// Everything one tile template holds, in the tile's own frame.
struct TileLayout {
    std::array<Geometry, LOOK_COUNT> looks;  // the road and what is built beside it
    // The ground collides twice: as an exact surface that only rays meet (the wheels stand
    // on it), and as solid slabs under it that only bodies meet, so that a car pushed into
    // the road comes back out on top and a car that runs into a hill meets its side.
    Geometry ground;
    std::vector<BoxPlace> slabs;
    std::vector<BoxPlace> solids;  // static box colliders: buildings, rails, walls near the road
    // The boxes of walls and posts under a roof, cap or canopy that overhangs them: their
    // sides darken toward the top.
    std::vector<BoxPlace> eaves;
    std::vector<LightsPlace> lights;
    std::vector<WindowPlace> windows;
    std::vector<BillboardPlace> billboards;
    std::array<LandLayout, 2> land;  // left (x < 0), right

    Geometry& operator[](Look look) { return looks[static_cast<int>(look)]; }
};

// The tile's length is the level's: the road is laid one tile every DISTANCE_ROAD_ metres.
inline constexpr float TILE_LENGTH = static_cast<float>(GameLevel::DISTANCE_ROAD_);
inline constexpr float SHOULDER_WIDTH = 2.5f;

// Number of tile templates of a level: one more than the highest index its road array uses.
int TemplateCount(int level);
// The templates laid before (toward -z) and after a tile in its level's road array; -1: a tile
// of the same template.
struct Neighbours {
    int before = -1, after = -1;
};
// The layout of template `index` of `level` (0..8) between its neighbours; the same arguments
// give the same tile, and only the land depends on the neighbours.
TileLayout BuildTileLayout(int level, int index, Neighbours neighbours = {});
// Which land side (0 left, 1 right) of a tile gets between its neighbours: equal keys, equal land.
int LandKey(int level, int index, int side, Neighbours neighbours);

}  // namespace tt::road
