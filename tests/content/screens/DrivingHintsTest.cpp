// The neutral hint and the wrong-way sign on the driving screen: where they lie at every
// screen shape from 4:3 to 21:9 (clear of the mirror, the controls and each other), and that
// they are drawn, in both languages. With TT_SCREENSHOTS set to a folder the frames are
// written there as PNG files.
#include <gtest/gtest.h>

#include <string>

#include "content/screens/DrivingScreen.h"
#include "content/screens/ScreenShots.h"
#include "game/data/Constants.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tt {
namespace {

// The plate behind a hint: the image on its object.
Ref<Image> Plate(const Ref<GameObject>& hint) {
    // A missing hint, or one without an image, gives a null reference, which PixelRect reports as
    // a test failure instead of dereferencing it.
    return hint ? hint->GetComponent<Image>() : nullptr;
}

TEST(DrivingHints, LieClearOfTheMirrorTheControlsAndEachOther) {
    for (Size size : {Size{1024, 768}, Size{1280, 720}, Size{2400, 1080}, Size{2520, 1080}}) {
        DrivingScreen d(size);
        ManagerMenu& m = d.menu;
        d.prefs.input = Constants::Input::TOUCH;  // every control shown
        m.SetInput();
        m.OnClickGameMirror();
        m.SetHintNeutral(true, false);
        m.SetWrongWay(true);
        const UiRect screen{0, 0, float(size.width), float(size.height)};
        const UiRect hint = d.PixelRect(Plate(m.object_hint_neutral));
        const UiRect sign = d.PixelRect(Plate(m.object_wrong_way));
        const UiRect mirror = d.PixelRect(m.image_mirror);
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        EXPECT_TRUE(Inside(hint, screen)) << at;
        EXPECT_TRUE(Inside(sign, screen)) << at;
        EXPECT_FALSE(Overlap(hint, sign)) << at;
        EXPECT_FALSE(Overlap(hint, mirror)) << at;
        EXPECT_FALSE(Overlap(sign, mirror)) << at;
        for (const Ref<Button>* b :
             {&m.button_game_throttle, &m.button_game_brake, &m.button_game_left,
              &m.button_game_right, &m.button_game_gear_up, &m.button_game_gear_down,
              &m.button_game_help}) {
            EXPECT_FALSE(Overlap(hint, d.PixelRect(*b))) << at << " " << (*b)->gameObject().name();
            EXPECT_FALSE(Overlap(sign, d.PixelRect(*b))) << at << " " << (*b)->gameObject().name();
        }
    }
}

// The gear hints as the car reports its state frame by frame: how to leave neutral until the
// first gear change, and, once a level, how to reverse after standing against something with
// the throttle held. Each step: the facts of a run of frames and what the hint then says
// (empty: hidden).
TEST(GearHints, LeaveNeutralUntilTheFirstChangeAndSayOnceHowToReverse) {
    using F = ManagerMenu::GearHintFacts;
    using D = ManagerMenu::HintDevice;
    constexpr float DT = 0.02f;
    struct Step {
        const char* what;
        F facts;
        int frames;
        const char* hint;
    };
    const char* const NEUTRAL = "N: press E for first gear";
    const char* const REVERSE = "To reverse: press Q down to R";
    const Step steps[] = {
        {"the start, no input", {.gear = 1, .deltaTime = DT}, 50, NEUTRAL},
        {"first gear", {.gear = 2, .deltaTime = DT}, 1, ""},
        {"back in N, no throttle", {.gear = 1, .deltaTime = DT}, 1, ""},
        {"revving in N", {.gear = 1, .throttle = true, .deltaTime = DT}, 1, NEUTRAL},
        {"driving off", {.gear = 2, .speed = 5, .throttle = true, .deltaTime = DT}, 100, ""},
        {"against a wall, not yet",
         {.gear = 2, .speed = 0.1f, .throttle = true, .deltaTime = DT},
         70,
         ""},
        {"against a wall",
         {.gear = 2, .speed = 0.1f, .throttle = true, .deltaTime = DT},
         10,
         REVERSE},
        {"throttle up, on the way to R", {.gear = 1, .deltaTime = DT}, 10, REVERSE},
        {"in reverse", {.gear = 0, .speed = -1, .throttle = true, .deltaTime = DT}, 1, ""},
        {"against the wall again", {.gear = 2, .throttle = true, .deltaTime = DT}, 200, ""},
        {"paused: no time passes", {.gear = 2, .throttle = true}, 10, ""},
        {"a shifter has its own keys", {.gear = 1, .shifter = true, .deltaTime = DT}, 1, ""},
    };
    DrivingScreen d;
    ManagerMenu& m = d.menu;
    m.SetLevel();
    for (const Step& step : steps) {
        for (int i = 0; i < step.frames; ++i) m.SetGearHints(step.facts);
        const bool shown = m.object_hint_neutral->activeSelf();
        EXPECT_EQ(shown ? m.text_hint_neutral->text() : "", step.hint) << step.what;
    }

    // A new level says both again, in the controls of the device in hand.
    m.SetLevel();
    m.SetGearHints({.gear = 1, .device = D::PAD, .deltaTime = DT});
    EXPECT_EQ(m.text_hint_neutral->text(), "N: press RB for first gear");
    for (int i = 0; i < 80; ++i)
        m.SetGearHints({.gear = 3, .throttle = true, .device = D::PHONE, .deltaTime = DT});
    EXPECT_EQ(m.text_hint_neutral->text(), "To reverse: tap the down arrow to R");
    for (int i = 0; i < 400; ++i) m.SetGearHints({.gear = 3, .deltaTime = DT});
    EXPECT_FALSE(m.object_hint_neutral->activeSelf()) << "the reverse hint goes in a while";
}

class DrivingHintsDrawing : public ::testing::TestWithParam<Shot> {};

TEST_P(DrivingHintsDrawing, AreDrawnOverTheDrivingScreen) {
    const Shot shot = GetParam();
    auto window = OpenWindow(shot.size);
    ASSERT_NE(window, nullptr);
    DrivingScreen d(shot.size, window.get());
    ASSERT_TRUE(d.renderer.ok()) << d.renderer.error();
    GameObject& eye = d.scene.CreateObject("camera");
    eye.tag = MAIN_CAMERA_TAG;
    eye.AddComponent<Camera>().backgroundColor = {0.45f, 0.62f, 0.80f, 1};  // a sky
    ManagerMenu& m = d.menu;
    d.prefs.language = shot.language;
    m.SetLanguage();
    m.SetInput();
    m.SetGear(1);
    d.ui.InitGraphics();
    ASSERT_TRUE(d.ui.graphicsReady());

    const Pixels without = DrawAndRead(d.renderer);
    m.SetHintNeutral(true, false);
    m.SetWrongWay(true);
    const Pixels with = DrawAndRead(d.renderer);
    // The longest hint, the reverse one on the phone, fits its plate in either language.
    m.SetGearHints(
        {.gear = 2, .throttle = true, .device = ManagerMenu::HintDevice::PHONE, .deltaTime = 2.0f});
    const Pixels reverse = DrawAndRead(d.renderer);
    Save(reverse, shot.size, shot, "driving-hint-reverse");
    const UiRect plate = d.PixelRect(Plate(m.object_hint_neutral));
    for (float x : {plate.x - 3, plate.x + 2, plate.xMax() - 3, plate.xMax() + 2})
        EXPECT_FALSE(Changed(reverse, with, shot.size, {x, plate.center().y}))
            << "the text runs over the plate's edge at x " << x;
    m.SetHintNeutral(true, false);
    Save(with, shot.size, shot, "driving-hints");
    const bool russian = shot.language == Constants::Language::RUS;
    EXPECT_EQ(m.text_wrong_way->text(), russian ? "Не туда" : "Wrong way");
    EXPECT_EQ(m.text_hint_neutral->text(),
              russian ? "N: нажмите E для первой передачи" : "N: press E for first gear");
    for (const UiRect r :
         {d.PixelRect(m.text_hint_neutral), d.PixelRect(m.text_wrong_way),
          d.PixelRect(Ref<Image>(
              m.object_wrong_way->transform().GetChild(0)->gameObject().GetComponent<Image>()))}) {
        bool drawn = false;
        for (float x = r.x + 2; x < r.xMax() - 2 && !drawn; x += 1)
            drawn = Changed(with, without, shot.size, {x, r.center().y});
        EXPECT_TRUE(drawn);
    }
    d.ui.ShutdownGraphics();
}

INSTANTIATE_TEST_SUITE_P(SizesLanguages, DrivingHintsDrawing, ::testing::ValuesIn(WIDE_SHOTS),
                         ShotTestName{"driving_hints"});

}  // namespace
}  // namespace tt
