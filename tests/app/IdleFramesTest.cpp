// A windowed screen that stands still is drawn once; whatever changes it (a screen opened, an
// event, a new size, the world moving) is drawn at once; a hidden window is never drawn.
#include <gtest/gtest.h>

#include "app/IdleFrames.h"
#include "content/screens/MenuScreens.h"

namespace tt {
namespace {

TEST(IdleFrames, AStillScreenIsDrawnOnceAndEveryChangeAtOnce) {
    MenuScreens s;
    s.menu.canvas_main->SetActive(true);
    bool moving = false, hidden = false;
    Size size{1280, 720};
    IdleFrames idle({.worldMoves = [&] { return moving; },
                     .hidden = [&] { return hidden; },
                     .size = [&] { return size; },
                     .buildUi = [&](Size z) { return s.ui.BuildDrawData(z.width, z.height); }});
    EXPECT_TRUE(idle.NeedsDrawing()) << "the first picture";
    EXPECT_FALSE(idle.NeedsDrawing()) << "nothing changed";
    EXPECT_FALSE(idle.NeedsDrawing());

    s.menu.OnClickMainExit();
    EXPECT_TRUE(idle.NeedsDrawing()) << "the quit question opened";
    EXPECT_FALSE(idle.NeedsDrawing());
    idle.NoteEvent();
    EXPECT_TRUE(idle.NeedsDrawing()) << "an event is answered at once";
    EXPECT_FALSE(idle.NeedsDrawing());
    size = {800, 600};
    EXPECT_TRUE(idle.NeedsDrawing()) << "a new size";
    EXPECT_FALSE(idle.NeedsDrawing());

    moving = true;
    EXPECT_TRUE(idle.NeedsDrawing());
    EXPECT_TRUE(idle.NeedsDrawing()) << "a moving world: every frame";
    moving = false;
    EXPECT_TRUE(idle.NeedsDrawing()) << "the first still frame after it";
    EXPECT_FALSE(idle.NeedsDrawing());

    hidden = true;
    idle.NoteEvent();
    s.menu.OnClickExitNo();
    EXPECT_FALSE(idle.NeedsDrawing()) << "hidden: nobody sees it";
    hidden = false;
    EXPECT_TRUE(idle.NeedsDrawing()) << "shown again";
    EXPECT_FALSE(idle.NeedsDrawing());
}

}  // namespace
}  // namespace tt
