// The settings window and the pause menu's settings as the content builds them: a drag of a
// slider through the UI moves its icon and the release stores it, the selected mode's button
// takes no tap, everything fits a 16:9, a 20:9 and a 4:3 screen without overlapping, and the
// icons draw in both languages (with TT_SCREENSHOTS set to a folder the frames are written).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/MenuScreens.h"
#include "content/screens/ScreenShots.h"
#include "game/data/Constants.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace tt {
namespace {

// Tests the settings window and the pause menu's settings on a MenuScreens scene, where every
// screen starts hidden. Behaviour tests open the window through the menu's handlers and act on it
// with pointer events, then read both the widgets and the stored preferences. The layout test
// measures rectangles only, and the drawing test compares rendered frames before and after a
// change. Where a test changes a setting itself, it writes the preference first and then has the
// menu apply it, since the menu takes its state from there.
TEST(SettingsScreens, ADragMovesTheIconAndTheReleaseStores) {
    MenuScreens s;
    ManagerMenu& m = s.menu;
    m.InitMenu();
    m.OnClickMainSettings();
    const UiRect track = s.PixelRect("slider_settings_sound");
    const float y = track.center().y;
    s.ui.PointerDown(1, track.center().x, y);
    // The pointer leaves the track by 20 pixels, so the value has to be held at the lower limit
    // instead of going negative.
    s.ui.PointerMove(1, track.x - 20, y);  // past the left end: 0
    EXPECT_FLOAT_EQ(m.slider_settings_sound->value(), 0.0f);
    // The icon changes while the finger is still down, before anything is stored.
    EXPECT_EQ(m.image_setting_sound->sprite, m.sprites_setting_sound[1]);
    EXPECT_FLOAT_EQ(s.prefs.sound, 0.5f) << "stored only on release";
    // Released outside the track, so the value is stored only if the slider keeps hold of the
    // pointer that pressed it.
    s.ui.PointerUp(1, track.x - 20, y);
    EXPECT_FLOAT_EQ(s.prefs.sound, 0.0f);
}

TEST(SettingsScreens, TheSelectedModesButtonTakesNoTap) {
    MenuScreens s;
    ManagerMenu& m = s.menu;
    m.InitMenu();
    m.OnClickMainSettings();
    // The next tap means something only if tilt is already selected, so the test stops here if the
    // starting mode differs.
    ASSERT_EQ(s.prefs.input, Constants::Input::ACCELEROMETER);
    s.Tap("button_settings_input_a");
    EXPECT_EQ(s.prefs.input, Constants::Input::ACCELEROMETER);
    s.Tap("button_settings_input_b");
    EXPECT_EQ(s.prefs.input, Constants::Input::TOUCH);
    s.Tap("button_settings_input_b");
    EXPECT_EQ(s.prefs.input, Constants::Input::TOUCH) << "already selected";
    // None of the taps may have closed the window or reached a screen behind it.
    EXPECT_EQ(m.state(), Constants::Menu::SETTINGS);
}

// The selected mode reads as on: lit in its rim, never dimmed like a disabled button.
TEST(SettingsScreens, TheSelectedModeIsMarkedAndTheOtherIsNot) {
    MenuScreens s;
    ManagerMenu& m = s.menu;
    s.scene.Frame(Time::FIXED_DELTA_TIME);  // the first frame's set-up
    m.OnClickMainSettings();
    for (int mode : {Constants::Input::ACCELEROMETER, Constants::Input::TOUCH}) {
        // The order matters: the preference is stored, the menu applies it to the buttons, and a
        // frame runs before the colours are read.
        s.prefs.SetInput(mode);
        m.SetInput();
        s.scene.Frame(Time::FIXED_DELTA_TIME);
        const bool a = mode == Constants::Input::ACCELEROMETER;
        // Both markers are checked, so exactly one is on in each mode.
        EXPECT_EQ(s.Named("button_settings_input_a_selected").activeSelf(), a) << mode;
        EXPECT_EQ(s.Named("button_settings_input_b_selected").activeSelf(), !a) << mode;
        // The roles swap with the mode: in tilt mode button a is the selected one and b the other,
        // in touch mode the reverse.
        const Image& selected = *s.Named(a ? "button_settings_input_a" : "button_settings_input_b")
                                     .GetComponent<Image>();
        const Image& other = *s.Named(a ? "button_settings_input_b" : "button_settings_input_a")
                                  .GetComponent<Image>();
        EXPECT_FLOAT_EQ(selected.drawColor().a, 1.0f) << "not dimmed";
        // Only the blue channel is compared, so a change to the button tints must keep the
        // selected one bluer for this to hold.
        EXPECT_GT(selected.drawColor().b, other.drawColor().b) << "lighter than the other";
    }
}

TEST(SettingsScreens, TheirWidgetsFitTheWindowApart) {
    for (Size size : {Size{1280, 720}, Size{2400, 1080}, Size{640, 480}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        MenuScreens s(size);
        const UiRect screen{0, 0, float(size.width), float(size.height)};
        // Hides the platform's Window type inside this loop; here it is just a window's object
        // name and the widgets expected in it.
        struct Window {
            const char* name;
            std::vector<const char*> widgets;
        };
        // Neither window is opened: rectangles can be measured while the screens are hidden.
        for (const Window& w :
             {Window{"image_settings_window",
                     {"text_title_settings", "image_setting_music", "slider_settings_music",
                      "image_setting_sound", "slider_settings_sound", "button_settings_input_a",
                      "button_settings_input_b", "button_settings_close"}},
              Window{
                  "image_menu_window",
                  {"text_title_menu", "button_menu_resume", "button_menu_restart",
                   "button_menu_quit", "image_menu_music", "slider_menu_music", "image_menu_sound",
                   "slider_menu_sound", "button_menu_input_a", "button_menu_input_b"}}}) {
            const UiRect window = s.PixelRect(w.name);
            EXPECT_TRUE(Inside(window, screen)) << w.name;
            // The title spans the window's top; the controls lie below it and apart.
            for (std::size_t i = 0; i < w.widgets.size(); ++i) {
                EXPECT_TRUE(Inside(s.PixelRect(w.widgets[i]), window)) << w.widgets[i];
                // Compares each pair once, 28 for the eight settings widgets and 45 for the ten in
                // the pause menu.
                for (std::size_t j = i + 1; j < w.widgets.size(); ++j)
                    EXPECT_FALSE(Overlap(s.PixelRect(w.widgets[i]), s.PixelRect(w.widgets[j])))
                        << w.widgets[i] << " and " << w.widgets[j];
            }
        }
        // These icons lie inside their buttons, so they are checked here and kept out of the lists
        // above, where they would count as overlaps.
        EXPECT_TRUE(
            Inside(s.PixelRect("image_setting_touch"), s.PixelRect("button_settings_input_b")));
        EXPECT_TRUE(
            Inside(s.PixelRect("image_menu_accelerometer"), s.PixelRect("button_menu_input_a")));
    }
}

// Empty because the base class supplies the shot; the type exists to give the parameterised test
// its own suite name.
class SettingsScreensDrawing : public ::testing::TestWithParam<Shot> {};

// The settings window and the pause menu drawn alone: the icons show, and a silent volume or
// the other mode draws a different picture in the same place.
TEST_P(SettingsScreensDrawing, IconsDrawAndChangeWithTheSettings) {
    const Shot shot = GetParam();
    // Declared before the scene, so it is destroyed after the renderer that draws into it.
    auto window = OpenWindow(shot.size);
    ASSERT_NE(window, nullptr);
    MenuScreens s(shot.size, window.get());
    ASSERT_TRUE(s.renderer.ok()) << s.renderer.error();
    ManagerMenu& m = s.menu;
    s.prefs.language = shot.language;
    m.InitMenu();
    s.ui.InitGraphics();
    ASSERT_TRUE(s.ui.graphicsReady());
    // Taken from the renderer and not from the shot, because with a window the renderer uses the
    // window's size, and reading a pixel depends on the true row width.
    const Size size = s.renderer.screenSize();
    auto draw = [&] { return DrawAndRead(s.renderer); };
    auto save = [&](const Pixels& pixels, const char* screen) { Save(pixels, size, shot, screen); };

    for (bool pause : {false, true}) {
        if (pause)
            m.canvas_menu->SetActive(true);
        else
            m.canvas_settings->SetActive(true);
        const char* music = pause ? "image_menu_music" : "image_setting_music";
        const char* tilt = pause ? "image_menu_accelerometer" : "image_setting_accelerometer";
        // The reference frame, drawn with music on and tilt steering; the second pass relies on
        // the reset at the end of the loop for this.
        const Pixels audible = draw();
        save(audible, pause ? "pause-menu" : "settings");
        // Both settings change before one redraw, which is enough because each icon is compared
        // only within its own rectangle.
        s.prefs.SetMusic(0.0f);
        s.prefs.SetInput(Constants::Input::TOUCH);
        m.SetAudio();
        m.SetInput();
        const Pixels silent = draw();
        save(silent, pause ? "pause-menu-silent-buttons" : "settings-silent-buttons");
        int changedMusic = 0, changedTilt = 0;
        const UiRect a = s.PixelRect(music), b = s.PixelRect(tilt);
        // Samples a 9 by 9 grid from 0.1 to 0.9 of each icon's width and height, 81 points that
        // stay off its edges.
        for (float fx = 0.1f; fx < 1.0f; fx += 0.1f)
            for (float fy = 0.1f; fy < 1.0f; fy += 0.1f) {
                // Changed gives a bool, which adds 1 for a point that differs and 0 otherwise.
                changedMusic +=
                    Changed(silent, audible, size, {a.x + fx * a.width, a.y + fy * a.height});
                changedTilt +=
                    Changed(silent, audible, size, {b.x + fx * b.width, b.y + fy * b.height});
            }
        // At least 6 of the 81 points must differ, so a thin stroke is enough but a few stray
        // pixels are not.
        EXPECT_GT(changedMusic, 5) << "the note is struck through";
        EXPECT_GT(changedTilt, 5) << "the phone is no longer lit";
        // Puts the starting state back for the pause menu's pass. Otherwise its reference frame
        // would already be silent with touch steering, and both counts would be 0.
        s.prefs.SetMusic(0.5f);
        s.prefs.SetInput(Constants::Input::ACCELEROMETER);
        m.SetAudio();
        m.SetInput();
        // Both canvases are hidden so that the next pass draws the pause menu alone.
        m.canvas_settings->SetActive(false);
        m.canvas_menu->SetActive(false);
    }
    // The UI's graphics are released while the renderer and window still exist; those go when the
    // test returns.
    s.ui.ShutdownGraphics();
}

// Runs the drawing test once for each of the four wide shots, with names such as
// settings_1280x720_en.
INSTANTIATE_TEST_SUITE_P(SizesLanguages, SettingsScreensDrawing, ::testing::ValuesIn(WIDE_SHOTS),
                         ShotTestName{"settings"});

}  // namespace
}  // namespace tt
