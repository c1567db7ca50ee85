// The sky's share of a frame: its Update at the game's day length (most frames change
// nothing visible and skip the work), a full refresh of sun, moon and colours, and the
// refresh that crosses an hour.
#include <benchmark/benchmark.h>

#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/sky/Sky.h"

namespace tt {
namespace {

Sky& AddGameSky(Scene& scene) {
    GameObject& o = scene.CreateObject("sky");
    Sky& sky = o.AddComponent<Sky>();
    sky.world = {45.0, 34.0, 3.0};
    sky.clock = {1981, 6, 13, 20.5f};
    o.AddComponent<SkyTime>().dayLengthMinutes = 20.0f;
    return sky;
}

// One frame of 0.02 s of a 20-minute day, through the scene as the game runs it.
void BM_SkyFrame(benchmark::State& state) {
    Scene scene;
    scene.AddService<Renderer>(scene, nullptr);
    AddGameSky(scene);
    for (auto _ : state) scene.Frame(0.02f);
}
BENCHMARK(BM_SkyFrame)->Unit(benchmark::kMicrosecond);

// Sun and moon placed, colours and lights pushed: what a frame pays when the sky moves.
void BM_SkyRefresh(benchmark::State& state) {
    Scene scene;
    scene.AddService<Renderer>(scene, nullptr);
    Sky& sky = AddGameSky(scene);
    for (auto _ : state) {
        sky.clock.hour += 0.002f;  // a few game seconds: inside the sampled hour
        if (sky.clock.hour >= 23.0f) sky.clock.hour = 20.0f;
        sky.Refresh();
    }
}
BENCHMARK(BM_SkyRefresh)->Unit(benchmark::kMicrosecond);

// The refresh of the frame whose clock crosses a whole hour: the next hour's sun and moon
// are computed.
void BM_SkyNewHour(benchmark::State& state) {
    Scene scene;
    scene.AddService<Renderer>(scene, nullptr);
    Sky& sky = AddGameSky(scene);
    for (auto _ : state) {
        sky.clock.hour += 1.0f;
        if (sky.clock.hour >= 23.0f) sky.clock.hour -= 20.0f;
        sky.Refresh();
    }
}
BENCHMARK(BM_SkyNewHour)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tt
