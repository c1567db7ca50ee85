// Neighbouring tiles meet: wherever a level's road array puts two tiles side by side, the land
// on each side of the road ends at the boundary exactly where the next tile's land begins, with
// no gap, step or missing face, and no water ends in the open there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "content/road/Land.h"
#include "content/road/RoadTemplates.h"
#include "content/road/Tiles.h"
#include "game/data/Constants.h"
#include "game/world/GameLevel.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"

namespace tt {
namespace {

using road::Look;
using Level = Constants::Level;

// The cross section one side's land shows at z: (x, y) segments of every triangle edge lying
// in that plane.
struct Section {
    std::vector<std::pair<Vec2, Vec2>> segments;

    void Add(const road::Geometry& g, float z) {
        for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const Vec3& a = g.positions[g.indices[t + k]];
                const Vec3& b = g.positions[g.indices[t + (k + 1) % 3]];
                if (std::abs(a.z - z) < 1e-3f && std::abs(b.z - z) < 1e-3f && a.x != b.x)
                    segments.push_back({Vec2(a.x, a.y), Vec2(b.x, b.y)});
            }
    }
    // The section's height at x, if a segment covers it (the highest, at a vertical step).
    std::optional<float> At(float x) const {
        std::optional<float> y;
        for (const auto& [a, b] : segments) {
            if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
            const float h = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            y = y ? std::max(*y, h) : h;
        }
        return y;
    }
};

Section LandSection(const road::TileLayout& tile, int side, float z) {
    Section s;
    for (int look = 0; look < road::LOOK_COUNT; ++look)
        if (look != static_cast<int>(Look::SHADOW)) s.Add(tile.land[side].looks[look], z);
    return s;
}

Section WaterSection(const road::TileLayout& tile, int side, float z) {
    Section s;
    s.Add(tile.looks[static_cast<int>(Look::WATER)], z);
    // Only this side's water.
    std::erase_if(s.segments, [side](const auto& seg) {
        return side == 0 ? seg.first.x > 0.0f : seg.first.x < 0.0f;
    });
    return s;
}

road::Neighbours At(std::span<const int> road, std::size_t i) {
    return {i > 0 ? road[i - 1] : -1, i + 1 < road.size() ? road[i + 1] : -1};
}

TEST(RoadJoinsTest, EveryPairOfNeighbouringTilesMeetsOnBothSides) {
    for (int level = 0; level < Level::COUNT; ++level) {
        const auto road = Level::Road(level);
        const float edge = Level::WIDTH_LANE * Level::LANES[level] * 0.5f + road::SHOULDER_WIDTH;
        std::optional<road::TileLayout> before;
        for (std::size_t i = 0; i < road.size(); ++i) {
            road::TileLayout tile = road::BuildTileLayout(level, road[i], At(road, i));
            if (before) {
                for (int side = 0; side < 2; ++side) {
                    const float s = side == 0 ? -1.0f : 1.0f;
                    const Section end = LandSection(*before, side, road::TILE_LENGTH);
                    const Section start = LandSection(tile, side, 0.0f);
                    const Section water = WaterSection(*before, side, road::TILE_LENGTH);
                    const Section waterNext = WaterSection(tile, side, 0.0f);
                    int checked = 0;
                    for (float d = 0.05f; d < road::LAND_FAR; d += d < 50.0f ? 0.5f : 7.0f) {
                        const float x = s * (edge + d);
                        const auto a = end.At(x), b = start.At(x);
                        SCOPED_TRACE("level " + std::to_string(level) + " tiles " +
                                     std::to_string(i - 1) + "-" + std::to_string(i) + " side " +
                                     std::to_string(side) + " d " + std::to_string(d));
                        ASSERT_TRUE(a && b) << "land missing at the boundary";
                        ASSERT_NEAR(*a, *b, 0.03f);
                        // Water that stops at the boundary ends under land.
                        const auto w = water.At(x), wn = waterNext.At(x);
                        if (w && (!wn || std::abs(*w - *wn) > 1e-3f)) {
                            ASSERT_GT(*a, *w);
                        }
                        if (wn && (!w || std::abs(*w - *wn) > 1e-3f)) {
                            ASSERT_GT(*b, *wn);
                        }
                        ++checked;
                    }
                    EXPECT_GT(checked, 100);
                }
            }
            before = std::move(tile);
        }
    }
}

// The land's near edge lies on the verge, where the shoulder's side of the tile ends: no step
// for the sky to show through at the foot of a slope.
TEST(RoadJoinsTest, LandStartsAtTheVergeAlongTheWholeTile) {
    for (int level = 0; level < Level::COUNT; ++level) {
        const float edge = Level::WIDTH_LANE * Level::LANES[level] * 0.5f + road::SHOULDER_WIDTH;
        for (int index = 0; index < road::TemplateCount(level); ++index) {
            const road::TileLayout tile = road::BuildTileLayout(level, index);
            for (int side = 0; side < 2; ++side)
                for (const road::Geometry& g : tile.land[side].looks)
                    for (const Vec3& p : g.positions)
                        if (std::abs(std::abs(p.x) - edge) < 1e-3f && g.indices.size() > 0 &&
                            std::abs(p.y - road::VERGE_Y) > 1e-3f)
                            // Only ground reaches the verge; trees stand further out.
                            ADD_FAILURE() << "level " << level << " template " << index
                                          << " land at the verge at y " << p.y;
        }
    }
}

// A tile laid where the level lays it takes the land of its neighbours: the collision ground
// of two tiles of different land meets across their boundary.
TEST(RoadJoinsTest, LaidTilesTakeTheLandOfTheirNeighbours) {
    Scene scene;
    scene.AddService<PhysicsWorld>(scene);
    const auto templates = MakeRoadTemplates(nullptr);
    const int level = 4;  // sea below, then a hillside on the left: tiles 10 and 11
    const auto road = Level::Road(level);
    constexpr float FIRST_Z =
        GameLevel::POSITION_START_Z_ - GameLevel::DISTANCE_ROAD_ * GameLevel::OFFSET_ROADS_;
    for (int i : {10, 11})
        scene.Instantiate(templates[level][road[i]], Vec3(0, 0, FIRST_Z + 100.0f * i),
                          IDENTITY_ROTATION);
    const float edge = Level::WIDTH_LANE * Level::LANES[level] * 0.5f + road::SHOULDER_WIDTH;
    const float boundary = FIRST_Z + 100.0f * 11;
    for (float d : {10.0f, 20.0f, 35.0f}) {
        RaycastHit before, after, middle;
        const Vec3 down(0, -1, 0);
        ASSERT_TRUE(
            Physics::Raycast(scene, Vec3(-edge - d, 80, boundary - 0.05f), down, 200, before));
        ASSERT_TRUE(
            Physics::Raycast(scene, Vec3(-edge - d, 80, boundary + 0.05f), down, 200, after));
        ASSERT_TRUE(
            Physics::Raycast(scene, Vec3(-edge - d, 80, boundary - 50.0f), down, 200, middle));
        EXPECT_NEAR(before.point.y, after.point.y, 0.05f) << "d " << d;
        // The sea tile keeps its drop to the sea away from the boundary.
        if (d > 15.0f) {
            EXPECT_LT(middle.point.y, -5.0f) << "d " << d;
        }
    }
}

}  // namespace
}  // namespace tt
