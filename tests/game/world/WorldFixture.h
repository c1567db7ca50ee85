// WorldFixture: the game's real scene, headless, with small templates in place of the content's
// cars, markers and tiles, so that a test sees exactly which tile, marker and car was laid.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/Scene.h"
#include "game/ads/ManagerAds.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/flow/ManagerScene.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "game/world/UnitBackground.h"
#include "game/world/UnitStop.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/CarSound.h"

namespace tt::testing {

// Tile templates named "tile <level> <template>", so a laid tile tells where it came from.
inline std::vector<Template> TestTiles(int level) {
    int highest = 0;
    for (int entry : Constants::Level::Road(level)) highest = std::max(highest, entry);
    std::vector<Template> tiles;
    for (int i = 0; i <= highest; ++i)
        tiles.push_back(
            {"tile " + std::to_string(level) + " " + std::to_string(i), [](GameObject&) {}});
    return tiles;
}

// Traffic that stands where it is laid: the component is switched off, so it neither drives
// nor replaces itself, and the spawning rules are seen on their own.
inline Template StandingTraffic(int kind) {
    return {"traffic " + std::to_string(kind), [kind](GameObject& root) {
                auto& unit = root.AddComponent<UnitTraffic>();
                unit.kind = kind;
                unit.SetEnabled(false);
            }};
}

// The player's car: its game component and the car package's sound, with volumes of its own.
inline Template TestCar() {
    return {"car", [](GameObject& root) {
                root.AddComponent<UnitAuto>();
                auto& sound = root.AddComponent<CarSound>();
                for (int i = 0; i < CarSound::COUNT; ++i)
                    sound.volume(static_cast<CarSound::Id>(i)) = 0.05f * (i + 1);
            }};
}

inline Template TestStop(int kind) {
    return {kind == UnitStop::Kind::KIND_A ? "stop a" : "stop b",
            [kind](GameObject& root) { root.AddComponent<UnitStop>().kind = kind; }};
}

inline Template TestBackground() {
    return {"background", [](GameObject& root) { root.AddComponent<UnitBackground>(); }};
}

class WorldFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.AddService<PrefsStore>();
        scene.AddService<Audio>(scene, AudioOptions{.device = audio_device});
        scene.random.Seed(7);
        refs = BuildGameScene(scene, GameSceneOptions{.templates = false});
        GameLevel& g = *refs.game_level;
        for (Template* car : {&g.prefab_unit_auto_a, &g.prefab_unit_auto_b, &g.prefab_unit_auto_c,
                              &g.prefab_unit_auto_d, &g.prefab_unit_auto_e, &g.prefab_unit_auto_f})
            *car = TestCar();
        std::vector<Template>* roads[] = {&g.prefabs_road_1, &g.prefabs_road_2, &g.prefabs_road_3,
                                          &g.prefabs_road_4, &g.prefabs_road_5, &g.prefabs_road_6,
                                          &g.prefabs_road_7, &g.prefabs_road_8, &g.prefabs_road_9};
        for (int level = 0; level < Constants::Level::COUNT; ++level)
            *roads[level] = TestTiles(level);
        g.prefabs_unit_traffic.clear();
        for (int kind = 0; kind < Constants::Auto::COUNT; ++kind)
            g.prefabs_unit_traffic.push_back(StandingTraffic(kind));
        g.prefab_unit_stop_a = TestStop(UnitStop::Kind::KIND_A);
        g.prefab_unit_stop_b = TestStop(UnitStop::Kind::KIND_B);
        g.prefab_background = TestBackground();
        Frame();  // start-up: managers on, settings read, menus initialised
    }

    void Frame() { scene.Frame(Time::FIXED_DELTA_TIME); }

    bool audio_device = false;  // heard by nobody unless a test's constructor asks

    ManagerPrefs& prefs() { return *refs.manager_prefs; }
    ManagerMenu& menu() { return *refs.manager_menu; }
    GameLevel& level() { return *refs.game_level; }
    GameStudio& studio() { return *refs.game_studio; }

    // Starts `index` for a driver and car the way the time screen's Ok does: the level is
    // built and the driving screen opens in state GAME.
    void StartLevel(int index, int driver = 0, int car = 0) {
        prefs().SetAuto(car, driver);
        prefs().SetLevel(index);
        menu().OnClickTimeOk();
    }

    Transform& car() { return level().unit_auto->transform(); }
    void MoveCarToZ(float z) {
        Vec3 p = car().position();
        p.z = z;
        car().SetPosition(p);
    }
    // Moves the car to route position `position` and runs one frame.
    void DriveTo(float position) {
        MoveCarToZ(position + GameLevel::POSITION_START_Z_);
        Frame();
    }

    // Indices of the tiles laid, in array order.
    std::vector<int> LaidTiles() {
        std::vector<int> laid;
        const auto& roads = level().roads();
        for (int i = 0; i < static_cast<int>(roads.size()); ++i)
            if (roads[i]) laid.push_back(i);
        return laid;
    }
    // Template index the tile object was made from (its name's last number).
    static int TemplateOf(const GameObject& tile) {
        return std::stoi(tile.name().substr(tile.name().rfind(' ') + 1));
    }

    Scene scene;
    GameSceneRefs refs;
};

}  // namespace tt::testing
