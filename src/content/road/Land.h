// Land: the ground of one side of a tile, beyond the shoulder, as a height field. Each kind of
// terrain has a cross profile (height by distance from the shoulder); over the first and last
// JOIN_LENGTH metres of a tile the profile turns into the profile the two tiles share at their
// boundary, so that neighbouring tiles of different kinds meet edge to edge.
#pragma once

#include <array>
#include <vector>

#include "content/road/Tiles.h"

namespace tt::road {

enum class Terrain { GRASS, STEPPE, FIELDS, HILL, ROCK_FACE, SEA_BELOW, QUAY };
inline constexpr int TERRAIN_COUNT = 7;

inline constexpr float LAND_FAR = 600.0f;    // the land reaches this far from the road
inline constexpr float JOIN_LENGTH = 40.0f;  // metres over which a tile's end meets its neighbour
inline constexpr float NEAR_COLLISION =
    40.0f;                                // collision ground reaches this far beyond the shoulder
inline constexpr float VERGE_Y = -0.02f;  // the verge beside the shoulder, and flat land
inline constexpr float SEA_LEVEL = -11.0f;
inline constexpr float WATER_AT_QUAY = -2.0f;
inline constexpr float QUAY_DEPTH = 24.0f;
// Bodies meet ground as a slab this deep, not as a sheet: a car crushed between two traffic
// cars is pushed back up out of a slab, but through a sheet once it is half way in.
inline constexpr float GROUND_DEPTH = 4.0f;

// A slab under the ground from (x, y) point a to b across the road, from z0 to z1 along it.
BoxPlace SlabUnder(Vec2 a, Vec2 b, float z0, float z1);

// A cross profile: heights at distances outward from the shoulder's edge, linear between;
// segment i (from point i to i + 1) shows look[i].
struct Profile {
    std::vector<float> d, y;
    std::vector<Look> look;
    float water = -1e9f;  // water lies at this height from waterFrom outward; -1e9: none
    float waterFrom = LAND_FAR;
    int rank = 0;  // at a boundary the higher rank keeps its profile and the other turns to it

    float At(float distance) const;
    Look LookAt(float distance) const;
    bool HasWater() const { return water > -1e8f; }
};

// The profile of a terrain; fields draw their strips' widths from strips (one plain strip
// without it).
Profile MakeProfile(Terrain terrain, Spread* strips);

// The profile two tiles of terrains a (this tile) and b share at their boundary.
Profile JoinProfile(const Profile& a, Terrain ta, const Profile& b, Terrain tb);

class LandShape {
  public:
    // The land of a tile of terrain `own` whose neighbours along the road have terrains
    // `before` (at z = 0) and `after` (at z = TILE_LENGTH).
    LandShape(Terrain own, Terrain before, Terrain after, Spread& strips);

    // Ground height at distance d from the shoulder and z along the tile: the surface drawn.
    float Height(float d, float z) const;
    // A band from d0 to d1 along the whole tile shows look (a vineyard's soil).
    void Paint(float d0, float d1, Look look);
    // The ground's triangles, collision surface and slabs; x = s × (edge + d).
    void Emit(LandLayout& out, float edge, float s) const;

  private:
    struct Row {
        float z;
        float toBefore, toAfter;  // weights of the boundary profiles at this row
    };
    float HeightAtRow(float d, const Row& row) const;
    Look LookAt(float d, const Row& a, const Row& b) const;

    Profile own_, before_, after_;
    bool joinBefore_, joinAfter_;
    std::vector<Row> rows_;
    std::vector<float> grid_;  // distances of the field's columns
    struct Band {
        float d0, d1;
        Look look;
    };
    std::vector<Band> bands_;
};

}  // namespace tt::road
