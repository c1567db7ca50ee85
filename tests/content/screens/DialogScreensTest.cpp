// The announcement window and the help offer as the content builds them: their widgets reach
// the menu, their buttons reach its handlers through the UI system, the announcement keeps the
// screen beneath from being pressed, and everything fits a 16:9 screen and a 20:9 phone. Drawn
// offscreen in both languages; with TT_SCREENSHOTS set to a folder the frames are written there.
#include <gtest/gtest.h>

#include <string>

#include "content/screens/MenuScreens.h"
#include "content/screens/ScreenShots.h"
#include "game/data/Constants.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tt {
namespace {

using M = Constants::Menu;

// Exercises the announcement window and the help offer by tapping their buttons, by asking the UI
// which widget lies at a point, by comparing layout rectangles and by comparing drawn pixels.
// Every case builds its own MenuScreens, so no open window or menu state carries over to the next.
// The drawing test measures each window against one blank frame read before any of them opens.
TEST(DialogScreens, TheirButtonsReachTheMenusHandlers) {
    MenuScreens s;
    ManagerMenu& m = s.menu;
    m.canvas_game->SetActive(true);
    m.SetStateAchievement(Constants::Achievements::INDEX_RACER, true);
    ASSERT_EQ(m.state(), M::ACHIEVEMENT);
    s.Tap("button_achievement_ok");
    EXPECT_EQ(m.state(), M::GAME) << "no level has been finished: back to driving";
    EXPECT_FALSE(m.canvas_achievement->activeSelf());

    m.OnClickGameHelp();
    ASSERT_TRUE(m.canvas_help->activeSelf());
    s.Tap("button_help_yes");
    EXPECT_EQ(m.state(), M::HELP) << "no rewarded video is loaded: the offer stays";
    EXPECT_TRUE(m.canvas_help->activeSelf());
    // Yes has left the offer open, so the same window can take the tap on No.
    s.Tap("button_help_no");
    EXPECT_EQ(m.state(), M::GAME);
    EXPECT_FALSE(m.canvas_help->activeSelf());
    EXPECT_TRUE(m.canvas_game->activeSelf());
}

TEST(DialogScreens, TheAnnouncementKeepsTheScreenBeneathFromBeingPressed) {
    for (bool background : {true, false}) {
        MenuScreens s;
        ManagerMenu& m = s.menu;
        m.canvas_game->SetActive(true);  // its throttle lies outside the window
        // The point is taken and tested while the throttle can still be reached. Without that,
        // finding no widget there later would prove nothing about the window.
        const Vec2 c = s.PixelRect("button_game_throttle").center();
        ASSERT_EQ(s.ui.WidgetAt(c.x, c.y), m.button_game_throttle.Get());
        m.SetStateAchievement(0, background);
        EXPECT_EQ(m.image_achievement_background->gameObject().activeSelf(), background);
        EXPECT_EQ(s.ui.WidgetAt(c.x, c.y), nullptr) << "background " << background;
        s.ui.PointerDown(1, c.x, c.y);
        // A press that reached the throttle would release the handbrake and set this to 0, so 1
        // shows that the handler never ran.
        EXPECT_EQ(m.input_stop, 1.0f) << "the throttle was not pressed";
        s.ui.PointerUp(1, c.x, c.y);
        EXPECT_EQ(m.state(), M::ACHIEVEMENT);
    }
}

TEST(DialogScreens, WindowsAndTheirWidgetsFitTheScreen) {
    for (Size size : LAYOUT_SHAPES) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        MenuScreens s(size);
        const UiRect screen{0, 0, float(size.width), float(size.height)};
        struct Window {
            const char* name;
            std::vector<const char*> widgets;
        };
        for (const Window& w :
             {Window{"image_achievement_window",
                     {"text_title_achievement", "image_achievement_medal",
                      "text_report_achievement_title", "text_report_achievement_description",
                      "button_achievement_ok"}},
              Window{"image_help_window",
                     {"image_help_truck", "text_title_help", "text_report_help_a",
                      "text_report_help_b", "button_help_yes", "button_help_no"}}}) {
            // Neither window is opened here: the rectangles come from the layout alone. Widgets
            // are compared with their window and the window with the screen, so passing both puts
            // every listed widget on the screen too.
            const UiRect window = s.PixelRect(w.name);
            EXPECT_TRUE(Inside(window, screen)) << w.name;
            for (const char* widget : w.widgets)
                EXPECT_TRUE(Inside(s.PixelRect(widget), window)) << widget;
        }
        // The medal has been checked against the window above, so a number inside the medal is
        // inside the window as well.
        EXPECT_TRUE(Inside(s.PixelRect("text_report_achievement_number"),
                           s.PixelRect("image_achievement_medal")));
    }
}

class DialogScreensDrawing : public ::testing::TestWithParam<Shot> {};

// Each window drawn alone over a black screen: its face, its texts and its buttons show.
TEST_P(DialogScreensDrawing, WindowsDrawTheirTextsAndButtons) {
    const Shot shot = GetParam();
    auto window = OpenWindow(shot.size);
    ASSERT_NE(window, nullptr);
    MenuScreens s(shot.size, window.get());
    ASSERT_TRUE(s.renderer.ok()) << s.renderer.error();
    ManagerMenu& m = s.menu;
    // SetLanguage applies the stored preference to the texts, so the preference has to be set
    // first.
    s.prefs.language = shot.language;
    m.SetLanguage();
    s.ui.InitGraphics();
    ASSERT_TRUE(s.ui.graphicsReady());
    const Size size = s.renderer.screenSize();

    auto draw = [&] { return DrawAndRead(s.renderer); };
    // Every later comparison uses this frame. It has to be read once the UI can draw but before a
    // window opens, or that window would be part of the baseline and not count as a change.
    const Pixels blank = draw();
    auto changed = [&](const Pixels& with, Vec2 at) { return Changed(with, blank, size, at); };
    auto save = [&](const Pixels& pixels, const char* screen) { Save(pixels, size, shot, screen); };

    m.SetStateAchievement(Constants::Achievements::INDEX_KING, true);
    const Pixels announcement = draw();
    save(announcement, "announcement");
    for (const char* name : {"button_achievement_ok", "image_achievement_medal"})
        EXPECT_TRUE(changed(announcement, s.PixelRect(name).center())) << name;
    // This pixel by the top-left corner lies outside the window, so only the backdrop can change
    // it. The same pixel has to stay blank below, where the announcement opens without a backdrop.
    EXPECT_TRUE(changed(announcement, {2, 2})) << "the backdrop covers the road";
    // The canvas is switched off directly, without going through Ok, so that nothing of this
    // announcement remains in the next frame.
    m.canvas_achievement->SetActive(false);
    m.SetStateAchievement(Constants::Achievements::INDEX_STUNT, false);
    const Pixels queued = draw();
    save(queued, "announcement-queued");
    EXPECT_FALSE(changed(queued, {2, 2})) << "no backdrop over an outcome screen";
    m.canvas_achievement->SetActive(false);

    m.OnClickGameHelp();
    const Pixels help = draw();
    save(help, "help");
    for (const char* name : {"button_help_yes", "button_help_no", "image_help_truck"})
        EXPECT_TRUE(changed(help, s.PixelRect(name).center())) << name;
    // The UI's graphics are released while the renderer and the window still exist. Both are
    // destroyed only when the test returns, the window last because it was declared first.
    s.ui.ShutdownGraphics();
}

INSTANTIATE_TEST_SUITE_P(SizesLanguages, DialogScreensDrawing, ::testing::ValuesIn(WIDE_SHOTS),
                         ShotTestName{"dialogs"});

}  // namespace
}  // namespace tt
