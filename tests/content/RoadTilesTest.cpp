// The tile templates of the nine levels: enough of them, 100 m long from their origin, the
// road centred with the level's lanes, static ground under the road, the scenery of the
// stretch, and meshes shared by every tile laid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/road/RoadTemplates.h"
#include "content/road/Tiles.h"
#include "game/data/Constants.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace tt {
namespace {

using road::Look;
using Level = Constants::Level;

int Highest(int level) {
    const auto road = Level::Road(level);
    return *std::max_element(road.begin(), road.end());
}

Vec2 RangeX(const road::Geometry& g) {
    Vec2 r(1e9f, -1e9f);
    for (const Vec3& p : g.positions) r = Vec2(std::min(r.x, p.x), std::max(r.y, p.x));
    return r;
}

// Everything of one look a tile shows: its built scenery and both sides' land.
road::Geometry AllOf(const road::TileLayout& tile, Look look) {
    road::Geometry all = tile.looks[static_cast<int>(look)];
    for (const road::LandLayout& land : tile.land) all.Append(land.looks[static_cast<int>(look)]);
    return all;
}

TEST(RoadTilesTest, EveryLevelHasATemplateForEveryIndexItsRoadUses) {
    const auto templates = MakeRoadTemplates(nullptr);
    for (int level = 0; level < Level::COUNT; ++level) {
        EXPECT_EQ(road::TemplateCount(level), Highest(level) + 1) << "level " << level;
        EXPECT_EQ(static_cast<int>(templates[level].size()), Highest(level) + 1);
        for (const Template& t : templates[level]) EXPECT_TRUE(t);
    }
}

TEST(RoadTilesTest, TilesSpanHundredMetresWithTheRoadCentredOnTheLevelsLanes) {
    for (int level = 0; level < Level::COUNT; ++level) {
        const float half = Level::WIDTH_LANE * Level::LANES[level] * 0.5f;
        for (int index = 0; index < road::TemplateCount(level); ++index) {
            road::TileLayout tile = road::BuildTileLayout(level, index);
            SCOPED_TRACE("level " + std::to_string(level) + " template " + std::to_string(index));
            for (int look = 0; look < road::LOOK_COUNT; ++look)
                for (const Vec3& p : AllOf(tile, static_cast<Look>(look)).positions) {
                    ASSERT_GE(p.z, 0.0f);
                    ASSERT_LE(p.z, road::TILE_LENGTH);
                }
            EXPECT_EQ(RangeX(tile[Look::ASPHALT]), Vec2(-half, half));
            // Paint: both edge lines and one line (or a double one) between each pair of
            // lanes. Vertices within 0.3 m of each other across the road are one line.
            std::vector<float> xs;
            for (const Vec3& p : tile[Look::PAINT].positions) xs.push_back(p.x);
            std::sort(xs.begin(), xs.end());
            int lines = xs.empty() ? 0 : 1;
            for (std::size_t i = 1; i < xs.size(); ++i) lines += xs[i] - xs[i - 1] > 0.3f;
            EXPECT_EQ(lines, Level::LANES[level] + 1);
            // Nothing stands on the road or its shoulders, where the car starts and is set back.
            const float edge = half + road::SHOULDER_WIDTH;
            for (const auto& l : tile.lights) EXPECT_GT(std::fabs(l.x), edge);
            for (const auto& b : tile.solids)
                EXPECT_GE(std::fabs(b.center.x) - b.size.x / 2, edge - 0.01f);
            // Scenery within what a window of seven tiles can poll cheaply.
            int lamps = 0;
            for (const auto& l : tile.lights) lamps += l.count;
            EXPECT_LE(lamps + static_cast<int>(tile.windows.size()), 57);
        }
    }
}

// The character of the stretch: what a tile of each kind must show.
TEST(RoadTilesTest, ScenerySuitsTheStretchOfRoute) {
    struct Case {
        int level, index;
        Look look;
        const char* what;
    };
    for (const Case& c : {Case{0, 0, Look::HULL, "the ferry at the port's quay"},
                          Case{0, 1, Look::CONTAINER_BLUE, "container stacks"},
                          Case{1, 0, Look::STEPPE, "steppe beside the highway"},
                          Case{3, 1, Look::VINE, "vineyards"},
                          Case{4, 0, Look::ROCK, "the mountain road's rock face"},
                          Case{5, 0, Look::WATER, "the sea below the coast road"},
                          Case{8, 3, Look::WALL_LIGHT, "town blocks"}}) {
        road::TileLayout tile = road::BuildTileLayout(c.level, c.index);
        EXPECT_FALSE(AllOf(tile, c.look).empty()) << c.what;
    }
    // The coast road's sea lies well below the road.
    road::TileLayout coast = road::BuildTileLayout(5, 0);
    for (const Vec3& p : coast[Look::WATER].positions) EXPECT_LT(p.y, -5.0f);
    // Towns carry lit windows and street lights.
    const road::TileLayout town = road::BuildTileLayout(8, 3);
    EXPECT_GE(town.windows.size(), 20u);
    EXPECT_FALSE(town.lights.empty());
}

class RoadTilesScene : public ::testing::Test {
  protected:
    void SetUp() override { scene.AddService<PhysicsWorld>(scene); }
    Scene scene;
};

// Cars stand on the road, the shoulders and the start column beside them on every template.
TEST_F(RoadTilesScene, GroundUnderTheRoadAndShouldersOfEveryTemplate) {
    const auto templates = MakeRoadTemplates(nullptr);
    for (int level = 0; level < Level::COUNT; ++level) {
        const int n = Level::LANES[level];
        const float startX = Level::WIDTH_SIDE + Level::WIDTH_LANE * n * 0.5f;
        for (int index = 0; index < static_cast<int>(templates[level].size()); ++index) {
            const float z0 = 2000.0f * level + 120.0f * index;  // apart: 15 tiles at most
            GameObject& tile =
                scene.Instantiate(templates[level][index], Vec3(0, 0, z0), IDENTITY_ROTATION);
            for (float x : {-startX, -Level::HALF_LANE, 0.0f, Level::HALF_LANE, startX})
                for (float z : {0.5f, 50.0f, 99.5f}) {
                    RaycastHit hit;
                    ASSERT_TRUE(
                        Physics::Raycast(scene, Vec3(x, 5.0f, z0 + z), Vec3(0, -1, 0), 10.0f, hit))
                        << "level " << level << " template " << index << " x " << x;
                    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
                    EXPECT_EQ(hit.gameObject, &tile);
                }
        }
    }
}

// The visible ground of a tile comes in pieces that two tiles laid from one template share.
TEST_F(RoadTilesScene, TilesLaidShareTheirTemplatesMeshes) {
    const auto templates = MakeRoadTemplates(nullptr);
    GameObject& a = scene.Instantiate(templates[2][3], Vec3(0, 0, 0), IDENTITY_ROTATION);
    GameObject& b = scene.Instantiate(templates[2][3], Vec3(0, 0, 100), IDENTITY_ROTATION);
    std::vector<MeshRenderer*> pa, pb;
    a.GetComponentsInChildren(pa);
    b.GetComponentsInChildren(pb);
    ASSERT_GT(pa.size(), 1u);
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i]->mesh, pb[i]->mesh);
        EXPECT_EQ(pa[i]->materials, pb[i]->materials);
    }
    EXPECT_EQ(a.GetComponent<MeshCollider>()->mesh, b.GetComponent<MeshCollider>()->mesh);
}

double Area(const std::vector<Vec3>& p, const std::vector<std::uint32_t>& idx, std::size_t first,
            std::size_t count) {
    double a = 0.0;
    for (std::size_t t = first; t + 2 < first + count; t += 3)
        a += 0.5 * glm::length(glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]));
    return a;
}

// Cutting the ground into pieces keeps every look's surface, and each piece lies on its own
// side of every cut: the lamps' corridor in 25 m lengths, the land beyond it whole.
TEST_F(RoadTilesScene, GroundPiecesKeepTheWholeSurface) {
    const auto templates = MakeRoadTemplates(nullptr);
    for (int level : {0, 4, 8}) {
        const road::TileLayout layout = road::BuildTileLayout(level, 1);
        GameObject& tile =
            scene.Instantiate(templates[level][1], Vec3(0, 0, 1000.0f * level), IDENTITY_ROTATION);
        double whole = 0.0, pieces = 0.0;
        for (int look = 0; look < road::LOOK_COUNT; ++look) {
            const road::Geometry g = AllOf(layout, static_cast<Look>(look));
            whole += Area(g.positions, g.indices, 0, g.indices.size());
        }
        std::vector<MeshRenderer*> renderers;
        tile.GetComponentsInChildren(renderers);
        for (MeshRenderer* r : renderers) {
            if (r->gameObject().name() != "ground") continue;
            const Mesh& m = *r->mesh;
            std::vector<Vec3> p;
            for (const Vertex& v : m.vertices()) p.push_back(v.position);
            for (const SubMesh& sub : m.subMeshes())
                pieces += Area(p, m.indices(), sub.firstIndex, sub.indexCount);
            const Bounds& b = m.bounds();
            const bool corridor = b.max.x <= 30.01f && b.min.x >= -30.01f;
            EXPECT_TRUE(corridor || b.max.x <= -29.99f || b.min.x >= 29.99f)
                << "level " << level << " a piece crosses the corridor's edge";
            if (corridor) {
                EXPECT_LE(b.max.z - b.min.z, 25.01f) << "level " << level;
            }
        }
        EXPECT_NEAR(pieces, whole, whole * 1e-5) << "level " << level;
    }
}

// Occlusion baked into the ground pieces' vertex colours darkens and never brightens or
// blackens, and walls under an overhang are darker at their top than lower down, with a
// vertex between so that the darkening is a band rather than the whole wall.
TEST_F(RoadTilesScene, BakedOcclusionStaysInRangeAndDarkensUnderEaves) {
    const auto templates = MakeRoadTemplates(nullptr);
    int eaves = 0;
    for (int level = 0; level < Level::COUNT; ++level)
        for (int index = 0; index < static_cast<int>(templates[level].size()); ++index) {
            SCOPED_TRACE("level " + std::to_string(level) + " template " + std::to_string(index));
            const road::TileLayout layout = road::BuildTileLayout(level, index);
            GameObject& tile = scene.Instantiate(templates[level][index]);
            std::vector<MeshRenderer*> renderers;
            tile.GetComponentsInChildren(renderers, true);
            std::vector<Vertex> walls;
            for (MeshRenderer* r : renderers)
                for (const Vertex& v : r->mesh->vertices()) {
                    for (int c = 0; c < 3; ++c) {
                        ASSERT_GT(v.color[c], 0.0f);
                        ASSERT_LE(v.color[c], 1.0f);
                    }
                    if (std::abs(v.normal.y) < 0.3f) walls.push_back(v);
                }
            for (const road::BoxPlace& eave : layout.eaves) {
                ++eaves;
                const float top = eave.center.y + eave.size.y * 0.5f;
                float top_light = 1.0f, below_light = 0.0f;
                for (const Vertex& v : walls) {
                    const Vec3 d = glm::abs(v.position - eave.center) - eave.size * 0.5f;
                    if (d.x > 0.01f || d.z > 0.01f || d.y > 0.01f) continue;
                    if (v.position.y > top - 0.01f) top_light = std::min(top_light, v.color.r);
                    if (v.position.y > 1.5f && v.position.y < top - 0.3f)
                        below_light = std::max(below_light, v.color.r);
                }
                EXPECT_LT(top_light, below_light * 0.9f)
                    << "at " << eave.center.x << ", " << eave.center.z;
            }
            scene.Destroy(&tile);
        }
    EXPECT_GT(eaves, 10);
}

}  // namespace
}  // namespace tt
