// Street lights and windows polling the day clock: the worst window of tiles holds about 400
// of them, all with a switch pending at dusk. And the content made before the first frame:
// a town's panorama, every level's tile templates and the surface pictures they paint with.
#include <benchmark/benchmark.h>

#include "content/road/RoadTemplates.h"
#include "content/road/Surfaces.h"
#include "content/scenery/Scenery.h"
#include "content/scenery/SceneryPictures.h"
#include "game/data/Constants.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"

namespace tt {
namespace {

void BM_PollLightsAndWindows(benchmark::State& state) {
    Scene scene;
    GameStudio& studio = scene.CreateObject("game-studio").AddComponent<GameStudio>();
    studio.SetEnabled(false);
    studio.state = Constants::Time::STATE_SUNSET;
    studio.time = Constants::Time::SUNSET_START;
    studio.time_light_delta = 20;
    auto assets = MakeSceneryAssets();
    for (int t = 0; t < 7; ++t) {  // seven tiles, as the road window holds
        GameObject& tile = scene.CreateObject("tile");
        tile.transform().SetPosition(Vec3(0, 0, 100.0f * t));
        for (int i = 0; i < 28; ++i)
            AddStreetLights(tile, *assets, i % 2 ? 7.f : -7.f, i * 3.f, 25, 1);
        for (int i = 0; i < 29; ++i) AddWindow(tile, *assets, Vec3(12, 3, i * 3.f), 270);
    }
    scene.RunStarts();
    for (auto _ : state) scene.RunUpdate();
    state.counters["pollers"] = 7 * (28 + 29);
}
BENCHMARK(BM_PollLightsAndWindows)->Unit(benchmark::kMicrosecond);

void BM_MakeTownPanorama(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(scenery::MakePanorama(0));
}
BENCHMARK(BM_MakeTownPanorama)->Unit(benchmark::kMillisecond);

void BM_MakeRoadTemplates(benchmark::State& state) {
    const auto assets = MakeSceneryAssets();
    for (auto _ : state) benchmark::DoNotOptimize(MakeRoadTemplates(assets));
}
BENCHMARK(BM_MakeRoadTemplates)->Unit(benchmark::kMillisecond);

// The surface pictures of every look (part of the templates above).
void BM_MakeSurfaces(benchmark::State& state) {
    for (auto _ : state)
        for (int look = 0; look < road::LOOK_COUNT; ++look)
            benchmark::DoNotOptimize(road::MakeSurface(static_cast<road::Look>(look)));
}
BENCHMARK(BM_MakeSurfaces)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tt
