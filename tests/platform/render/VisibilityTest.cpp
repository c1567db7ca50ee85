#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace tt {
namespace {

using test::RenderScene;

struct Watcher : Component {
    std::vector<std::string>* log;
    explicit Watcher(std::vector<std::string>* l) : log(l) {}
    void OnBecameVisible() override { log->push_back("visible"); }
    void OnBecameInvisible() override { log->push_back("invisible"); }
};

class Visibility : public ::testing::TestWithParam<bool> {};

// An object moves into the camera's view and out again; a disabled watcher hears it too.
TEST_P(Visibility, EnterAndLeaveTheFrustum) {
    RenderScene rs(GetParam());
    ASSERT_TRUE(rs.ready());
    rs.AddCamera(Vec3(0.0f));  // looks along +z
    std::vector<std::string> log, disabledLog;
    GameObject& box = rs.scene->CreateObject("box");
    box.transform().SetPosition(Vec3(0, 0, -10));  // behind the camera
    auto& renderer =
        box.AddComponent<MeshRenderer>(MakeBox(Vec3(1.0f)), std::make_shared<Material>());
    box.AddComponent<Watcher>(&log);
    box.AddComponent<Watcher>(&disabledLog).SetEnabled(false);

    rs.scene->Frame(0.02f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(renderer.isVisible());

    box.transform().SetPosition(Vec3(0, 0, 10));
    rs.scene->Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"visible"}));
    EXPECT_TRUE(renderer.isVisible());
    rs.scene->Frame(0.02f);  // no repeat while it stays in view
    EXPECT_EQ(log.size(), 1u);

    box.transform().SetPosition(Vec3(200, 0, 10));  // far to the right
    rs.scene->Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"visible", "invisible"}));
    EXPECT_EQ(disabledLog, log);

    // Beyond the far plane counts as out of view; the near edge of the box just inside counts.
    box.transform().SetPosition(Vec3(0, 0, 1000.4f));
    rs.scene->Frame(0.02f);
    EXPECT_TRUE(renderer.isVisible());
    box.transform().SetPosition(Vec3(0, 0, 1001.0f));
    rs.scene->Frame(0.02f);
    EXPECT_FALSE(renderer.isVisible());
}

// Each of the six sides of the view: a box wholly beyond it is out; a long box whose centre is
// beyond it but whose end reaches into the view is in.
TEST_P(Visibility, EverySideOfTheViewCuts) {
    struct Case {
        const char* side;
        Vec3 position, size;
        bool visible;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"left", {-200, 0, 10}, {1, 1, 1}, false},
        {"right", {200, 0, 10}, {1, 1, 1}, false},
        {"above", {0, 200, 10}, {1, 1, 1}, false},
        {"below", {0, -200, 10}, {1, 1, 1}, false},
        {"behind", {0, 0, -10}, {1, 1, 1}, false},
        {"beyond the far plane", {0, 0, 1010}, {1, 1, 1}, false},
        {"reaching in from the left", {-60, 0, 10}, {110, 1, 1}, true},
        {"reaching in from the right", {60, 0, 10}, {110, 1, 1}, true},
        {"reaching in from above", {0, 60, 10}, {1, 110, 1}, true},
        {"reaching in from below", {0, -60, 10}, {1, 110, 1}, true},
        {"reaching in from behind", {0, 0, -60}, {1, 1, 130}, true},
        {"reaching in from beyond", {0, 0, 1050}, {1, 1, 110}, true},
    };
    for (const Case& c : cases) {
        RenderScene rs(GetParam());
        ASSERT_TRUE(rs.ready());
        rs.AddCamera(Vec3(0.0f));
        GameObject& box = rs.scene->CreateObject("box");
        box.transform().SetPosition(c.position);
        auto& renderer =
            box.AddComponent<MeshRenderer>(MakeBox(c.size), std::make_shared<Material>());
        rs.scene->Frame(0.02f);
        EXPECT_EQ(renderer.isVisible(), c.visible) << c.side;
    }
}

// Switching the renderer off while seen makes it invisible; its destruction sends nothing.
TEST_P(Visibility, RendererSwitchedOffTurnsInvisible) {
    RenderScene rs(GetParam());
    ASSERT_TRUE(rs.ready());
    rs.AddCamera(Vec3(0.0f));
    std::vector<std::string> log;
    GameObject& box = rs.scene->CreateObject("box");
    box.transform().SetPosition(Vec3(0, 0, 5));
    auto& renderer =
        box.AddComponent<MeshRenderer>(MakeBox(Vec3(1.0f)), std::make_shared<Material>());
    box.AddComponent<Watcher>(&log);
    rs.scene->Frame(0.02f);
    renderer.SetEnabled(false);
    rs.scene->Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"visible", "invisible"}));
    EXPECT_FALSE(renderer.isVisible());
    renderer.SetEnabled(true);
    rs.scene->Frame(0.02f);
    EXPECT_EQ(log.size(), 3u);
    rs.scene->Destroy(&box);
    rs.scene->Frame(0.02f);
    EXPECT_EQ(log.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndWindowed, Visibility, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "Headless" : "Windowed"; });

// Windowed, every live camera counts; headless only the main one.
TEST(Visibility, SecondCameraCountsOnlyWithAWindow) {
    for (bool headless : {true, false}) {
        RenderScene rs(headless);
        ASSERT_TRUE(rs.ready());
        rs.AddCamera(Vec3(0.0f));
        Camera& back = rs.AddCamera(Vec3(0.0f), Vec3(0, 180, 0));
        back.gameObject().tag = "Untagged";
        back.depth = 1.0f;
        GameObject& box = rs.scene->CreateObject("behind");
        box.transform().SetPosition(Vec3(0, 0, -10));
        auto& r = box.AddComponent<MeshRenderer>(MakeBox(Vec3(1.0f)), std::make_shared<Material>());
        rs.scene->Frame(0.02f);
        EXPECT_EQ(r.isVisible(), !headless) << (headless ? "headless" : "windowed");
    }
}

// A camera that a later one paints over completely draws nothing and sees nothing; one
// that leaves part of its picture, or does not clear, still counts.
TEST(Visibility, CameraCoveredByALaterClearingCameraIsSkipped) {
    struct Case {
        ClearFlags clear;
        Rect rect;
        bool firstDrawn;
    };
    const Case cases[] = {
        {ClearFlags::Skybox, Rect{0, 0, 1, 1}, false},
        {ClearFlags::SolidColor, Rect{0, 0, 1, 1}, false},
        {ClearFlags::Depth, Rect{0, 0, 1, 1}, true},
        {ClearFlags::Nothing, Rect{0, 0, 1, 1}, true},
        {ClearFlags::Skybox, Rect{0.3f, 0.7f, 0.4f, 0.2f}, true},  // a mirror
        {ClearFlags::Skybox, Rect{0, 0, 1, 0.999f}, true},
    };
    for (const Case& c : cases) {
        RenderScene rs(false);
        ASSERT_TRUE(rs.ready());
        Camera& first = rs.AddCamera(Vec3(0.0f));
        first.depth = -10.0f;
        Camera& later = rs.AddCamera(Vec3(0.0f), Vec3(0, 180, 0));
        later.gameObject().tag = "Untagged";
        later.clearFlags = c.clear;
        later.rect = c.rect;
        GameObject& box = rs.scene->CreateObject("ahead of the first");
        box.transform().SetPosition(Vec3(0, 0, 10));
        auto& r = box.AddComponent<MeshRenderer>(MakeBox(Vec3(1.0f)), std::make_shared<Material>());
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        const std::string where = "clear " + std::to_string(static_cast<int>(c.clear)) +
                                  " height " + std::to_string(c.rect.height);
        EXPECT_EQ(r.isVisible(), c.firstDrawn) << where;
        EXPECT_EQ(rs.renderer->stats().cameras, c.firstDrawn ? 2 : 1) << where;
    }
}

TEST(Camera, MainIsTheTaggedOneElseTheLowestDepth) {
    RenderScene rs(true);
    EXPECT_EQ(Camera::main(*rs.scene), nullptr);
    Camera& a = rs.AddCamera(Vec3(0.0f));
    a.gameObject().tag = "Untagged";
    a.depth = 2.0f;
    Camera& b = rs.AddCamera(Vec3(0.0f));
    b.gameObject().tag = "Untagged";
    b.depth = 1.0f;
    EXPECT_EQ(Camera::main(*rs.scene), &b);
    a.gameObject().tag = MAIN_CAMERA_TAG;
    EXPECT_EQ(Camera::main(*rs.scene), &a);
    a.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(*rs.scene), &b);
}

// The engine's +z is forward and +x right: a point ahead and to the right lands right of the
// viewport centre, in front of the camera.
TEST(Camera, WorldToViewportKeepsLeftAndRight) {
    RenderScene rs(true, 1280, 720);
    Camera& cam = rs.AddCamera(Vec3(0, 0, 0), Vec3(0, 90, 0));  // facing +x
    Vec3 p = cam.WorldToViewportPoint(Vec3(10, 1, -2));         // ahead, up, and to the right (-z)
    EXPECT_GT(p.x, 0.5f);
    EXPECT_GT(p.y, 0.5f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace tt
