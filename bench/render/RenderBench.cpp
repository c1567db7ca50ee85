// Frame time of the demo road at 1280 x 720: seven tiles of scenery (196 objects), forty cars,
// the driver's camera and the mirror, under the noon sun or at night with every street light
// and head light on. Run under the offscreen driver for numbers without a display.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>

#include "content/demo/RenderDemo.h"
#include "platform/engine/Scene.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/Renderer.h"

namespace tt {
namespace {

void ReportPercentiles(benchmark::State& state, const FrameRecorder& rec) {
    FrameStats s = rec.Summary();
    state.counters["p50_ms"] = s.p50Ms;
    state.counters["p95_ms"] = s.p95Ms;
    state.counters["p99_ms"] = s.p99Ms;
    state.counters["max_ms"] = s.maxMs;
}

// A 1280 x 720 window with a scene drawing into it; the window is null without GL.
struct WindowedScene {
    std::unique_ptr<Window> window;
    std::unique_ptr<Scene> scene;
    Renderer* renderer = nullptr;
};

WindowedScene OpenWindowedScene() {
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    WindowedScene w;
    w.window = Window::Create(o);
    if (!w.window) return w;
    w.scene = std::make_unique<Scene>();
    w.renderer = &w.scene->AddService<Renderer>(*w.scene, w.window.get());
    return w;
}

void BM_DemoFrame(benchmark::State& state) {
    const bool night = state.range(0) != 0;
    WindowedScene w = OpenWindowedScene();
    if (!w.window) {
        state.SkipWithError("no usable GL");
        return;
    }
    auto& scene = w.scene;
    Renderer& renderer = *w.renderer;
    RenderDemoScene demo = BuildRenderDemo(*scene, night ? 0.0f : 12.0f);
    for (int i = 0; i < 10; ++i) scene->Frame(1.0f / 60.0f);
    FrameRecorder rec;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene->Frame(1.0f / 60.0f);
        glFinish();  // count the rasterising, not just the queueing
        rec.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    ReportPercentiles(state, rec);
    state.counters["objects"] = demo.objects;
    state.counters["draws"] = renderer.stats().drawCalls;
    scene.reset();
}
BENCHMARK(BM_DemoFrame)
    ->ArgName("night")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Draw submission: building, sorting and sending the draws of both cameras, without waiting
// for the rasteriser (the frame before is finished first, so that it does not queue up).
void BM_DrawSubmission(benchmark::State& state) {
    WindowedScene w = OpenWindowedScene();
    if (!w.window) {
        state.SkipWithError("no usable GL");
        return;
    }
    auto& scene = w.scene;
    Renderer& renderer = *w.renderer;
    BuildRenderDemo(*scene, 0.0f);
    for (int i = 0; i < 10; ++i) scene->Frame(1.0f / 60.0f);
    for (auto _ : state) {
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
        renderer.DrawFrame();
    }
    state.counters["draws"] = renderer.stats().drawCalls;
    glFinish();
    scene.reset();
}
BENCHMARK(BM_DrawSubmission)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The CPU side alone, as headless runs pay it: visibility of every renderer each frame.
void BM_HeadlessVisibility(benchmark::State& state) {
    Scene scene;
    Renderer& renderer = scene.AddService<Renderer>(scene, nullptr);
    renderer.SetHeadlessSize({1280, 720});
    BuildRenderDemo(scene, 12.0f);
    for (auto _ : state) renderer.UpdateVisibility();
    state.counters["visible"] = renderer.stats().visibleRenderers;
}
BENCHMARK(BM_HeadlessVisibility)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tt
