// One tile step of the level window: the car crosses a tile boundary, one tile is removed with
// its traffic and one laid with new traffic, with the game's real templates, headless (no
// renderer; physics, traffic and scenery live). Also the heap across full levels of steps.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "content/Scene.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"

namespace tt {
namespace {

// Level 4: mountain road and coast, the longest two-lane level; level 8: three lanes, the
// most traffic per tile and town blocks full of windows and lamps; level 0: the port.
struct World {
    Scene scene;
    GameSceneRefs refs;
    int index;
    explicit World(int level) : index(level) {
        scene.AddService<PrefsStore>();
        scene.AddService<PhysicsWorld>(scene);
        scene.AddService<Renderer>(scene, nullptr);  // headless: visibility, no drawing
        scene.random.Seed(3);
        refs = BuildGameScene(scene);
        scene.Frame(Time::FIXED_DELTA_TIME);
    }
    void Start() {
        refs.manager_prefs->SetAuto(0, 0);
        refs.manager_prefs->SetLevel(index);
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
        return static_cast<float>(Constants::Level::DISTANCE[index]) -
               50.0f;  // short of the finish
    }
};

// Frames with a tile step, against the same frames without one (BM_FrameNoStep).
void BM_TileStep(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    w.Start();
    float position = 50.0f;
    std::int64_t laid = 0, traffic = 0;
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
        state.PauseTiming();
        for (const auto& tile : w.level().roads()) laid += static_cast<bool>(tile);
        traffic += static_cast<std::int64_t>(w.level().traffic().size());
        state.ResumeTiming();
    }
    // What each step leaves standing: the seven tiles of the window and their traffic.
    state.counters["tiles"] =
        benchmark::Counter(static_cast<double>(laid), benchmark::Counter::kAvgIterations);
    state.counters["traffic"] =
        benchmark::Counter(static_cast<double>(traffic), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TileStep)
    ->Arg(0)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FrameNoStep(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_FrameNoStep)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Heap in use after full levels of tile steps: two laps warm the scene's lists up to their
// working size, the laps after them must not grow it.
void BM_HeapAcrossLevels(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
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
    double warm = 0, first = 0, last = 0;
    for (auto _ : state) {
        lap();
        warm = lap();
        first = lap();
        lap();
        last = lap();
    }
    state.counters["heap_kb"] = warm / 1024.0;
    state.counters["growth_lap3_to_lap5_b"] = last - first;
    state.counters["growth_lap2_to_lap5_b"] = last - warm;
}
BENCHMARK(BM_HeapAcrossLevels)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tt
