// The autopilot drives whole levels of the real game, headless, through the phone controls.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "autopilot/Autopilot.h"
#include "content/Scene.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

struct Game {
    Scene scene;
    GameSceneRefs refs;
    Game() {
        scene.AddService<PrefsStore>();
        scene.AddService<PhysicsWorld>(scene);
        scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
        scene.AddService<UiSystem>(scene);
        refs = BuildGameScene(scene);
    }
    // Records already held: no announcement pauses the drive, so the driving alone is seen.
    void HoldAllRecords() {
        scene.Frame(Time::FIXED_DELTA_TIME);
        for (int i = 0; i < Constants::Achievements::COUNT; ++i)
            refs.manager_prefs->achievements[i] = Constants::Achievements::VALUE[i];
    }
};

TEST(Autopilot, DrivesEveryLevelToItsFinishWithSeedOne) {
    for (int level = 0; level < Constants::Level::COUNT; ++level) {
        Game run;
        run.HoldAllRecords();
        AutopilotOptions options;
        options.level = level;
        options.seed = 1;
        const AutopilotSummary s = RunAutopilot(run.scene, options);
        std::printf("%s\n", s.ToJson().c_str());
        EXPECT_TRUE(s.finished) << "level " << level;
        EXPECT_EQ(s.helpOffers, 0) << "level " << level;
        EXPECT_LE(s.contacts, 1) << "level " << level;
        // The finish was reached by driving: at least the level's length at the top speed.
        EXPECT_GT(s.simulatedSeconds, Constants::Level::DISTANCE[level] / (s.topSpeed / 3.6f))
            << "level " << level;
        EXPECT_TRUE(run.refs.game_level->is_finish);
    }
}

// A first start: the speed achievements open their windows mid-drive, and the autopilot reads
// each and closes it with its Ok button.
TEST(Autopilot, AFreshPlayerClosesTheAnnouncementsAndFinishes) {
    Game run;
    AutopilotOptions options;
    options.level = 0;
    options.seed = 1;
    const AutopilotSummary s = RunAutopilot(run.scene, options);
    EXPECT_TRUE(s.finished);
    const ManagerPrefs& prefs = *run.refs.manager_prefs;
    EXPECT_EQ(prefs.achievements[Constants::Achievements::INDEX_TRAINEE],
              Constants::Achievements::VALUE[Constants::Achievements::INDEX_TRAINEE]);
    // Nothing is earned at this finish, so the checkpoint screen is left on its own.
    EXPECT_EQ(run.refs.manager_menu->state(), Constants::Menu::CHECKPOINT);
    EXPECT_FALSE(run.refs.manager_menu->canvas_achievement->activeSelf());
}

TEST(Autopilot, DrivesThePhonePathAndLeavesTheInputsAsFingersWould) {
    Game run;
    run.HoldAllRecords();
    AutopilotOptions options;
    options.level = 0;
    options.timeLimit = 20.0;
    const AutopilotSummary s = RunAutopilot(run.scene, options);
    EXPECT_FALSE(s.finished);
    EXPECT_NEAR(s.simulatedSeconds, 20.0, 0.05);
    EXPECT_GT(s.topSpeed, 60.0f) << "it got going";
    const ManagerMenu& menu = *run.refs.manager_menu;
    EXPECT_EQ(menu.input_stop, 0.0f) << "the throttle was pressed";
    EXPECT_TRUE(run.scene.GetService<Input>()->mobile());
    const std::string json = s.ToJson();
    EXPECT_EQ(json.find('\n'), std::string::npos);
    for (const char* key :
         {"\"level\":0", "\"finished\":false", "\"simulated_seconds\":", "\"wall_seconds\":",
          "\"contacts\":", "\"top_speed_kmh\":", "\"help_offers\":"})
        EXPECT_NE(json.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace tt
