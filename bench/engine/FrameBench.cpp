// One frame of the scene with many live components.
#include <benchmark/benchmark.h>

#include "platform/engine/Scene.h"

namespace {

// Trivial overrides, so the benchmark measures the engine's walk and dispatch.
class Ticker : public tt::Component {
  public:
    void FixedUpdate() override { ++fixedTicks; }
    void Update() override { ++ticks; }
    int fixedTicks = 0;
    int ticks = 0;
};

void BM_SceneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    tt::Scene scene;
    // A few components per object under a handful of parents, like a laid-out tile.
    scene.Load([&] {
        for (int p = 0; p < count / 50; ++p) {
            tt::GameObject& parent = scene.CreateObject("tile");
            for (int o = 0; o < 10; ++o) {
                tt::GameObject& obj = scene.CreateObject("thing", &parent.transform());
                for (int c = 0; c < 5; ++c) obj.AddComponent<Ticker>();
            }
        }
    });
    scene.Frame(tt::Time::FIXED_DELTA_TIME);  // run the Starts outside the measurement
    for (auto _ : state) scene.Frame(tt::Time::FIXED_DELTA_TIME);
    state.counters["components"] = static_cast<double>(scene.componentCount());
    state.counters["fixedStepsPerFrame"] =
        static_cast<double>(scene.time.fixedStepCount) / static_cast<double>(scene.time.frameCount);
}
BENCHMARK(BM_SceneFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A component with no per-frame callback, like a mesh renderer or a collider.
class Part : public tt::Component {};

// A frame as a level has it: about a thousand components, most of them parts without
// callbacks, four in five on screens that are switched off, and a score that tick.
void BM_SceneFrameFewCallbacks(benchmark::State& state) {
    tt::Scene scene;
    int tickers = 0;
    scene.Load([&] {
        for (int p = 0; p < 20; ++p) {
            tt::GameObject& parent = scene.CreateObject(p % 5 == 0 ? "tile" : "screen");
            parent.SetActive(p % 5 == 0);
            for (int o = 0; o < 10; ++o) {
                tt::GameObject& obj = scene.CreateObject("thing", &parent.transform());
                for (int c = 0; c < 5; ++c) obj.AddComponent<Part>();
                if (o % 2 == 0 && p % 5 == 0) {
                    obj.AddComponent<Ticker>();
                    ++tickers;
                }
            }
        }
    });
    scene.Frame(tt::Time::FIXED_DELTA_TIME);
    for (auto _ : state) scene.Frame(tt::Time::FIXED_DELTA_TIME);
    state.counters["components"] = static_cast<double>(scene.componentCount());
    state.counters["ticking"] = tickers;
}
BENCHMARK(BM_SceneFrameFewCallbacks)->Unit(benchmark::kMicrosecond);

}  // namespace
