// The autopilot's whole drive of level 6 (17 km, three lanes), headless: simulated seconds
// per wall second is the figure to watch.
#include <benchmark/benchmark.h>

#include <memory>

#include "autopilot/Autopilot.h"
#include "content/Scene.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

// The headless game after its first frame, with every record already held, so that no
// announcement pauses the drive.
std::unique_ptr<Scene> MakeGameScene() {
    auto scene = std::make_unique<Scene>();
    scene->AddService<PrefsStore>();
    scene->AddService<PhysicsWorld>(*scene);
    scene->AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
    scene->AddService<UiSystem>(*scene);
    const GameSceneRefs refs = BuildGameScene(*scene);
    scene->Frame(Time::FIXED_DELTA_TIME);
    for (int i = 0; i < Constants::Achievements::COUNT; ++i)
        refs.manager_prefs->achievements[i] = Constants::Achievements::VALUE[i];
    return scene;
}

void BM_AutopilotLevel6(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    bool finished = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = MakeGameScene();
        state.ResumeTiming();
        AutopilotOptions options;
        options.level = 6;
        options.seed = 1;
        const AutopilotSummary s = RunAutopilot(*scene, options);
        simulated += s.simulatedSeconds;
        wall += s.wallSeconds;
        finished = finished && s.finished;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["simulated_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["simulated_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["finished"] = finished ? 1 : 0;
}
BENCHMARK(BM_AutopilotLevel6)->Unit(benchmark::kSecond)->Iterations(3);

// One frame of level 6 in play, the autopilot driving through the traffic: the figure behind
// the headless speed (a frame is 20 ms of play). The first 20 s of the level are driven before
// the measurement, which then covers the next 200 s.
void BM_AutopilotLevel6Frame(benchmark::State& state) {
    auto scene = MakeGameScene();
    AutopilotOptions options;
    options.level = 6;
    options.seed = 1;
    Autopilot* pilot = StartAutopilot(*scene, options);
    if (!pilot) {
        state.SkipWithError("no game in the scene");
        return;
    }
    for (int i = 0; i < 1000; ++i) scene->Frame(Time::FIXED_DELTA_TIME);
    for (auto _ : state) scene->Frame(Time::FIXED_DELTA_TIME);
    state.counters["driving"] = pilot->done() ? 0 : 1;
}
BENCHMARK(BM_AutopilotLevel6Frame)->Unit(benchmark::kMicrosecond)->Iterations(10000);

}  // namespace
}  // namespace tt
