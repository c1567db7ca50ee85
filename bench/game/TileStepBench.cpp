// One tile step of the level window: the car crosses a tile boundary, one tile is removed with
// its traffic and one laid with new traffic, with the game's real templates, headless (no
// renderer; physics, traffic and scenery live). Also the heap across full levels of steps.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "content/Scene.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"

namespace tt {
namespace {

constexpr int LEVEL = 4;  // the longest two-lane level, every kind of mountain and coast tile

struct World {
    Scene scene;
    GameSceneRefs refs;
    World() {
        scene.AddService<PrefsStore>();
        scene.AddService<PhysicsWorld>(scene);
        scene.random.Seed(3);
        refs = BuildGameScene(scene);
        scene.Frame(Time::FIXED_DELTA_TIME);
    }
    void Start() {
        refs.manager_prefs->SetAuto(0, 0);
        refs.manager_prefs->SetLevel(LEVEL);
        refs.manager_menu->OnClickTimeOk();
        scene.Frame(Time::FIXED_DELTA_TIME);
    }
    GameLevel& level() { return *refs.game_level; }
    // Puts the car at a route position; the next frame runs the step.
    void Place(float position) {
        Transform& car = level().unit_auto->transform();
        car.SetPosition(Vec3(car.position().x, car.position().y, position - 10.0f));
    }
    float lastPosition() const {
        return static_cast<float>(Constants::Level::DISTANCE[LEVEL]) - 50.0f;  // short of the finish
    }
};

// Frames with a tile step, against the same frames without one (BM_FrameNoStep).
void BM_TileStep(benchmark::State& state) {
    World w;
    w.Start();
    float position = 50.0f;
    for (auto _ : state) {
        state.PauseTiming();
        position += 100.0f;
        if (position > w.lastPosition()) {
            w.refs.manager_menu->ClearLevel();
            w.Start();
            position = 150.0f;
        }
        w.Place(position);
        state.ResumeTiming();
        w.scene.Frame(Time::FIXED_DELTA_TIME);
    }
}
BENCHMARK(BM_TileStep)->Unit(benchmark::kMillisecond)->Iterations(150)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FrameNoStep(benchmark::State& state) {
    World w;
    w.Start();
    w.Place(550.0f);
    w.scene.Frame(Time::FIXED_DELTA_TIME);
    for (auto _ : state) {
        state.PauseTiming();
        w.Place(550.0f);  // the traffic drives; the car stays in its tile
        state.ResumeTiming();
        w.scene.Frame(Time::FIXED_DELTA_TIME);
    }
}
BENCHMARK(BM_FrameNoStep)->Unit(benchmark::kMillisecond)->Iterations(150)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Heap in use after each full level of tile steps; the second and third laps must not grow.
void BM_HeapAcrossLevels(benchmark::State& state) {
    World w;
    auto lap = [&] {
        w.Start();
        for (float p = 50.0f; p <= w.lastPosition(); p += 100.0f) {
            w.Place(p);
            w.scene.Frame(Time::FIXED_DELTA_TIME);
        }
        w.refs.manager_menu->ClearLevel();
        w.scene.Frame(Time::FIXED_DELTA_TIME);
        return static_cast<double>(mallinfo2().uordblks);
    };
    double first = 0, last = 0;
    for (auto _ : state) {
        first = lap();
        lap();
        last = lap();
    }
    state.counters["heap_after_lap1_kb"] = first / 1024.0;
    state.counters["heap_growth_lap1_to_lap3_kb"] = (last - first) / 1024.0;
}
BENCHMARK(BM_HeapAcrossLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tt
