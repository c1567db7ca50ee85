// The panorama's height along the level and its place ahead of the camera; billboards that
// turn to the main camera only once they have been seen.
#include <algorithm>
#include <utility>
#include <vector>

#include "SceneryFixture.h"
#include "game/data/Constants.h"
#include "game/world/UnitBackground.h"
#include "game/world/UnitBillboard.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace tt::testing {
namespace {

using L = Constants::Level;

class Panorama : public SceneryFixture {
  protected:
    Template background = MakeBackgroundTemplate();
    UnitBackground& Make(int level, Camera* camera) {
        GameObject& o = scene.Instantiate(background);
        auto& unit = *o.GetComponent<UnitBackground>();
        unit.Setup(level, camera);
        return unit;
    }
};

TEST_F(Panorama, RisesFromStartToEndHeightAlongTheLevel) {
    struct Case {
        int level;
        float start, end;
    };
    const Case cases[] = {{2, -9, 3.2f}, {3, 0, 8.9f}, {4, 0, 2.9f}, {5, -2, 2}, {6, 0, 7.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        UnitBackground& unit = Make(c.level, nullptr);
        const float distance = static_cast<float>(L::DISTANCE[c.level]);
        unit.SetPosition(-10);  // before the start point
        EXPECT_NEAR(unit.positionY(), c.start, 1e-4f);
        unit.SetPosition(0);
        EXPECT_NEAR(unit.positionY(), c.start, 1e-4f);
        unit.SetPosition(distance * 0.5f);
        EXPECT_NEAR(unit.positionY(), (c.start + c.end) * 0.5f, 1e-4f);
        unit.SetPosition(distance);
        EXPECT_NEAR(unit.positionY(), c.end, 1e-4f);
        unit.SetPosition(distance + 900);  // past the finish
        EXPECT_NEAR(unit.positionY(), c.end, 1e-4f);
        // Both parts show the level's picture.
        for (const auto& part : {unit.object_a, unit.object_b})
            EXPECT_EQ(part->GetComponent<MeshRenderer>()->material()->mainTexture(),
                      unit.texture[c.level - 2]);
    }
    UnitBackground& two = Make(2, nullptr);
    two.SetPosition(5700);
    EXPECT_NEAR(two.positionY(), -2.9f, 1e-4f);
}

TEST_F(Panorama, HasFiveDifferentPicturesAndTravelsAheadOfTheCamera) {
    GameObject& eye = scene.CreateObject("camera");
    Camera& camera = eye.AddComponent<Camera>();
    eye.transform().SetPosition(Vec3(3, 1.2f, 250));
    UnitBackground& unit = Make(4, &camera);
    ASSERT_EQ(unit.texture.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = i + 1; j < 5; ++j)
            EXPECT_NE(unit.texture[i]->pixels(), unit.texture[j]->pixels()) << i << " " << j;
    unit.SetPosition(L::DISTANCE[4]);
    Poll();
    EXPECT_NEAR(unit.transform().position().x, 3, 1e-4f);
    EXPECT_NEAR(unit.transform().position().y, 2.9f, 1e-4f);
    EXPECT_NEAR(unit.transform().position().z, 650, 1e-3f);
    eye.transform().SetPosition(Vec3(-4, 1, 1250));
    eye.transform().SetEulerAngles(Vec3(0, 30, 0));
    Poll();
    EXPECT_NEAR(unit.transform().position().x, -4, 1e-4f);
    EXPECT_NEAR(unit.transform().position().z, 1650, 1e-3f);
    EXPECT_NEAR(unit.transform().eulerAngles().y, 0, 1e-4f) << "it keeps the template's turn";
    // The camera gone, the panorama stays where it was.
    scene.Destroy(&eye);
    Poll();
    EXPECT_NEAR(unit.transform().position().z, 1650, 1e-3f);
}

// Each part's strip shows the level's picture where the whole quad showed it: every vertex
// keeps the quad's place for its texture coordinates, and the strip covers every texel that
// is not clear, with the texels beside and above it that filtering blends into the edge.
TEST_F(Panorama, StripsCoverEveryTexelThatShowsInItsPlace) {
    const int w = scenery::PANORAMA_WIDTH, h = scenery::PANORAMA_HEIGHT;
    for (int level = 2; level <= 6; ++level) {
        SCOPED_TRACE(level);
        UnitBackground& unit = Make(level, nullptr);
        const Texture& picture = *unit.texture[level - 2];
        const struct {
            const Ref<GameObject>& part;
            float left;
        } parts[] = {{unit.object_a, -PANORAMA_WIDTH_M}, {unit.object_b, 0.0f}};
        for (const auto& [part, left] : parts) {
            const Mesh& mesh = *part->GetComponent<MeshRenderer>()->mesh;
            for (const Vertex& v : mesh.vertices()) {
                EXPECT_NEAR(v.position.x, left + v.uv.x * PANORAMA_WIDTH_M, 1e-3f);
                EXPECT_NEAR(v.position.y, PANORAMA_BASE_M + v.uv.y * PANORAMA_HEIGHT_M, 1e-3f);
                EXPECT_EQ(v.position.z, 0.0f);
            }
            // Texel centres inside the strip's triangles (texture rows counted from the top).
            std::vector<bool> covered(static_cast<std::size_t>(w) * h, false);
            const auto& ix = mesh.indices();
            for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
                const Vec2 a = mesh.vertices()[ix[t]].uv, b = mesh.vertices()[ix[t + 1]].uv,
                           c = mesh.vertices()[ix[t + 2]].uv;
                const auto edge = [](Vec2 p, Vec2 q, Vec2 r) {
                    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
                };
                const float area = edge(a, b, c);
                const Vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
                const int x0 = std::max(0, static_cast<int>(lo.x * w) - 1),
                          x1 = std::min(w, static_cast<int>(hi.x * w) + 1),
                          y0 = std::max(0, static_cast<int>((1.0f - hi.y) * h) - 1),
                          y1 = std::min(h, static_cast<int>((1.0f - lo.y) * h) + 1);
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) {
                        const Vec2 p((x + 0.5f) / w, 1.0f - (y + 0.5f) / h);
                        const float e0 = edge(b, c, p) * area, e1 = edge(c, a, p) * area,
                                    e2 = edge(a, b, p) * area;
                        if (e0 >= 0 && e1 >= 0 && e2 >= 0) covered[y * w + x] = true;
                    }
            }
            int shown = 0, missed = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (picture.GetPixel(x, y).a <= 0) continue;
                    ++shown;
                    for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}}) {
                        const int nx = std::clamp(x + dx, 0, w - 1), ny = std::max(0, y + dy);
                        if (!covered[ny * w + nx]) ++missed;
                    }
                }
            EXPECT_GT(shown, w * scenery::PANORAMA_HORIZON_ROW);  // at least the sea shows
            EXPECT_EQ(missed, 0);
        }
    }
}

class Billboards : public SceneryFixture {
  protected:
    GameObject* eye = nullptr;
    void SetUp() override {
        SceneryFixture::SetUp();
        scene.AddService<Renderer>(scene, nullptr);  // headless: visibility on the CPU only
        eye = &scene.CreateObject("camera");
        eye->tag = MAIN_CAMERA_TAG;
        eye->AddComponent<Camera>();
        eye->transform().SetPosition(Vec3(0, 1.5f, 0));
    }
    Transform& Board(const Vec3& at) {
        GameObject& b = AddBillboard(*tile, *assets, at, 1);
        return *b.transform().Find("billboard-board");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(0.02f);
    }
    // The board's face points at the camera in the horizontal plane.
    void ExpectFacesCamera(const Transform& board) {
        Vec3 to = eye->transform().position() - board.position();
        to.y = 0;
        to = glm::normalize(to);
        EXPECT_NEAR(board.forward().y, 0, 1e-5f);
        EXPECT_NEAR(glm::dot(board.forward(), to), 1, 1e-4f);
    }
};

TEST_F(Billboards, TurnOnlyWhileSeenAndOnlyAboutTheVertical) {
    Transform& ahead = Board(Vec3(12, 0, 60));
    Transform& behind = Board(Vec3(-12, 0, -60));
    Frames(3);
    ExpectFacesCamera(ahead);
    EXPECT_TRUE(ahead.gameObject().GetComponent<UnitBillboard>()->isVisible());
    EXPECT_NEAR(behind.eulerAngles().y, 0, 1e-4f) << "never seen: it has not turned";
    EXPECT_FALSE(behind.gameObject().GetComponent<UnitBillboard>()->isVisible());

    // Turn the camera round: the board behind comes into view and turns; the one ahead
    // falls out of view, switches itself off and stops turning.
    eye->transform().SetEulerAngles(Vec3(0, 180, 0));
    eye->transform().SetPosition(Vec3(4, 1.5f, 5));
    Frames(3);
    ExpectFacesCamera(behind);
    auto* ahead_unit = ahead.gameObject().GetComponent<UnitBillboard>();
    EXPECT_FALSE(ahead_unit->enabled());
    const Quat kept = ahead.rotation();
    eye->transform().SetPosition(Vec3(-30, 1.5f, 5));
    Frames(2);
    EXPECT_NEAR(glm::dot(ahead.rotation(), kept), 1, 1e-6f);

    // Seen again, it wakes and faces the camera once more.
    eye->transform().SetEulerAngles(Vec3(0, 0, 0));
    Frames(3);
    EXPECT_TRUE(ahead_unit->enabled());
    ExpectFacesCamera(ahead);
}

}  // namespace
}  // namespace tt::testing
