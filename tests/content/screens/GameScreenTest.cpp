// The driving screen as content builds it: the menu's fields, the layout of the controls in
// both steering modes, and the controls reaching the menu's handlers through the UI system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/DrivingScreen.h"
#include "game/data/Constants.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tt {
namespace {

// Builds the driving screen and checks it in two ways: by comparing widget rectangles with
// expected positions, and by sending pointer presses at widget centres through the UI system. Each
// DrivingScreen owns a menu, preferences, scene and UI system of its own, so tests share no state.
// A steering mode is chosen by writing prefs.input and then calling SetInput, which applies it.
// Pedal and steering presses are read back after UpdateInput, while gear and display buttons show
// their effect as soon as the pointer is released.
TEST(GameScreen, BuildSetsEveryWidgetTheMenuUses) {
    DrivingScreen d;
    ManagerMenu& m = d.menu;
    EXPECT_EQ(m.canvas_game.Get(), &d.canvas);
    ASSERT_TRUE(m.canvas_game_position);
    EXPECT_TRUE(m.text_display_distance && m.text_display_time && m.text_display_gear);
    EXPECT_TRUE(m.image_display_auto && m.image_display_light && m.image_display_mirror &&
                m.image_mirror);
    ASSERT_EQ(m.sprites_display_light.size(), 2u);
    ASSERT_EQ(m.sprites_display_mirror.size(), 2u);
    // The highest car index used here is G_CLASS, so a table indexed by car needs one entry more
    // than that value.
    ASSERT_EQ(m.sprites_display_auto.size(), std::size_t(Constants::Auto::G_CLASS + 1));
    for (const auto& s : m.sprites_display_auto) EXPECT_NE(s, nullptr);
    EXPECT_NE(m.sprites_display_light[0], m.sprites_display_light[1]);
    EXPECT_NE(m.sprites_display_mirror[0], m.sprites_display_mirror[1]);
    for (const Ref<Button>* b :
         {&m.button_game_throttle, &m.button_game_brake, &m.button_game_left, &m.button_game_right,
          &m.button_game_gear_up, &m.button_game_gear_down}) {
        ASSERT_TRUE(*b);
        // One listener each way: with none the control would be dead, and with two a single press
        // would run a second handler.
        EXPECT_EQ((*b)->onPointerDown.listenerCount(), 1) << (*b)->gameObject().name();
        EXPECT_EQ((*b)->onPointerUp.listenerCount(), 1) << (*b)->gameObject().name();
    }
    // The layout handles the menu caches on its first frame come from these objects.
    EXPECT_EQ(m.canvas_game_position->name(), "canvas_game_position");
    EXPECT_NE(m.canvas_game_position->GetComponent<RectTransform>(), nullptr);
    EXPECT_FALSE(m.image_mirror->gameObject().activeSelf());  // until the mirror is turned on
}

// Every mode and shape gets a new screen, because the mirror starts hidden and one click then
// turns it on. Reusing a screen would carry the mirror's state into the next case.
TEST(GameScreen, ControlsSitWhereTheSteeringModePutsThemWithoutOverlapping) {
    for (int mode : {Constants::Input::ACCELEROMETER, Constants::Input::TOUCH}) {
        for (Size size : LAYOUT_SHAPES) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " mode " +
                         std::to_string(mode));
            DrivingScreen d(size);
            ManagerMenu& m = d.menu;
            d.prefs.input = mode;
            // The preference was written as a plain field, so the menu must be told to apply it
            // before anything is measured.
            m.SetInput();
            m.OnClickGameMirror();  // the frame must not cover a control either
            const bool buttons = mode == Constants::Input::TOUCH;
            EXPECT_EQ(m.button_game_left->gameObject().activeInHierarchy(), buttons);
            EXPECT_EQ(m.button_game_right->gameObject().activeInHierarchy(), buttons);

            // Bottom-left corners from the screen's bottom-left (brake and gear buttons) and
            // bottom-right (the brake in button steering), in reference units.
            const float w = float(size.width), h = float(size.height);
            // The margins below are reference units, turned into pixels by s: with s at 1.5, a
            // margin of 30 would be 45 pixels. Pixel y grows downward, so a distance from the
            // bottom is subtracted from h.
            const float s = Canvas::ScaleFactor(w, h);
            const UiRect brake = d.PixelRect(m.button_game_brake);
            const UiRect up = d.PixelRect(m.button_game_gear_up);
            const UiRect down = d.PixelRect(m.button_game_gear_down);
            // Tilt steering leaves the bottom-left corner to the brake. Button steering moves it
            // towards the right edge, with its left side 249 units from that edge.
            EXPECT_FLOAT_EQ(brake.x, buttons ? w - 249 * s : 30 * s);
            EXPECT_FLOAT_EQ(brake.yMax(), h - 20 * s);
            // The two gear buttons move as a pair: their bottoms are 70 units apart in both modes,
            // 200 and 130 with steering buttons, 90 and 20 without. In tilt mode they also start
            // at 140 instead of 30, to stay right of the brake.
            EXPECT_FLOAT_EQ(up.x, (buttons ? 30 : 140) * s);
            EXPECT_FLOAT_EQ(up.yMax(), h - (buttons ? 200 : 90) * s);
            EXPECT_FLOAT_EQ(down.x, (buttons ? 30 : 140) * s);
            EXPECT_FLOAT_EQ(down.yMax(), h - (buttons ? 130 : 20) * s);

            // Collects the name and rectangle of whatever must keep apart, for the pairwise check
            // at the end.
            std::vector<std::pair<std::string, UiRect>> shown;
            for (const Ref<Button>* b :
                 {&m.button_game_throttle, &m.button_game_brake, &m.button_game_left,
                  &m.button_game_right, &m.button_game_gear_up, &m.button_game_gear_down}) {
                // A hidden button still has a rectangle, so in tilt mode the steering buttons are
                // skipped here; otherwise they could be reported as overlapping controls that
                // replace them.
                if (!(*b)->gameObject().activeInHierarchy()) continue;
                const UiRect r = d.PixelRect(*b);
                shown.emplace_back((*b)->gameObject().name(), r);
                // Nothing else takes the pointer over a control.
                EXPECT_EQ(d.ui.WidgetAt(r.center().x, r.center().y), b->Get())
                    << (*b)->gameObject().name();
            }
            for (const Ref<Image>* i :
                 {&m.image_display_light, &m.image_display_mirror, &m.image_mirror})
                shown.emplace_back((*i)->gameObject().name(), d.PixelRect(*i));
            // The pause button is looked up by its object name, and its rectangle is worked out
            // directly from the same w and h.
            const GameObject* pause = d.scene.Find("button_game_menu");
            ASSERT_NE(pause, nullptr);
            shown.emplace_back(pause->name(),
                               pause->GetComponent<RectTransform>()->PixelRect(w, h));
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const UiRect& r = shown[i].second;
                // This comparison has no slack, unlike Inside, which forgives half a pixel.
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= w && r.yMax() <= h)
                    << shown[i].first << " leaves the screen";
                // Starting at i + 1 compares each pair once and never a rectangle with itself.
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(Overlap(r, shown[j].second))
                        << shown[i].first << " overlaps " << shown[j].first;
            }
        }
    }
}

// Presses and releases at a widget's centre, as a finger would.
struct Finger {
    // Held by reference, so the screen must outlive the finger.
    DrivingScreen& d;
    // Identifies the pointer to the UI system. Fingers that are down together need different ids,
    // or the release of one could not be told from the other's.
    std::int64_t id;
    void Down(const Ref<Button>& b) {
        // The centre is looked up on each call, so the finger follows the button if the layout has
        // changed since the last one.
        const Vec2 c = d.PixelRect(b).center();
        d.ui.PointerDown(id, c.x, c.y);
    }
    void Up(const Ref<Button>& b) {
        const Vec2 c = d.PixelRect(b).center();
        d.ui.PointerUp(id, c.x, c.y);
    }
};

// The mirror shifts the display's content a few units; the strip behind it stays flush with
// the screen's top and sides.
TEST(GameScreen, TheDisplaysStripStaysFlushWhenTheMirrorIsOn) {
    for (Size size : {Size{1280, 720}, Size{2400, 1080}}) {
        DrivingScreen d(size);
        d.menu.OnClickGameMirror();
        GameObject* strip = d.scene.Find("image_display_strip");
        ASSERT_NE(strip, nullptr);
        const UiRect r = d.PixelRect(Ref<Image>(strip->GetComponent<Image>()));
        EXPECT_FLOAT_EQ(r.x, 0.0f) << size.width;
        EXPECT_FLOAT_EQ(r.y, 0.0f) << size.width;
        EXPECT_FLOAT_EQ(r.width, float(size.width)) << size.width;
        // Without this the flush strip would prove nothing: it would also be flush if the mirror
        // had moved no content at all.
        EXPECT_NE(d.menu.canvas_game_position->GetComponent<RectTransform>()->anchoredPosition,
                  Vec2(0.0f))
            << "the content itself moves, as the mirror asks";
    }
}

TEST(GameScreen, TwoFingersHoldTheThrottleWhileSteeringLeftIsPressedAndReleased) {
    DrivingScreen d;
    ManagerMenu& m = d.menu;
    d.prefs.input = Constants::Input::TOUCH;
    m.SetInput();
    Finger gas{d, 1}, steer{d, 2};

    gas.Down(m.button_game_throttle);
    EXPECT_EQ(m.input_stop, 0.0f);  // the handbrake is off with the first touch of the throttle
    steer.Down(m.button_game_left);
    // Steering builds up over frames while the throttle is simply held. Four updates reach -0.2,
    // which is 0.05 each if the steps are even; after the release one update brings it back to
    // -0.1 and the next to 0.
    for (int frame = 0; frame < 4; ++frame) m.UpdateInput(0.0f);
    EXPECT_EQ(m.input_throttle, 1.0f);
    EXPECT_NEAR(m.input_steer_x, -0.2f, 1e-6f);

    steer.Up(m.button_game_left);
    m.UpdateInput(0.0f);
    EXPECT_EQ(m.input_throttle, 1.0f);  // the other finger still holds it
    EXPECT_NEAR(m.input_steer_x, -0.1f, 1e-6f);
    m.UpdateInput(0.0f);
    // Compared exactly, because the return has to stop at zero and not leave a small remainder or
    // swing to the other side.
    EXPECT_EQ(m.input_steer_x, 0.0f);

    gas.Up(m.button_game_throttle);
    m.UpdateInput(0.0f);
    EXPECT_EQ(m.input_throttle, 0.0f);
}

// Covers the two kinds of control: a pedal is a held state that UpdateInput turns into a value,
// while a gear button sets its flag in the release itself, so no update is run between press and
// check.
TEST(GameScreen, PedalsHoldAndGearButtonsActOnRelease) {
    DrivingScreen d;
    ManagerMenu& m = d.menu;
    m.SetInput();
    Finger f{d, 7};
    f.Down(m.button_game_brake);
    m.UpdateInput(0.0f);
    EXPECT_EQ(m.input_brake, 1.0f);
    f.Up(m.button_game_brake);
    m.UpdateInput(0.0f);
    EXPECT_EQ(m.input_brake, 0.0f);

    f.Down(m.button_game_gear_up);
    // The press alone must not change gear; only the release below may set the flag.
    EXPECT_FALSE(m.input_gear_up);
    f.Up(m.button_game_gear_up);
    EXPECT_TRUE(m.input_gear_up);
    f.Down(m.button_game_gear_down);
    f.Up(m.button_game_gear_down);
    EXPECT_TRUE(m.input_gear_down);
}

TEST(GameScreen, DisplayButtonsClickTheLightMirrorAndPause) {
    DrivingScreen d;
    ManagerMenu& m = d.menu;
    // Takes any object with a RectTransform, since the pause button is reached through the scene.
    // The rectangle is read once, so press and release hit the same point even if the press
    // changes the layout.
    auto click = [&](const GameObject& object) {
        const UiRect r = object.GetComponent<RectTransform>()->PixelRect(float(d.size().width),
                                                                         float(d.size().height));
        d.ui.PointerDown(UiSystem::MOUSE_POINTER, r.center().x, r.center().y);
        d.ui.PointerUp(UiSystem::MOUSE_POINTER, r.center().x, r.center().y);
    };
    click(m.image_display_light->gameObject());
    // One click from the initial state selects the second of the two sprites.
    EXPECT_EQ(m.image_display_light->sprite, m.sprites_display_light[1]);
    click(m.image_display_mirror->gameObject());
    EXPECT_TRUE(m.image_mirror->gameObject().activeSelf());
    EXPECT_EQ(m.image_display_mirror->sprite, m.sprites_display_mirror[1]);

    GameObject* pause = d.scene.Find("button_game_menu");
    ASSERT_NE(pause, nullptr);
    // Pause comes last because it hides the driving canvas, which the light and mirror clicks need
    // to be showing.
    click(*pause);
    EXPECT_EQ(m.state(), Constants::Menu::MENU);
    EXPECT_FALSE(d.canvas.activeSelf());
}

}  // namespace
}  // namespace tt
