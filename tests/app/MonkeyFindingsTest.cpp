// Faults the monkey found, each pinned down in the real scene: the world keeps running for one
// physics step after the driving screen is left (the pause takes hold at that step), and what
// the car does in that step must not open screens meant to open over driving.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Monkey.h"
#include "app/DriverCommands.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "game/world/GameLevel.h"
#include "platform/ads/AdNetwork.h"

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

// The autopilot kept on from one level to the next: a car it had found stuck on the level left
// must not count as stuck on the new one, which starts standing still.
TEST_F(MonkeyFindings, TheAutopilotForgetsACarStuckOnTheLevelItLeft) {
    driver::Driver drive(game.scene, game.refs);
    ASSERT_TRUE(drive.Execute({{"cmd", "autopilot"}, {"on", true}})["ok"]);
    // A finger on the brake holds the car while the autopilot gives it throttle, just short of
    // the wait before it asks for help.
    ASSERT_TRUE(drive.Execute({{"cmd", "press"}, {"widget", "button_game_brake"}})["ok"]);
    ASSERT_TRUE(drive.Execute({{"cmd", "wait"}, {"seconds", 7.5}})["ok"]);
    ASSERT_EQ(menu.state(), M::GAME);
    ASSERT_LT(game.refs.game_level->position(), 1.0f) << "the car stood";
    menu.OnClickGameMenu();
    menu.OnClickMenuQuit();
    menu.OnClickQuitYes();
    ASSERT_EQ(menu.state(), M::MAP);
    menu.OnClickMapDrive();
    menu.OnClickTimeOk();
    for (int i = 0; i < 3 * 50; ++i) {
        game.scene.Frame(0.02f);
        ASSERT_EQ(menu.state(), M::GAME) << "help asked " << i << " frames into the new level";
    }
}

// The autopilot took the help and then, the video still playing, declined it through the
// button's own handler under the advert: it keeps its hands off an advert until it may close.
TEST(MonkeyFindingsAdverts, TheAutopilotLetsAHelpVideoRunToItsEnd) {
    MonkeyGame game(true, false, true);
    game.scene.Frame(0.0f);
    ManagerMenu& menu = *game.refs.manager_menu;
    menu.canvas_main->SetActive(false);
    menu.OnClickTimeOk();
    const AdNetwork& ads = *game.scene.GetService<AdNetwork>();
    for (int i = 0; i < 500 && !ads.IsLoaded(AdType::REWARDED_VIDEO); ++i) {
        game.scene.Frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the loader's thread
    }
    ASSERT_TRUE(ads.IsLoaded(AdType::REWARDED_VIDEO));
    driver::Driver drive(game.scene, game.refs);
    ASSERT_TRUE(drive.Execute({{"cmd", "autopilot"}, {"on", true}})["ok"]);
    menu.OnClickGameHelp();
    for (int i = 0; i < 50 && !ads.showing(); ++i) game.scene.Frame(0.02f);
    ASSERT_TRUE(ads.showing()) << "the autopilot took the help";
    ASSERT_TRUE(ads.overlay().rewarded());
    for (int i = 0; i < 8 * 50; ++i) {  // past the autopilot's wait before it declines
        game.scene.Frame(0.02f);
        ASSERT_TRUE(ads.showing()) << "closed " << i << " frames into the video";
        ASSERT_EQ(menu.state(), M::HELP);
        ASSERT_EQ(game.scene.time.timeScale, 0.0f);
    }
    for (int i = 0; i < 20 * 50 && ads.showing(); ++i) game.scene.Frame(0.02f);
    for (int i = 0; i < 3; ++i) game.scene.Frame(0.02f);  // its notifications
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(menu.state(), M::GAME) << "the help was given at the video's end";
}

}  // namespace
}  // namespace tt
