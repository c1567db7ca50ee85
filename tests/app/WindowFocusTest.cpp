// Losing the window's focus while driving opens the pause menu, as its button does; anywhere
// else, and for any other window event, nothing changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/WindowFocus.h"
#include "content/screens/MenuScreens.h"
#include "game/data/Constants.h"

namespace tt {
namespace {

using M = Constants::Menu;

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(WindowFocus, LosingFocusWhileDrivingOpensThePauseMenu) {
    MenuScreens s;
    ManagerMenu& m = s.menu;
    m.canvas_game->SetActive(true);
    m.OnClickGameMenu();
    m.OnClickMenuResume();  // driving
    ASSERT_EQ(m.state(), M::GAME);

    EXPECT_FALSE(PauseOnFocusLoss(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), m));
    EXPECT_FALSE(PauseOnFocusLoss(WindowEvent(SDL_WINDOWEVENT_RESIZED), m));
    EXPECT_EQ(m.state(), M::GAME);

    EXPECT_TRUE(PauseOnFocusLoss(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), m));
    EXPECT_EQ(m.state(), M::MENU);
    EXPECT_TRUE(m.canvas_menu->activeSelf());
    EXPECT_FALSE(m.canvas_game->activeSelf());

    // Already paused, or in the menus: focus comes and goes without a change.
    EXPECT_FALSE(PauseOnFocusLoss(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), m));
    EXPECT_EQ(m.state(), M::MENU);
    m.OnClickMenuQuit();
    m.OnClickQuitYes();
    ASSERT_EQ(m.state(), M::MAP);
    EXPECT_FALSE(PauseOnFocusLoss(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), m));
    EXPECT_EQ(m.state(), M::MAP);
}

}  // namespace
}  // namespace tt
