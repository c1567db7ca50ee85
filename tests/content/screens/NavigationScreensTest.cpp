// The main menu, its dialogs, the pause menu and the outcome screens as the content builds
// them: taps reach the menu's handlers through the UI system, the windows fit a 16:9, a 20:9
// and a 4:3 screen, and they draw in both languages (with TT_SCREENSHOTS set to a folder the
// frames are written there).
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/screens/MenuScreens.h"
#include "content/screens/ScreenShots.h"
#include "game/data/Constants.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tt {
namespace {

using M = Constants::Menu;

// Taps go through the UI system as pointer down and up at a button's centre, and the menu's state
// is read after each one. The steps form a chain: every tap starts from the screen the one before
// it left open, so a step can't be moved or dropped without checking its neighbours.
TEST(NavigationScreens, TapsWalkTheMainMenuAndThePauseMenu) {
    MenuScreens s;
    ManagerMenu& m = s.menu;
    // The fixture leaves every canvas hidden, so the main menu has to be shown before the first
    // tap.
    m.canvas_main->SetActive(true);
    m.InitMenu();
    struct Step {
        const char* tap;
        int state;
    };
    // Each dialog is closed again before the next is opened, because the next button sits on the
    // main menu. The last step leaves the menu in MAP.
    for (const Step& step :
         {Step{"button_main_settings", M::SETTINGS}, Step{"button_settings_close", M::MAIN},
          Step{"button_main_credits", M::CREDITS}, Step{"button_credits_close", M::MAIN},
          Step{"button_main_exit", M::EXIT}, Step{"button_exit_no", M::MAIN},
          Step{"button_main_start", M::MAP}}) {
        s.Tap(step.tap);
        EXPECT_EQ(m.state(), step.state) << step.tap;
    }
    // Leaves the map that the Start step opened, so the second round of main menu taps has its
    // buttons back.
    m.OnClickMapClose();
    // The stored flag is set first and the menu is refreshed from it afterwards; the steps below
    // need the New Game and Continue buttons.
    s.prefs.SetStart();
    m.SetStart();  // something achieved: New Game and Continue
    for (const Step& step :
         {Step{"button_main_new_game", M::NEW_GAME}, Step{"button_new_game_no", M::MAIN},
          Step{"button_main_continue", M::MAP}}) {
        s.Tap(step.tap);
        EXPECT_EQ(m.state(), step.state) << step.tap;
    }

    // No game is run here. The canvases are swapped by hand, which gives the first tap below the
    // in-game menu button.
    m.canvas_map->SetActive(false);
    m.canvas_game->SetActive(true);
    // Answering no to Restart or Quit leads back to MENU, so the next pause menu button can be
    // tapped at once. Resume leads to GAME, so the menu is opened a second time before Quit is
    // answered with yes.
    for (const Step& step :
         {Step{"button_game_menu", M::MENU}, Step{"button_menu_restart", M::RESTART},
          Step{"button_restart_no", M::MENU}, Step{"button_menu_quit", M::QUIT},
          Step{"button_quit_no", M::MENU}, Step{"button_menu_resume", M::GAME},
          Step{"button_game_menu", M::MENU}, Step{"button_menu_quit", M::QUIT},
          Step{"button_quit_yes", M::MAP}}) {
        s.Tap(step.tap);
        EXPECT_EQ(m.state(), step.state) << step.tap;
    }

    // The outcome screens are entered by calling their state setters, as no drive takes place to
    // end in one. Defeat and checkpoint lead to the map, congratulations to the main menu.
    m.SetStateDefeat();
    s.Tap("button_defeat_map");
    EXPECT_EQ(m.state(), M::MAP);
    m.SetStateCheckpoint(true);
    s.Tap("button_checkpoint_map");
    EXPECT_EQ(m.state(), M::MAP);
    m.SetStateCongratulations();
    s.Tap("button_congratulations_ok");
    EXPECT_EQ(m.state(), M::MAIN);
}

TEST(NavigationScreens, WindowsAndButtonsFitTheScreenWithoutOverlapping) {
    struct Group {
        const char* window;                // nullptr: the screen itself
        // Order matters in a group with a flag: the flag is compared with the last entry, which
        // must therefore be the button.
        std::vector<const char*> widgets;  // none overlaps another
        const char* flag = nullptr;        // inside the window, clear of the buttons
    };
    // The settings window lists its title and close button alone; its sliders and mode buttons are
    // checked in the settings screens' own test.
    const Group groups[] = {
        {nullptr,
         {"image_title", "button_main_continue", "button_main_new_game", "button_main_settings",
          "button_main_credits", "button_main_exit", "button_main_language", "button_main_more",
          "button_main_rate", "button_main_vk", "toggle_main_consent", "text_toggle_consent",
          "text_consent"}},
        {"image_feedback_window",
         {"text_title_feedback", "text_report_feedback", "button_feedback_later",
          "button_feedback_now"}},
        {"image_exit_window",
         {"text_title_exit", "text_report_exit", "button_exit_yes", "button_exit_no"}},
        {"image_new_game_window",
         {"text_title_new_game", "text_report_new_game", "button_new_game_yes",
          "button_new_game_no"}},
        {"image_credits_window",
         {"text_title_credits", "text_report_credits", "button_credits_close"}},
        {"image_settings_window", {"text_title_settings", "button_settings_close"}},
        {"image_menu_window",
         {"text_title_menu", "button_menu_resume", "button_menu_restart", "button_menu_quit"}},
        {"image_quit_window",
         {"text_title_quit", "text_report_quit", "button_quit_yes", "button_quit_no"}},
        {"image_restart_window",
         {"text_title_restart", "text_report_restart", "button_restart_yes", "button_restart_no"}},
        {"image_defeat_window",
         {"text_title_defeat", "text_report_defeat", "button_defeat_map", "button_defeat_restart"}},
        {"image_checkpoint_window",
         {"text_title_checkpoint", "text_report_checkpoint", "button_checkpoint_map"},
         "image_checkpoint_flag"},
        {"image_congratulations_window",
         {"text_title_congratulations", "text_report_congratulations", "button_congratulations_ok"},
         "image_congratulations_flag"},
    };
    for (Size size : LAYOUT_SHAPES) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The layout depends on the screen size given at construction, so each shape gets a fresh
        // fixture. Nothing is shown first: the rectangles are read from the objects'
        // RectTransforms while the screens are hidden.
        MenuScreens s(size);
        const UiRect screen{0, 0, float(size.width), float(size.height)};
        for (const Group& g : groups) {
            const UiRect window = g.window ? s.PixelRect(g.window) : screen;
            EXPECT_TRUE(Inside(window, screen)) << (g.window ? g.window : "main");
            for (std::size_t i = 0; i < g.widgets.size(); ++i) {
                EXPECT_TRUE(Inside(s.PixelRect(g.widgets[i]), window)) << g.widgets[i];
                // Starting at i + 1 compares each pair once and never a widget with itself, which
                // would count as an overlap. The main menu's 13 widgets give 78 pairs. Widgets
                // that merely touch pass, since Overlap compares strictly.
                for (std::size_t j = i + 1; j < g.widgets.size(); ++j)
                    EXPECT_FALSE(Overlap(s.PixelRect(g.widgets[i]), s.PixelRect(g.widgets[j])))
                        << g.widgets[i] << " and " << g.widgets[j];
            }
            if (g.flag) {
                EXPECT_TRUE(Inside(s.PixelRect(g.flag), window)) << g.flag;
                EXPECT_FALSE(Overlap(s.PixelRect(g.flag), s.PixelRect(g.widgets.back()))) << g.flag;
            }
        }
    }
}

// The main menu's picture keeps its 16:9 shape on every window: it covers the screen, centred,
// and what does not fit is cut at the edges.
TEST(NavigationScreens, TheMainMenuPictureCoversTheScreenWithoutStretching) {
    for (Size size : LAYOUT_SHAPES) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        MenuScreens s(size);
        // With the other children switched off, the vertices measured below belong to the picture
        // alone.
        for (Transform* child : s.menu.canvas_main->transform().children())
            if (child->gameObject().name() != "image_main_background")
                child->gameObject().SetActive(false);
        s.menu.canvas_main->SetActive(true);
        const ImDrawData* d = s.ui.BuildDrawData(size.width, size.height);
        // Start values far outside any screen, so the first vertex replaces them. If nothing is
        // drawn they remain, and the shape check fails: -2e9 / -2e9 is 1, not 1.78.
        ImVec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (int l = 0; l < d->CmdListsCount; ++l)
            for (const ImDrawVert& v : d->CmdLists[l]->VtxBuffer) {
                lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
                hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
            }
        const float w = hi.x - lo.x, h = hi.y - lo.y;
        // On 640x480 a covering picture is 480 * 16 / 9 = 853.3 wide and runs from x = -106.7 to
        // 746.7. On 2400x1080 it is 1350 high and runs from y = -135 to 1215.
        EXPECT_NEAR(w / h, 16.0f / 9.0f, 0.02f);
        EXPECT_LE(lo.x, 0.5f);
        EXPECT_LE(lo.y, 0.5f);
        EXPECT_GE(hi.x, float(size.width) - 0.5f);
        EXPECT_GE(hi.y, float(size.height) - 0.5f);
        // For a centred picture the two edges add up to the screen's side: -106.7 + 746.7 = 640.
        // The slack is one percent of the side, 6.4 here, which lets the centre be 3.2 pixels off.
        EXPECT_NEAR(lo.x + hi.x, float(size.width), 0.01f * float(size.width)) << "centred";
        EXPECT_NEAR(lo.y + hi.y, float(size.height), 0.01f * float(size.height)) << "centred";
    }
}

class NavigationScreensDrawing : public ::testing::TestWithParam<Shot> {};

// Each screen drawn alone: its buttons show where they are laid out.
TEST_P(NavigationScreensDrawing, ScreensDrawTheirButtons) {
    const Shot shot = GetParam();
    auto window = OpenWindow(shot.size);
    // Stops here because ScreenScene takes a null window as a request for a headless scene and
    // would carry on without one.
    ASSERT_NE(window, nullptr);
    // The renderer works on the window, so the window is declared first and destroyed after the
    // fixture.
    MenuScreens s(shot.size, window.get());
    ASSERT_TRUE(s.renderer.ok()) << s.renderer.error();
    ManagerMenu& m = s.menu;
    s.prefs.language = shot.language;
    m.SetLanguage();
    s.prefs.SetStart();
    m.SetStart();  // Continue and New Game
    s.ui.InitGraphics();
    ASSERT_TRUE(s.ui.graphicsReady());
    // Pixel positions are worked out from the renderer's own size, which follows the window, not
    // from the size asked for.
    const Size size = s.renderer.screenSize();

    // The frame with every screen hidden, against which the buttons' pixels are compared. It has
    // to be taken before any canvas is shown.
    const Pixels blank = DrawAndRead(s.renderer);
    struct Screen {
        const char* name;
        // A pointer to member, so that the table can name a canvas without a particular menu; it
        // is applied to m in the loop.
        Ref<GameObject> ManagerMenu::*canvas;
        std::vector<const char*> buttons;
        // True for the dialogs that are drawn with the main menu behind them.
        bool overMain;
    };
    const Screen screens[] = {
        {"main",
         &ManagerMenu::canvas_main,
         {"button_main_continue", "button_main_new_game", "button_main_exit"},
         false},
        {"exit", &ManagerMenu::canvas_exit, {"button_exit_yes", "button_exit_no"}, true},
        {"new-game", &ManagerMenu::canvas_new_game, {"button_new_game_yes"}, true},
        {"credits", &ManagerMenu::canvas_credits, {"button_credits_close"}, true},
        {"settings", &ManagerMenu::canvas_settings, {"button_settings_close"}, true},
        {"menu", &ManagerMenu::canvas_menu, {"button_menu_resume", "button_menu_quit"}, false},
        {"quit", &ManagerMenu::canvas_quit, {"button_quit_yes"}, false},
        {"restart", &ManagerMenu::canvas_restart, {"button_restart_no"}, false},
        {"defeat", &ManagerMenu::canvas_defeat, {"button_defeat_restart"}, false},
        {"checkpoint", &ManagerMenu::canvas_checkpoint, {"button_checkpoint_map"}, false},
        {"congratulations",
         &ManagerMenu::canvas_congratulations,
         {"button_congratulations_ok"},
         false},
    };
    m.text_report_auto->gameObject().SetActive(true);  // the checkpoint after an unlock
    for (const Screen& screen : screens) {
        // For the main screen itself this hides the canvas and the next line shows it again. Each
        // screen's canvas is hidden at the end of its pass, so it does not appear in the next
        // frame.
        m.canvas_main->SetActive(screen.overMain);
        (m.*screen.canvas)->SetActive(true);
        const Pixels pixels = DrawAndRead(s.renderer);
        Save(pixels, size, shot, screen.name);
        for (const char* button : screen.buttons)
            EXPECT_TRUE(Changed(pixels, blank, size, s.PixelRect(button).center())) << button;
        (m.*screen.canvas)->SetActive(false);
    }
    // Graphics are released while the renderer and the window still exist.
    s.ui.ShutdownGraphics();
}

// Russian is drawn at 16:9 only. The test names come from the file names, such as
// screens_1280x720_en, as gtest does not accept dashes in them.
INSTANTIATE_TEST_SUITE_P(SizesLanguages, NavigationScreensDrawing,
                         ::testing::Values(Shot{{1280, 720}, Constants::Language::ENG},
                                           Shot{{1280, 720}, Constants::Language::RUS},
                                           Shot{{2400, 1080}, Constants::Language::ENG}),
                         ShotTestName{"screens"});

}  // namespace
}  // namespace tt
