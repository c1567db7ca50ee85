// Faults the monkey found, each pinned down in the real scene: the world keeps running for one
// physics step after the driving screen is left (the pause takes hold at that step), and what
// the car does in that step must not open screens meant to open over driving.
#include <gtest/gtest.h>

#include "Monkey.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "game/world/GameLevel.h"

namespace tt {
namespace {

using M = Constants::Menu;

class MonkeyFindings : public ::testing::Test {
  protected:
    MonkeyFindings()
        : game(false, false), menu(*game.refs.manager_menu), prefs(*game.refs.manager_prefs) {
        game.scene.Frame(0.0f);
        menu.canvas_main->SetActive(false);
        menu.OnClickTimeOk();  // level 0, as the time screen's Ok starts it
        game.scene.Frame(0.02f);
    }
    bool Shown(const Ref<GameObject>& screen) const {
        return screen && screen->activeInHierarchy();
    }
    GameObject& car() { return *game.refs.game_level->unit_auto; }

    MonkeyGame game;
    ManagerMenu& menu;
    ManagerPrefs& prefs;
};

TEST_F(MonkeyFindings, AnAchievementOfTheLastStepAfterPausingWaitsForTheFinish) {
    menu.OnClickGameMenu();
    // The car reaches the speed in the step that applies the pause.
    prefs.SetAchievement(Constants::Achievements::INDEX_TRAINEE,
                         Constants::Achievements::VALUE[Constants::Achievements::INDEX_TRAINEE],
                         false);
    game.scene.Frame(0.02f);
    EXPECT_EQ(menu.state(), M::MENU);
    EXPECT_TRUE(Shown(menu.canvas_menu));
    EXPECT_FALSE(Shown(menu.canvas_achievement));
    ASSERT_EQ(menu.poolAchievements().size(), 1u);
    EXPECT_EQ(menu.poolAchievements().front(), Constants::Achievements::INDEX_TRAINEE);

    menu.OnClickMenuResume();
    EXPECT_EQ(menu.state(), M::GAME);
    EXPECT_TRUE(Shown(menu.canvas_game));
    EXPECT_FALSE(Shown(menu.canvas_menu));

    // While driving it is announced at once, as before.
    prefs.SetAchievement(Constants::Achievements::INDEX_SCORCHER,
                         Constants::Achievements::VALUE[Constants::Achievements::INDEX_SCORCHER],
                         false);
    EXPECT_EQ(menu.state(), M::ACHIEVEMENT);
}

TEST_F(MonkeyFindings, AFinishCrossedInTheLastStepAfterPausingOpensOnceDrivingResumes) {
    menu.OnClickGameMenu();
    Vec3 p = car().transform().position();
    p.z = static_cast<float>(Constants::Level::DISTANCE[0]) + 5.0f;  // past the finish line
    car().transform().SetPosition(p);
    game.scene.Frame(0.02f);
    EXPECT_EQ(menu.state(), M::MENU);
    EXPECT_FALSE(game.refs.game_level->is_finish);
    EXPECT_FALSE(Shown(menu.canvas_checkpoint));

    menu.OnClickMenuResume();
    game.scene.Frame(0.02f);
    EXPECT_TRUE(game.refs.game_level->is_finish);
    EXPECT_EQ(menu.state(), M::CHECKPOINT);
    EXPECT_TRUE(Shown(menu.canvas_game));
    EXPECT_FALSE(Shown(menu.canvas_menu));
}

TEST_F(MonkeyFindings, AHelpOfferDueInTheLastStepAfterPausingComesOnceDrivingResumes) {
    UnitAuto& unit = *car().GetComponent<UnitAuto>();
    auto roll = [&] {  // on its roof, in trouble
        Vec3 e = car().transform().eulerAngles();
        e.z = 180.0f;
        car().transform().SetEulerAngles(e);
    };
    for (int i = 0; i < 200 && unit.timeHelp() < 60; ++i) {
        roll();
        game.scene.Frame(0.02f);
    }
    ASSERT_EQ(unit.timeHelp(), 60);  // the next step in trouble makes the offer
    ASSERT_EQ(menu.state(), M::GAME);

    menu.OnClickGameMenu();
    roll();
    game.scene.Frame(0.02f);
    EXPECT_EQ(menu.state(), M::MENU);
    EXPECT_FALSE(Shown(menu.canvas_help));

    menu.OnClickMenuResume();
    roll();
    game.scene.Frame(0.02f);
    EXPECT_EQ(menu.state(), M::HELP);
    EXPECT_TRUE(Shown(menu.canvas_help));
    EXPECT_FALSE(Shown(menu.canvas_menu));
}

}  // namespace
}  // namespace tt
