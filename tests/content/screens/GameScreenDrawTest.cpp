// The driving screen drawn over a small road scene through the renderer, offscreen, in both
// steering modes and both languages with the mirror on, on a 16:9 screen and a 20:9 phone, and
// once each on 21:9 and a short wide window.
// With TT_SCREENSHOTS set to a folder the frames are written there as PNG files.
#include <gtest/gtest.h>

#include <string>

#include "content/screens/DrivingScreen.h"
#include "content/screens/ScreenShots.h"
#include "game/data/Constants.h"
#include "game/vehicles/UnitAuto.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace tt {
namespace {

void Solid(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, Color color, Vec3 at) {
    GameObject& go = scene.CreateObject(name);
    go.AddComponent<MeshRenderer>(std::move(mesh), Material::Create("Diffuse", color));
    go.transform().SetPosition(at);
}

// A straight road through fields, cars ahead and behind, a few blocks by the road; the
// player's car with its driver's camera and its mirror camera looking back.
UnitAuto& RoadScene(Scene& scene) {
    GameObject& sun = scene.CreateObject("sun");
    sun.AddComponent<Light>(LightType::Directional);
    sun.transform().SetEulerAngles({50, 30, 0});
    Solid(scene, "field", MakePlane(400, 2000, {0.30f, 0.50f, 0.22f, 1}), WHITE, {0, 0, 0});
    Solid(scene, "road", MakePlane(8, 2000, {0.22f, 0.22f, 0.24f, 1}), WHITE, {0, 0.01f, 0});
    MeshBuilder marks;
    for (float z = -200; z < 400; z += 12)
        marks.Box({0.15f, 0.01f, 4}, {0.9f, 0.9f, 0.9f, 1}, Place({0, 0.02f, z}));
    Solid(scene, "marks", marks.Build(), WHITE, {0, 0, 0});
    const struct {
        Vec3 at;
        Color color;
    } cars[] = {{{2, 0.7f, 25}, {0.8f, 0.1f, 0.1f, 1}},
                {{-2, 0.7f, 60}, {0.9f, 0.9f, 0.2f, 1}},
                {{2, 0.7f, -18}, {0.1f, 0.3f, 0.8f, 1}},
                {{-2, 0.7f, -45}, {0.9f, 0.9f, 0.9f, 1}}};
    for (const auto& c : cars) Solid(scene, "traffic", MakeBox({1.8f, 1.4f, 4.2f}), c.color, c.at);
    for (float z = -120; z < 300; z += 40) {
        Solid(scene, "house", MakeBox({8, 6, 10}), {0.75f, 0.68f, 0.58f, 1}, {-16, 3, z});
        Solid(scene, "house", MakeBox({6, 9, 8}), {0.62f, 0.66f, 0.72f, 1}, {17, 4.5f, z + 15});
    }

    GameObject& car = scene.CreateObject("auto");
    car.transform().SetPosition({2, 0, 0});
    auto& unit = car.AddComponent<UnitAuto>();
    GameObject& driver = scene.CreateObject("camera_auto", &car.transform());
    driver.tag = MAIN_CAMERA_TAG;
    driver.transform().SetPosition({1.6f, 1.25f, 0});
    unit.camera_auto = &driver.AddComponent<Camera>();
    GameObject& mirror = scene.CreateObject("camera_mirror", &car.transform());
    mirror.transform().SetPosition({2, 1.35f, 0.3f});
    mirror.transform().SetEulerAngles({0, 180, 0});
    Camera& mirrorCamera = mirror.AddComponent<Camera>();
    mirrorCamera.depth = 1;
    unit.camera_mirror = &mirrorCamera;
    return unit;
}

class GameScreenDrawing : public ::testing::TestWithParam<DrivingShot> {};

TEST_P(GameScreenDrawing, ControlsAndFrameAreDrawnAndTheMirrorShowsThrough) {
    const DrivingShot shot = GetParam();
    auto window = OpenWindow(shot.size);
    ASSERT_NE(window, nullptr);
    DrivingScreen d(shot.size, window.get());
    ASSERT_TRUE(d.renderer.ok()) << d.renderer.error();
    const Size size = d.size();
    ASSERT_EQ(size, shot.size);

    ManagerMenu& m = d.menu;
    m.SetUnitAuto(&RoadScene(d.scene));
    d.prefs.input = shot.input;
    d.prefs.language = shot.language;
    m.SetInput();
    m.SetLanguage();
    m.SetDistance(Constants::Level::DISTANCE[3]);
    m.SetPosition(float(Constants::Level::DISTANCE[3]) * 0.35f);
    m.SetDisplayTime(605);
    m.SetGear(4);
    if (shot.language == Constants::Language::RUS) m.OnClickGameLight();
    m.OnClickGameMirror();
    d.ui.InitGraphics();
    ASSERT_TRUE(d.ui.graphicsReady());

    const Pixels with = DrawAndRead(d.renderer);
    Save(with, size, shot, "driving");
    d.canvas.SetActive(false);
    const Pixels without = DrawAndRead(d.renderer);
    d.canvas.SetActive(true);
    ASSERT_EQ(with.size(), without.size());
    auto changed = [&](Vec2 at) { return Changed(with, without, size, at); };

    for (const Ref<Button>* b :
         {&m.button_game_throttle, &m.button_game_brake, &m.button_game_left, &m.button_game_right,
          &m.button_game_gear_up, &m.button_game_gear_down}) {
        if (!(*b)->gameObject().activeInHierarchy()) continue;
        const UiRect r = d.PixelRect(*b);
        // The pictures draw their plates' edges a few units in from the rectangle's sides.
        EXPECT_TRUE(changed({r.x + r.width * 0.5f, r.y + r.height * 0.3f}))
            << (*b)->gameObject().name();
    }
    const UiRect frame = d.PixelRect(m.image_mirror);
    const float s = float(size.width) / 640;
    EXPECT_TRUE(changed({frame.center().x, frame.y + 1.5f * s}));  // the frame's top bar
    EXPECT_FALSE(changed(frame.center()));  // the mirror camera's picture is left clear
    d.ui.ShutdownGraphics();
}

INSTANTIATE_TEST_SUITE_P(
    SizesModesLanguages, GameScreenDrawing,
    ::testing::Values(
        DrivingShot{{1280, 720}, Constants::Input::ACCELEROMETER, Constants::Language::ENG},
        DrivingShot{{1280, 720}, Constants::Input::TOUCH, Constants::Language::ENG},
        DrivingShot{{1280, 720}, Constants::Input::ACCELEROMETER, Constants::Language::RUS},
        DrivingShot{{1280, 720}, Constants::Input::TOUCH, Constants::Language::RUS},
        DrivingShot{{2400, 1080}, Constants::Input::ACCELEROMETER, Constants::Language::ENG},
        DrivingShot{{2400, 1080}, Constants::Input::TOUCH, Constants::Language::ENG},
        DrivingShot{{2400, 1080}, Constants::Input::ACCELEROMETER, Constants::Language::RUS},
        DrivingShot{{2400, 1080}, Constants::Input::TOUCH, Constants::Language::RUS},
        // Wider than a phone: the canvas keeps its height and the mirror its frame.
        DrivingShot{{2560, 1080}, Constants::Input::TOUCH, Constants::Language::ENG},
        DrivingShot{{1280, 400}, Constants::Input::ACCELEROMETER, Constants::Language::ENG}),
    ShotTestName{"driving"});

}  // namespace
}  // namespace tt
