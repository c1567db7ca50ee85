// The driving screen as the game builds it: one frame's display updates and drawing into
// ImGui draw lists (the CPU side of a frame), and building the whole screen with its pictures.
#include <benchmark/benchmark.h>

#include "content/screens/GameScreen.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

// What a driving frame does to the screen: the marker and the clock move, the gear is read,
// then every widget is laid out and drawn.
void BM_DrivingScreenFrame(benchmark::State& state) {
    Scene scene;
    auto& ui = scene.AddService<UiSystem>(scene);
    auto& menu = scene.CreateObject("manager-menu").AddComponent<ManagerMenu>();
    BuildGameScreen(scene, scene.CreateObject("canvas_game"), menu);
    menu.SetInput();
    menu.SetDistance(11400);
    menu.OnClickGameMirror();
    ui.BuildDrawData(1280, 720);  // bakes the fonts once
    float position = 0;
    for (auto _ : state) {
        position += 0.5f;
        menu.SetPosition(position);
        menu.SetDisplayTime(600 + position / 100);
        menu.SetGear(4);
        benchmark::DoNotOptimize(ui.BuildDrawData(1280, 720));
    }
    state.counters["elements"] = double(ui.Layout().size());
}
BENCHMARK(BM_DrivingScreenFrame)->Unit(benchmark::kMicrosecond);

// Building the screen (objects, widgets, every picture triangulated) and drawing its first
// frame.
void BM_BuildAndDrawDrivingScreen(benchmark::State& state) {
    Scene scene;
    auto& ui = scene.AddService<UiSystem>(scene);
    auto& menu = scene.CreateObject("manager-menu").AddComponent<ManagerMenu>();
    {
        GameObject& first = scene.CreateObject("canvas_game");
        BuildGameScreen(scene, first, menu);
        ui.BuildDrawData(1280, 720);
        scene.Destroy(&first);
        scene.FlushDestroyed();
    }
    for (auto _ : state) {
        GameObject& screen = scene.CreateObject("canvas_game");
        BuildGameScreen(scene, screen, menu);
        menu.SetInput();
        menu.SetDistance(11400);
        menu.SetPosition(4000);
        menu.SetDisplayTime(605);
        menu.SetGear(1);
        benchmark::DoNotOptimize(ui.BuildDrawData(1280, 720));
        state.PauseTiming();
        scene.Destroy(&screen);
        scene.FlushDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndDrawDrivingScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tt
