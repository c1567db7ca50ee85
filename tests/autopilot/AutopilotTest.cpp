// The autopilot drives whole levels of the real game, headless, through the phone controls.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "autopilot/Autopilot.h"
#include "content/Scene.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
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

// A car of the level's own traffic in a lane at route z: the spawner's draws are repeated
// until one lands in that lane with (or without) hazard lights; then it is moved to z.
UnitTraffic* LayTraffic(Scene& scene, GameLevel& level, int lane, bool hazard, float z) {
    for (std::uint64_t seed = 1; seed < 20000; ++seed) {
        scene.random.Seed(seed);
        const std::size_t before = level.traffic().size();
        level.AddTraffic(level.indexCurrent() + 2, Constants::Direction::ANY);
        if (level.traffic().size() == before) continue;
        UnitTraffic* car = level.traffic().back().Get();
        if (car->lane == lane && (car->taskAlarm() != UnitTraffic::TaskAlarm::IDLE) == hazard) {
            Vec3 p = car->transform().position();
            p.z = z;
            car->transform().SetPosition(p);
            return car;
        }
        level.RemoveTraffic(car);
        scene.FlushDestroyed();
    }
    return nullptr;
}

// On a two-lane road with nothing else on it, a car with its hazard lights on stands at the
// lane's edge and a car waits behind it for good. The autopilot waits a little behind the
// row, then passes both through the oncoming lane, only once that is clear, and merges back.
TEST(Autopilot, PassesAStandingRowThroughTheOncomingLane) {
    struct Case {
        const char* name;
        float oncoming;  // metres ahead of the row of a car coming the other way; 0: none
    };
    for (const Case c : {Case{"clear road", 0.0f}, Case{"a car coming", 300.0f}}) {
        SCOPED_TRACE(c.name);
        Game run;
        run.HoldAllRecords();
        AutopilotOptions options;
        options.level = 5;  // two lanes
        Autopilot* pilot = StartAutopilot(run.scene, options);
        ASSERT_NE(pilot, nullptr);
        GameLevel& level = *run.refs.game_level;
        level.HelpRemoveTraffic();
        run.scene.FlushDestroyed();
        const Transform& me = level.unit_auto->transform();
        const float row = me.position().z + 70.0f;
        const Ref<UnitTraffic> hazard = LayTraffic(run.scene, level, 0, true, row);
        const Ref<UnitTraffic> queued = LayTraffic(run.scene, level, 0, false, row - 12.0f);
        ASSERT_TRUE(hazard && queued);
        queued->SetDeltaDistanceStop(UnitTraffic::DELTA_DISTANCE_STOP_MAX_ - 1);
        // Held by reference: the coming car leaves the road behind and is replaced.
        const Ref<UnitTraffic> coming =
            c.oncoming > 0.0f ? LayTraffic(run.scene, level, 1, false, row + c.oncoming) : nullptr;
        ASSERT_EQ(c.oncoming > 0.0f, coming.Get() != nullptr);
        for (const Ref<UnitTraffic>& other : std::vector(level.traffic()))
            if (!(other == hazard || other == queued || other == coming))
                level.RemoveTraffic(other.Get());
        run.scene.FlushDestroyed();
        run.scene.random.Seed(options.seed);

        // Half-second slices: never out in the oncoming lane while that car is near ahead.
        AutopilotSummary s;
        for (int slice = 0; slice < 50; ++slice) {
            AutopilotOptions part = options;
            part.timeLimit = 0.5;
            s = DriveAutopilot(run.scene, *pilot, part);
            const Vec3 p = me.position();
            if (coming && coming->transform().position().z > p.z - 5.0f &&
                coming->transform().position().z < p.z + 120.0f) {
                EXPECT_GT(p.x, 0.5f) << "out while a car comes, " << slice * 0.5 << " s";
            }
        }
        const Vec3 p = me.position();
        EXPECT_GT(p.z, row + 40.0f) << "well past the row";
        EXPECT_EQ(pilot->targetLane(), 0);
        EXPECT_NEAR(p.x, Constants::Level::HALF_LANE, 0.5f) << "back in its own lane";
        EXPECT_EQ(s.contacts, 0);
        EXPECT_EQ(s.helpOffers, 0);
        if (c.oncoming > 0.0f && coming) {
            EXPECT_LT(coming->transform().position().z, p.z) << "the car came by";
        }
        // The row is the game's: the queued car still waits behind the hazard car.
        ASSERT_TRUE(hazard && queued);
        EXPECT_LT(queued->speed_unit, 1.0f);
        EXPECT_LT(queued->transform().position().z, hazard->transform().position().z);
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
