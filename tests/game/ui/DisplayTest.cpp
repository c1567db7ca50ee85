// The in-game display: distance, progress marker, clock, gear, and the light and mirror
// toggles, on the driving screen that content builds.
#include <gtest/gtest.h>

#include "content/screens/DrivingScreen.h"
#include "game/data/Constants.h"
#include "game/vehicles/UnitAuto.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tt {
namespace {

// A car with what the display reaches: the mirror camera and the head-lamp object.
struct Car {
    explicit Car(DrivingScreen& d)
        : unit(d.scene.CreateObject("auto").AddComponent<UnitAuto>()),
          mirror(d.scene.CreateObject("camera_mirror", &unit.transform()).AddComponent<Camera>()),
          light(d.scene.CreateObject("light", &unit.transform())) {
        unit.camera_mirror = &mirror;
        unit.object_light = &light;
        light.SetActive(false);
        d.menu.SetUnitAuto(&unit);
    }
    UnitAuto& unit;
    Camera& mirror;
    GameObject& light;
};

RectTransform& MarkerRect(DrivingScreen& d) {
    return *d.menu.image_display_auto->gameObject().GetComponent<RectTransform>();
}

TEST(Display, MarkerRunsFromMinus133AtTheStartTo133AtTheEnd) {
    DrivingScreen d;
    d.menu.SetDistance(11400);
    const struct {
        float position, x;
    } cases[] = {{-10, -133}, {0, -133}, {5700, 0}, {11400, 133}, {20000, 133}};
    for (const auto& c : cases) {
        d.menu.SetPosition(c.position);
        EXPECT_FLOAT_EQ(MarkerRect(d).anchoredPosition.x, c.x) << c.position;
        EXPECT_FLOAT_EQ(MarkerRect(d).anchoredPosition.y, -22) << c.position;
    }
    // On a 1280 x 720 screen (2 pixels a unit) the end of the track is 266 pixels right of the
    // centre and the marker's line 44 pixels below the top.
    const UiRect r = d.PixelRect(d.menu.image_display_auto);
    EXPECT_FLOAT_EQ(r.center().x, 640 + 266);
    EXPECT_FLOAT_EQ(r.center().y, 44);
}

TEST(Display, DistanceShowsWholeKilometresTruncated) {
    DrivingScreen d;
    const struct {
        int metres;
        const char* text;
    } cases[] = {{2000, "2 km"}, {6600, "6 km"}, {11400, "11 km"}, {999, "0 km"}};
    for (const auto& c : cases) {
        d.menu.SetDistance(c.metres);
        EXPECT_EQ(d.menu.text_display_distance->text(), c.text);
    }
    // The unit follows the language chosen by SetLanguage.
    d.prefs.language = Constants::Language::RUS;
    d.menu.SetLanguage();
    d.menu.SetDistance(6600);
    EXPECT_EQ(d.menu.text_display_distance->text(), "6 км");
}

TEST(Display, ClockReadsHoursAndMinutesOfTheMinuteOfTheDay) {
    DrivingScreen d;
    const struct {
        float minutes;
        const char* text;
    } cases[] = {
        {0, "00:00"},          {1439, "23:59"},
        {605, "10:05"},        {605.9f, "10:05"},  // minutes are cut, not rounded
        {59.999996f, "01:00"},                     // ... but first rounded to the millisecond
        {1440, "00:00"},                           // whole days drop out
    };
    for (const auto& c : cases) {
        d.menu.SetDisplayTime(c.minutes);
        EXPECT_EQ(d.menu.text_display_time->text(), c.text) << c.minutes;
    }
}

TEST(Display, GearLetterByDrivetrainIndexAndTheCarIsTold) {
    DrivingScreen d;
    Car car(d);
    const char* letters[] = {"R", "N", "1", "2", "3", "4", "5", "6", "7"};
    for (int i = 0; i < 9; ++i) {
        d.menu.SetGear(i);
        EXPECT_EQ(d.menu.text_display_gear->text(), letters[i]);
    }
    // The car hears of first gear: its first-gear achievement condition starts with it.
    Car fresh(d);
    d.menu.SetGear(2);
    EXPECT_TRUE(fresh.unit.is_achievement_engine);
    d.menu.SetGear(3);
    EXPECT_FALSE(fresh.unit.is_achievement_engine);
}

// The mirror's camera rectangle on a screen, in pixels from the top-left.
UiRect MirrorPixels(const Camera& camera, Size s) {
    const Rect p = camera.pixelRect();
    return {p.x, float(s.height) - p.y - p.height, p.width, p.height};
}

TEST(Display, MirrorKeepsItsSizeInReferenceUnitsAndTheFrameSitsAroundIt) {
    const struct {
        Size size;
        UiRect pixels;  // x, top, width, height
    } cases[] = {
        {{1280, 720}, {466, 150, 348, 108}},
        {{2400, 1080}, {873.75f, 281.25f, 652.5f, 202.5f}},
        {{640, 480}, {233, 75, 174, 54}},
        // Wider than 20:9 the canvas keeps 288 units of height, and the mirror its units.
        {{2560, 1080}, {953.75f, 281.25f, 652.5f, 202.5f}},
        {{1280, 400}, {519.1667f, 104.1667f, 241.6667f, 75}},
    };
    for (const auto& c : cases) {
        DrivingScreen d(c.size);
        Car car(d);
        d.menu.OnClickGameMirror();
        const UiRect m = MirrorPixels(car.mirror, c.size);
        EXPECT_NEAR(m.x, c.pixels.x, 0.01f) << c.size.width;
        EXPECT_NEAR(m.y, c.pixels.y, 0.01f) << c.size.width;
        EXPECT_NEAR(m.width, c.pixels.width, 0.01f) << c.size.width;
        EXPECT_NEAR(m.height, c.pixels.height, 0.01f) << c.size.width;
        // The frame is centred on the camera's picture, a border wider all round.
        const UiRect f = d.PixelRect(d.menu.image_mirror);
        EXPECT_NEAR(f.center().x, m.center().x, 0.01f);
        EXPECT_NEAR(f.center().y, m.center().y, 0.01f);
        EXPECT_GT(f.width, m.width);
        EXPECT_NEAR(f.width - m.width, f.height - m.height, 0.01f);
        EXPECT_LT(f.width - m.width, 10 * float(c.size.width) / 640);
    }
}

TEST(Display, MirrorPictureFollowsItsFrameWhenTheWindowIsResized) {
    DrivingScreen d;
    Car car(d);
    d.menu.OnClickGameMirror();
    for (Size size : {Size{2560, 1080}, Size{800, 600}, Size{1280, 400}, Size{1920, 1080}}) {
        d.SetSize(size);
        d.menu.Update();  // the frame after the resize
        const UiRect m = MirrorPixels(car.mirror, size);
        const UiRect f = d.PixelRect(d.menu.image_mirror);
        EXPECT_NEAR(f.center().x, m.center().x, 0.01f) << size.width << "x" << size.height;
        EXPECT_NEAR(f.center().y, m.center().y, 0.01f) << size.width << "x" << size.height;
        EXPECT_NEAR(f.width - m.width, f.height - m.height, 0.01f) << size.width;
    }
}

TEST(Display, MirrorTogglesItsPicturesFrameCameraAndTheDisplayShift) {
    DrivingScreen d;
    Car car(d);
    auto& content = *d.menu.canvas_game_position->GetComponent<RectTransform>();
    d.menu.SetMirror();  // as at a level start: off
    EXPECT_FALSE(d.menu.image_mirror->gameObject().activeSelf());
    EXPECT_FALSE(car.mirror.gameObject().activeSelf());
    EXPECT_EQ(d.menu.image_display_mirror->sprite, d.menu.sprites_display_mirror[0]);

    d.menu.OnClickGameMirror();
    EXPECT_TRUE(d.menu.image_mirror->gameObject().activeSelf());
    EXPECT_TRUE(car.mirror.gameObject().activeSelf());
    EXPECT_EQ(d.menu.image_display_mirror->sprite, d.menu.sprites_display_mirror[1]);
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, 1);
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 720.0f / 480 - 3.6f);

    d.menu.OnClickGameMirror();
    EXPECT_FALSE(d.menu.image_mirror->gameObject().activeSelf());
    EXPECT_FALSE(car.mirror.gameObject().activeSelf());
    EXPECT_EQ(d.menu.image_display_mirror->sprite, d.menu.sprites_display_mirror[0]);
    EXPECT_EQ(content.anchoredPosition, Vec2(0, 0));
}

TEST(Display, LightsToggleTheCarAndReapplyTheMirrorAtTheCurrentSize) {
    DrivingScreen d;
    Car car(d);
    d.menu.OnClickGameMirror();
    const Rect at720 = car.mirror.rect;

    d.SetSize({2400, 1080});
    d.menu.OnClickGameLight();
    EXPECT_TRUE(car.light.activeSelf());
    EXPECT_EQ(d.menu.image_display_light->sprite, d.menu.sprites_display_light[1]);
    EXPECT_NE(car.mirror.rect, at720);
    EXPECT_NEAR(MirrorPixels(car.mirror, d.size()).height, 202.5f, 0.01f);
    EXPECT_TRUE(car.mirror.gameObject().activeSelf());  // still shown

    d.menu.OnClickGameLight();
    EXPECT_FALSE(car.light.activeSelf());
    EXPECT_EQ(d.menu.image_display_light->sprite, d.menu.sprites_display_light[0]);
}

TEST(Display, WithoutACarTheDisplayStillWorks) {
    DrivingScreen d;
    d.menu.SetGear(1);
    d.menu.OnClickGameLight();
    d.menu.OnClickGameMirror();
    EXPECT_EQ(d.menu.text_display_gear->text(), "N");
    EXPECT_EQ(d.menu.image_display_light->sprite, d.menu.sprites_display_light[1]);
    EXPECT_TRUE(d.menu.image_mirror->gameObject().activeSelf());
}

}  // namespace
}  // namespace tt
