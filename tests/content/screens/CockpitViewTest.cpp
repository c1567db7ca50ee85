// The driver's view from each of the six cars, with the driving screen over it: the road's
// band between the header and the dashboard fills at least 45 % of the frame, both dials show
// whole above the steering wheel's rim, and no on-screen control covers a dial, in either
// steering mode at the narrowest and widest screens.
#include <gtest/gtest.h>

#include <string>

#include "content/cars/Cars.h"
#include "content/screens/DrivingScreen.h"
#include "content/screens/ScreenShots.h"
#include "game/data/Constants.h"
#include "game/vehicles/UnitAuto.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"

namespace tt {
namespace {

// The screen rectangle (pixels from the top-left) around a part's mesh seen by the camera.
UiRect SeenRect(const Camera& camera, const GameObject& part, Size size) {
    const auto* renderer = part.GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh) return {};
    const Bounds b = renderer->mesh->bounds();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                         i & 4 ? b.max.z : b.min.z);
        const Vec3 v = camera.WorldToViewportPoint(part.transform().TransformPoint(local));
        const float x = v.x * float(size.width), y = (1.0f - v.y) * float(size.height);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

GameObject& Child(GameObject& parent, const std::string& path) {
    Transform* t = &parent.transform();
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, to - from);
        Transform* next = nullptr;
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject().name() == name) next = t->GetChild(i);
        if (!next) {
            ADD_FAILURE() << "no " << path;
            return parent;
        }
        t = next;
        from = to + 1;
    }
    return t->gameObject();
}

TEST(CockpitView, DialsShowWholeAboveTheRimAndClearOfEveryControl) {
    for (Size size : {Size{1000, 720}, Size{1280, 720}, Size{2400, 1080}}) {
        DrivingScreen d(size);
        d.scene.AddService<PhysicsWorld>(d.scene);
        const auto templates = MakePlayerCarTemplates(d.scene);
        for (int kind = 0; kind < 6; ++kind) {
            GameObject& car = d.scene.Instantiate(templates[kind], Vec3(0, 0.8f, 50.0f * kind),
                                                  IDENTITY_ROTATION);
            const Camera& eye = *car.GetComponent<UnitAuto>()->camera_auto;
            const UiRect screen{0, 0, float(size.width), float(size.height)};
            const UiRect rim = SeenRect(eye, Child(car, "cockpit/steering-wheel"), size);
            for (const char* dial : {"cockpit/dial-rpm/face", "cockpit/dial-speed/face"}) {
                const UiRect r = SeenRect(eye, Child(car, dial), size);
                const std::string at = std::to_string(size.width) + "x" +
                                       std::to_string(size.height) + " kind " +
                                       std::to_string(kind) + " " + dial;
                EXPECT_TRUE(Inside(r, screen)) << at;
                EXPECT_LT(r.yMax(), rim.y) << at << ": above the rim";
                for (int mode : {Constants::Input::ACCELEROMETER, Constants::Input::TOUCH}) {
                    d.prefs.input = mode;
                    d.menu.SetInput();
                    for (const Ref<Button>* b :
                         {&d.menu.button_game_throttle, &d.menu.button_game_brake,
                          &d.menu.button_game_left, &d.menu.button_game_right,
                          &d.menu.button_game_gear_up, &d.menu.button_game_gear_down})
                        if ((*b)->gameObject().activeInHierarchy()) {
                            EXPECT_FALSE(Overlap(r, d.PixelRect(*b)))
                                << at << " mode " << mode << " " << (*b)->gameObject().name();
                        }
                }
            }
            d.scene.Destroy(&car);
        }
    }
}

// Rendered against a plain sky with nothing else in the world: the sky shows through the
// windscreen in the frame's middle column from the header down to the dashboard.
TEST(CockpitView, TheRoadsBandFillsAtLeastNearlyHalfTheFrame) {
    const Size size{1280, 720};
    auto window = OpenWindow(size);
    ASSERT_NE(window, nullptr);
    DrivingScreen d(size, window.get());
    ASSERT_TRUE(d.renderer.ok()) << d.renderer.error();
    d.canvas.SetActive(false);
    d.scene.AddService<PhysicsWorld>(d.scene);
    const auto templates = MakePlayerCarTemplates(d.scene);
    const Color sky{0.1f, 0.9f, 0.2f, 1.0f};
    for (int kind = 0; kind < 6; ++kind) {
        GameObject& car = d.scene.Instantiate(templates[kind], Vec3(0, 0.8f, 0), IDENTITY_ROTATION);
        Camera& eye = *car.GetComponent<UnitAuto>()->camera_auto;
        eye.clearFlags = ClearFlags::SolidColor;
        eye.backgroundColor = sky;
        const Pixels frame = DrawAndRead(d.renderer);
        int open = 0;
        for (int y = 0; y < size.height; ++y) {
            const Vec3 p = PixelAt(frame, size, {float(size.width) * 0.5f, float(y)});
            open += std::abs(p.x - 25.5f) + std::abs(p.y - 229.5f) + std::abs(p.z - 51) < 24;
        }
        const Vec3 mid = PixelAt(frame, size, {640, 300});
        EXPECT_GE(open, int(0.45f * float(size.height)))
            << "kind " << kind << " " << mid.x << "," << mid.y << "," << mid.z;
        d.scene.Destroy(&car);
        d.scene.Frame(0.0f);  // the destroy takes effect
    }
}

}  // namespace
}  // namespace tt
