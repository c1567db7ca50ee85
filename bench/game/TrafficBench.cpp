// Traffic cars: one physics step of sixty cars on a four-lane road, half in full form near the
// player (looking ahead with their rays every sixth step) and half in stand-by form far away,
// with the Bullet step itself left out; and one frame of their motion.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/cars/Cars.h"
#include "game/data/Constants.h"
#include "game/vehicles/UnitAuto.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"

namespace tt {
namespace {

constexpr int CARS = 60;

struct Road {
    Scene scene;
    std::vector<UnitTraffic*> cars;

    Road() {
        scene.AddService<PhysicsWorld>(scene);
        scene.random.Seed(3);
        const std::vector<Template> templates = MakeTrafficTemplates(scene);
        GameStudio& studio = scene.CreateObject("game-studio").AddComponent<GameStudio>();
        studio.state = Constants::Time::STATE_SUNSET;
        studio.time = 1230.0f;
        GameObject& level_object = scene.CreateObject("game-level");
        level_object.SetActive(false);
        GameLevel& level = level_object.AddComponent<GameLevel>();
        level.game_studio = &studio;
        level.level = 6;
        level.limit_forward = 1000000;
        level.limit_backward = -1000000;
        GameObject& player = scene.CreateObject("player");
        player.AddComponent<UnitAuto>();
        player.AddComponent<Rigidbody>().useGravity = false;
        player.AddComponent<BoxCollider>().size = Vec3(1.7f, 1.4f, 4.2f);
        player.transform().SetPosition(Vec3(1.875f, 0.74f, 0.0f));
        level.unit_auto = &player;

        constexpr int lanes = 4;
        for (int i = 0; i < CARS; ++i) {
            const int lane = i % lanes;
            const bool near = i < CARS / 2;
            // Near cars spread over 180 m ahead; far ones 300 m and more away.
            const float z = near ? 10.0f + (i / lanes) * 24.0f : 300.0f + i * 20.0f;
            const float x =
                Constants::Level::WIDTH_LANE * (lanes * 0.5f - lane) - Constants::Level::HALF_LANE;
            GameObject& car = scene.Instantiate(templates[i % templates.size()], Vec3(x, 0.74f, z),
                                                IDENTITY_ROTATION, nullptr);
            UnitTraffic* unit = car.GetComponent<UnitTraffic>();
            unit->Setup(lanes, lane, &level);
            cars.push_back(unit);
        }
        PhysicsWorld::Of(scene).Flush();
    }
};

void BM_TrafficPhysicsStep(benchmark::State& state) {
    Road road;
    int full = 0;
    for (UnitTraffic* car : road.cars) full += car->stateUnit() == UnitTraffic::State::UNIT;
    for (auto _ : state)
        for (UnitTraffic* car : road.cars) car->FixedUpdate();
    state.counters["full_form"] = full;
    state.counters["cars"] = CARS;
    state.SetItemsProcessed(state.iterations() * CARS);
}
BENCHMARK(BM_TrafficPhysicsStep);

void BM_TrafficMotionFrame(benchmark::State& state) {
    Road road;
    road.scene.time.deltaTime = 0.0f;  // the cars move in place, so the mix stays the same
    for (auto _ : state)
        for (UnitTraffic* car : road.cars) car->Update();
    state.SetItemsProcessed(state.iterations() * CARS);
}
BENCHMARK(BM_TrafficMotionFrame);

}  // namespace
}  // namespace tt
