// A small scene for the scenery components: a "game-studio" object whose clock the test sets
// by hand (the component is switched off so that no sky overwrites it), a tile to place
// scenery on, and the shared scenery assets.
#pragma once

#include <gtest/gtest.h>

#include "content/scenery/Scenery.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"

namespace tt::testing {

struct SceneryFixture : ::testing::Test {
    Scene scene;
    GameStudio* studio = nullptr;
    GameObject* tile = nullptr;
    std::shared_ptr<const SceneryAssets> assets = MakeSceneryAssets();

    void SetUp() override {
        scene.random.Seed(7);
        GameObject& o = scene.CreateObject("game-studio");
        studio = &o.AddComponent<GameStudio>();
        studio->SetEnabled(false);
        tile = &scene.CreateObject("tile");
    }
    void SetClock(int state, float time) {
        studio->state = state;
        studio->time = time;
    }
    // One frame of polling: starts what is new, then every Update.
    void Poll() {
        scene.RunStarts();
        scene.RunUpdate();
    }
};

}  // namespace tt::testing
