// The driving screen drawn through GL at 1280 x 720 over a cleared frame, waiting for the
// rasteriser: the UI's own share of a rendered frame (with Mesa llvmpipe, mostly the
// rasteriser threads). Run under the offscreen driver for numbers without a display.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "content/screens/GameScreen.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Arg: the steering mode (0 tilt: no pedals on screen; 1 buttons: pedals and gear buttons).
void BM_DrivingScreenGl(benchmark::State& state) {
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    auto window = Window::Create(options);
    if (!window) {
        state.SkipWithError("no usable GL");
        return;
    }
    const Size size = window->drawableSize();
    {
        Scene scene;
        scene.AddService<PrefsStore>();
        auto& ui = scene.AddService<UiSystem>(scene);
        auto& prefs = scene.CreateObject("manager-prefs").AddComponent<ManagerPrefs>();
        auto& menu = scene.CreateObject("manager-menu").AddComponent<ManagerMenu>();
        menu.manager_prefs = &prefs;
        BuildGameScreen(scene, scene.CreateObject("canvas_game"), menu);
        prefs.input = int(state.range(0));
        menu.SetInput();
        menu.SetDistance(Constants::Level::DISTANCE[3]);
        menu.SetDisplayTime(605);
        menu.SetGear(4);
        menu.OnClickGameMirror();
        ui.InitGraphics();
        glViewport(0, 0, size.width, size.height);
        float position = 0;
        double cpu = 0;  // of every thread: the rasteriser's work, whatever else runs
        for (int i = 0; i < 10; ++i) ui.Draw(size.width, size.height);  // fonts, shaders
        for (auto _ : state) {
            glClearColor(0.3f, 0.5f, 0.7f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glFinish();
            position += 5;
            const double cpu0 = ProcessCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            menu.SetPosition(position);
            ui.Draw(size.width, size.height);
            glFinish();  // count the rasterising, not just the queueing
            cpu += ProcessCpuMs() - cpu0;
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        const ImDrawData* data = ui.BuildDrawData(size.width, size.height);
        int commands = 0;
        for (int i = 0; i < data->CmdListsCount; ++i) commands += data->CmdLists[i]->CmdBuffer.Size;
        state.counters["vertices"] = data->TotalVtxCount;
        state.counters["indices"] = data->TotalIdxCount;
        state.counters["commands"] = commands;
        state.counters["cpu_ms"] = cpu / double(state.iterations());
        ui.ShutdownGraphics();
    }
}
BENCHMARK(BM_DrivingScreenGl)
    ->ArgName("buttons")
    ->Arg(Constants::Input::ACCELEROMETER)
    ->Arg(Constants::Input::TOUCH)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tt
