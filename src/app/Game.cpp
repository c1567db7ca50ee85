#include "app/Game.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/AutopilotRun.h"
#include "app/LevelStart.h"
#include "content/Scene.h"
#include "game/data/Constants.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Loop.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/sky/Demo.h"
#include "platform/ui/UiSystem.h"

namespace tt {

namespace {

// Settings the command line stores before the scene reads them, as if chosen in the menus.
void StoreStartSettings(PrefsStore& store, const Options& options) {
    if (options.steering) store.SetInt(Constants::Keys::INPUT, *options.steering);
    if (options.language) store.SetInt(Constants::Keys::LANGUAGE, *options.language);
    store.Flush();
}

// Keeps the UI laid out for the drawable size (it changes on resize and full screen). Added
// before the input service, so pointer events of a frame map to that frame's size.
class ScreenSizeSync : public Service {
  public:
    explicit ScreenSizeSync(Scene& scene) : scene_(scene) {}
    void OnFrameBegin() override {
        auto* renderer = scene_.GetService<Renderer>();
        auto* ui = scene_.GetService<UiSystem>();
        if (!renderer || !ui) return;
        Size s = renderer->screenSize();
        if (s.width != ui->screenWidth() || s.height != ui->screenHeight())
            ui->SetScreenSize(s.width, s.height);
    }

  private:
    Scene& scene_;
};

}  // namespace

int RunGame(const Options& options) {
    if (options.demo) {
        RenderDemoOptions demo;
        demo.window.width = options.width;
        demo.window.height = options.height;
        demo.window.fullscreen = options.fullscreen;
        demo.seconds = options.seconds > 0 ? options.seconds : 0.0;
        // The three pictures go beside the file named by --screenshot.
        std::filesystem::path dir = std::filesystem::path(options.screenshot).parent_path();
        if (!dir.empty()) demo.outputDir = dir.native();
        return RunRenderDemo(demo);
    }

    std::unique_ptr<Window> window;
    if (!options.headless) {
        WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.fullscreen = options.fullscreen;
        wo.vsync = options.frames < 0 && options.seconds < 0;  // timed runs go flat out
        window = Window::Create(wo);
        if (!window) return EXIT_NO_GL;
    }

    Scene scene;
    if (options.seed) scene.random.Seed(*options.seed);

    AppServices::Options app;
    app.platform = options.mobile ? Platform::Mobile : Platform::Desktop;
    if (options.headless) app.opener.clear();  // a bot never opens a browser
    scene.AddService<AppServices>(scene, app);
    auto& store = scene.AddService<PrefsStore>(PrefsStore::DefaultPath(options.dataDir));
    StoreStartSettings(store, options);

    auto& sizeSync = scene.AddService<ScreenSizeSync>(scene);
    InputOptions io;
    io.devices = !options.headless;
    io.pumpEvents = !options.headless;
    io.mobile = options.mobile;
    auto& input = scene.AddService<Input>(io);
    scene.AddService<PhysicsWorld>(scene);
    auto& renderer = scene.AddService<Renderer>(scene, window.get());
    if (!renderer.ok()) {
        std::fprintf(stderr, "RENDER: %s\n", renderer.error().c_str());
        return EXIT_NO_GL;
    }
    auto& ui = scene.AddService<UiSystem>(scene);
    sizeSync.OnFrameBegin();
    if (window) {
        ui.InitGraphics();
        Window* w = window.get();
        input.AddListener([w, &ui](const SDL_Event& e) {
            if (w->HandleEvent(e)) return;
            Size logical = w->logicalSize();
            ui.HandleEvent(e, logical.width, logical.height);
        });
    }
    FrameRecorderService* recorder = nullptr;
    if (!options.benchmark.empty()) recorder = &scene.AddService<FrameRecorderService>();

    GameSceneRefs refs = BuildGameScene(scene);

    // The built-in driver plays the level through the phone controls and reports.
    if (auto code = RunAutopilotFromOptions(scene, options, &renderer)) return *code;

    // The first frame starts the managers: settings read, menus set up.
    scene.Frame(0.0f);
    ApplyLevelStart(refs, options);

    LoopOptions loop;
    loop.headless = options.headless;
    loop.frames = options.frames;
    loop.seconds = options.seconds;
    if (!options.screenshot.empty() && window) {
        // Ask for the picture during the last frame of the run.
        if (options.frames >= 0 && options.frames <= 1)
            renderer.RequestScreenshot(options.screenshot);
        std::int64_t frames = 0;
        loop.keepRunning = [&]() {
            ++frames;
            bool last = options.frames >= 0 ? frames + 1 >= options.frames
                                            : scene.time.unscaledTime + loop.headlessFrameTime >=
                                                  options.seconds - 1e-9;
            if (last) renderer.RequestScreenshot(options.screenshot);
            return true;
        };
    }
    if (window) {
        // Windowed quit: closing the window ends the run.
        input.AddListener([&scene](const SDL_Event& e) {
            if (e.type == SDL_QUIT) scene.RequestQuit();
        });
    }
    RunLoop(scene, loop);

    if (!options.screenshot.empty() && !window)
        std::fprintf(stderr, "RENDER: --screenshot needs a window (leave out --headless)\n");
    if (recorder && !recorder->WriteJson(options.benchmark)) {
        std::fprintf(stderr, "RENDER: could not write %s\n", options.benchmark.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tt
