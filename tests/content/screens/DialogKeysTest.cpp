// Return, the keypad's Enter and a pad's A press the default button of the screen on top:
// one press, one button, never one covered by another window.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "content/screens/MenuScreens.h"
#include "game/data/Constants.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace tt {
namespace {

using M = Constants::Menu;

// The input service is a member, so it is in the scene before the constructor's body runs the
// first frame. It has no devices and pumps no events, so the presses it sees are the ones a test
// injects.
struct Keys : MenuScreens {
    Input& input = scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
    Keys() {
        Frame();  // first frames: the main menu, every setting read
        // The main menu is hidden so that its own default button is not on screen beside the
        // window a test opens. Tests that need it switch it on again.
        menu.canvas_main->SetActive(false);
    }
    void Frame() { scene.Frame(Time::FIXED_DELTA_TIME); }
};

// How each device's press reaches the input service here: keys as keys, the pad's A through
// its named button.
struct Press {
    const char* what;
    // Called with true for the press and false for the release. A plain function pointer is enough
    // because the lambdas below capture nothing.
    void (*down)(Input&, bool);
};
// Return stays first: the tests that try a single device take PRESSES[0].
const Press PRESSES[] = {
    {"Return", [](Input& i, bool held) { i.InjectKey(SDLK_RETURN, held); }},
    {"keypad Enter", [](Input& i, bool held) { i.InjectKey(SDLK_KP_ENTER, held); }},
    {"pad A", [](Input& i, bool held) { i.InjectButton(InputNames::SUBMIT, held); }},
};

// One frame runs with the key held and one after its release. The second leaves the key up, so a
// following Tap counts as a new press.
void Tap(Keys& k, const Press& p) {
    p.down(k.input, true);
    k.Frame();
    p.down(k.input, false);
    k.Frame();
}

TEST(DialogKeys, PressTheDefaultButtonOfTheOpenDialog) {
    for (const Press& p : PRESSES) {
        // Each device gets fresh screens, so a quit request or a state left by the one before
        // cannot satisfy these checks.
        Keys k;
        k.menu.OnClickMainExit();
        Tap(k, p);
        EXPECT_TRUE(k.scene.quitRequested()) << p.what << ": Exit's Yes";

        Keys erase;
        // A stored level gives New Game something to erase: the 3 must still be there after the
        // press.
        erase.prefs.SetLevel(3);
        erase.menu.OnClickMainNewGame();
        Tap(erase, p);
        EXPECT_EQ(erase.menu.state(), M::MAIN) << p.what;
        EXPECT_EQ(erase.prefs.level[0], 3) << p.what << ": New Game's default is No";

        Keys pause;
        pause.menu.canvas_game->SetActive(true);
        pause.menu.OnClickGameMenu();
        ASSERT_EQ(pause.menu.state(), M::MENU);
        Tap(pause, p);
        EXPECT_EQ(pause.menu.state(), M::GAME) << p.what << ": the pause menu's Resume";
    }
}

TEST(DialogKeys, OnePressClicksOnlyTheWindowOnTop) {
    Keys k;
    k.menu.OnClickMainExit();
    // The announcement opens while the exit dialog is still up, which stacks the two windows.
    k.menu.SetStateAchievement(Constants::Achievements::INDEX_RACER, true);
    ASSERT_EQ(k.menu.state(), M::ACHIEVEMENT);
    Tap(k, PRESSES[0]);
    EXPECT_FALSE(k.menu.canvas_achievement->activeSelf()) << "the announcement's Ok";
    EXPECT_FALSE(k.scene.quitRequested()) << "the exit dialog beneath was covered";
    // The second tap shows that the exit dialog was still waiting underneath and answers once it
    // is uncovered.
    Tap(k, PRESSES[0]);
    EXPECT_TRUE(k.scene.quitRequested());
}

// A keyboard player gets from the main menu to the level through Return alone, and takes the
// rescue of a stuck car the same way.
TEST(DialogKeys, ReturnPressesTheDefaultOfEveryScreenOnTheWayToALevelAndOfTheHelpOffer) {
    // Each case opens a screen on fresh menus and names the button that a single Return must
    // click.
    struct Case {
        const char* screen;
        void (*open)(Keys&);
        const char* button;
    };
    const Case cases[] = {
        {"main menu, a first start",
         [](Keys& k) {
             k.prefs.start = Constants::Start::TRUE;
             k.menu.SetStart();
             k.menu.canvas_main->SetActive(true);
         },
         "button_main_start"},
        {"main menu, later",
         [](Keys& k) {
             // With the start already stored, the default moves from the Start button to Continue.
             k.prefs.SetStart();
             k.menu.SetStart();
             k.menu.canvas_main->SetActive(true);
         },
         "button_main_continue"},
        {"route map", [](Keys& k) { k.menu.OnClickMainStart(); }, "button_map_drive"},
        {"achievements",
         [](Keys& k) {
             k.menu.OnClickMainStart();
             k.menu.OnClickMapAchievements();
         },
         "button_achievements_close"},
        {"help offer",
         [](Keys& k) {
             k.menu.canvas_game->SetActive(true);
             k.menu.OnClickGameHelp();
         },
         "button_help_yes"},
    };
    for (const Case& c : cases) {
        Keys k;
        c.open(k);
        // The opened screen gets a frame of its own before the key goes down.
        k.Frame();
        auto* button = k.scene.Find(c.button)->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << c.button;
        int clicks = 0;
        // Counting clicks, rather than checking where they lead, lets one loop serve every screen.
        // It also catches a press that clicks twice, once on key down and again on release.
        button->onClick.AddListener([&] { ++clicks; });
        Tap(k, PRESSES[0]);
        EXPECT_EQ(clicks, 1) << c.screen;
    }
}

TEST(SliderKeys, ArrowsStepTheFocusedSliderAndStoreItAsAReleaseDoes) {
    Keys k;
    k.menu.OnClickMainStart();
    k.menu.OnClickMapDrive();
    ASSERT_EQ(k.menu.state(), M::TIME);
    k.Frame();
    Slider& time = *k.menu.slider_time;
    const float before = time.value();
    k.input.InjectKey(SDLK_RIGHT, true);
    k.Frame();
    k.input.InjectKey(SDLK_RIGHT, false);
    k.Frame();
    // One arrow press moves the time by 1/48, about 0.021, where the sound slider below moves by
    // 0.05.
    EXPECT_NEAR(time.value(), before + 1.0f / 48, 1e-5f);
    EXPECT_NEAR(k.prefs.time, time.value(), 1e-5f) << "stored as on a release";
    EXPECT_TRUE(time.focused);

    // Settings: Down moves the focus from the music to the sound slider.
    Keys s;
    s.menu.canvas_main->SetActive(true);
    s.menu.OnClickMainSettings();
    s.Frame();
    const float music = s.menu.slider_settings_music->value();
    const float sound = s.menu.slider_settings_sound->value();
    s.input.InjectKey(SDLK_DOWN, true);
    s.Frame();
    // Down is let go and Left pressed before the same frame, so the focus must already have moved
    // during the frame that saw Down held.
    s.input.InjectKey(SDLK_DOWN, false);
    s.input.InjectKey(SDLK_LEFT, true);
    s.Frame();
    s.input.InjectKey(SDLK_LEFT, false);
    s.Frame();
    EXPECT_FLOAT_EQ(s.menu.slider_settings_music->value(), music);
    // The step stops at zero: a sound of 0.03 would end at 0, not at -0.02.
    EXPECT_NEAR(s.menu.slider_settings_sound->value(), std::max(0.0f, sound - 0.05f), 1e-5f);
    EXPECT_NEAR(s.prefs.sound, s.menu.slider_settings_sound->value(), 1e-5f);
    EXPECT_TRUE(s.menu.slider_settings_sound->focused);
    EXPECT_FALSE(s.menu.slider_settings_music->focused);
}

}  // namespace
}  // namespace tt
