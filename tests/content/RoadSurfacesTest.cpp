// The route's surface pictures tile without a seam, and the walls of the made tiles darken
// toward the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/road/RoadTemplates.h"
#include "content/road/Surfaces.h"
#include "content/road/Tiles.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace tt {
namespace {

int Grey(const road::Surface& s, int x, int y) {
    const std::uint8_t* p = &s.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4];
    return (p[0] + p[1] + p[2]) / 3;
}

// The mean change between two neighbouring columns (or rows) of a picture.
double LineChange(const road::Surface& s, bool columns, int a, int b) {
    const int n = columns ? s.height : s.width;
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += columns ? std::abs(Grey(s, a, k) - Grey(s, b, k))
                       : std::abs(Grey(s, k, a) - Grey(s, k, b));
    return sum / n;
}

// Across the wrap (last column to first, last row to first) a picture changes no more than it
// does between any two neighbouring lines inside it; a seam would show as a line every repeat.
TEST(RoadSurfaces, EveryPictureTilesWithoutASeam) {
    int drawn = 0;
    for (int look = 0; look < road::LOOK_COUNT; ++look) {
        const road::Surface s = road::MakeSurface(static_cast<road::Look>(look));
        if (s.rgba.empty()) continue;
        ++drawn;
        for (bool columns : {true, false}) {
            const int n = columns ? s.width : s.height;
            double inside = 0.0;
            for (int k = 1; k < n; ++k) inside = std::max(inside, LineChange(s, columns, k - 1, k));
            EXPECT_LE(LineChange(s, columns, n - 1, 0), inside * 1.25 + 2.0)
                << "look " << look << (columns ? " across u" : " across v");
        }
    }
    EXPECT_GE(drawn, 15);
}

// A town tile's walls are darker where they meet the ground than a storey up.
TEST(RoadSurfaces, WallsDarkenTowardTheGround) {
    Scene scene;
    scene.AddService<PhysicsWorld>(scene);
    const auto templates = MakeRoadTemplates(nullptr);
    GameObject& tile = scene.Instantiate(templates[8][3], Vec3(0), IDENTITY_ROTATION);  // town
    std::vector<MeshRenderer*> renderers;
    tile.GetComponentsInChildren(renderers);
    float foot = 1.0f, storey = 0.0f;
    for (const MeshRenderer* r : renderers)
        for (const Vertex& v : r->mesh->vertices()) {
            if (std::abs(v.normal.y) > 0.1f || std::abs(v.position.x) < 8.0f) continue;
            if (v.position.y < 0.05f) foot = std::min(foot, v.color.r);
            if (v.position.y > 2.0f) storey = std::max(storey, v.color.r);
        }
    EXPECT_LT(foot, 0.8f);
    EXPECT_FLOAT_EQ(storey, 1.0f);
}

}  // namespace
}  // namespace tt
