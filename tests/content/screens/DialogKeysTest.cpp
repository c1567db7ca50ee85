// Return, the keypad's Enter and a pad's A press the default button of the screen on top:
// one press, one button, never one covered by another window.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "content/screens/MenuScreens.h"
#include "game/data/Constants.h"
#include "platform/input/Input.h"

namespace tt {
namespace {

using M = Constants::Menu;

struct Keys : MenuScreens {
    Input& input = scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
    Keys() {
        Frame();  // first frames: the main menu, every setting read
        menu.canvas_main->SetActive(false);
    }
    void Frame() { scene.Frame(Time::FIXED_DELTA_TIME); }
};

// How each device's press reaches the input service here: keys as keys, the pad's A through
// its named button.
struct Press {
    const char* what;
    void (*down)(Input&, bool);
};
const Press PRESSES[] = {
    {"Return", [](Input& i, bool held) { i.InjectKey(SDLK_RETURN, held); }},
    {"keypad Enter", [](Input& i, bool held) { i.InjectKey(SDLK_KP_ENTER, held); }},
    {"pad A", [](Input& i, bool held) { i.InjectButton(InputNames::SUBMIT, held); }},
};

void Tap(Keys& k, const Press& p) {
    p.down(k.input, true);
    k.Frame();
    p.down(k.input, false);
    k.Frame();
}

TEST(DialogKeys, PressTheDefaultButtonOfTheOpenDialog) {
    for (const Press& p : PRESSES) {
        Keys k;
        k.menu.OnClickMainExit();
        Tap(k, p);
        EXPECT_TRUE(k.scene.quitRequested()) << p.what << ": Exit's Yes";

        Keys erase;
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
    k.menu.SetStateAchievement(Constants::Achievements::INDEX_RACER, true);
    ASSERT_EQ(k.menu.state(), M::ACHIEVEMENT);
    Tap(k, PRESSES[0]);
    EXPECT_FALSE(k.menu.canvas_achievement->activeSelf()) << "the announcement's Ok";
    EXPECT_FALSE(k.scene.quitRequested()) << "the exit dialog beneath was covered";
    Tap(k, PRESSES[0]);
    EXPECT_TRUE(k.scene.quitRequested());
}

}  // namespace
}  // namespace tt
