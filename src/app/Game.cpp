#include "app/Game.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/AudioFocus.h"
#include "app/AutopilotRun.h"
#include "app/DriverRun.h"
#include "app/IdleFrames.h"
#include "app/LevelStart.h"
#include "app/WindowFocus.h"
#include "content/Scene.h"
#include "content/demo/RenderDemo.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "platform/ads/AdNetwork.h"
#include "platform/app/AppServices.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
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

// The house-advert network the game ships with, behaving as --ads says. Added after the input
// and UI services, so that it sees the frame's back key and pointer presses once they are in.
void AddAdNetwork(Scene& scene, const Options& options) {
    AdNetworkOptions ads;
    ads.mode = ParseAdNetworkMode(options.ads).value_or(AdNetworkMode::Online);
    scene.AddService<AdNetwork>(scene, ads);
}

// Runs that stop after a budget or record frame times go flat out unless --fps says otherwise.
bool RunsFree(const Options& options) {
    return options.frames >= 0 || options.seconds >= 0 || !options.benchmark.empty();
}

// Frame pacing of a windowed run: vsync where the display has it (checked by the loop), else
// a cap at the display's rate; --fps sets the cap itself. A hidden or minimised window drops to the
// loop's low rate.
void PaceFrames(LoopOptions& loop, const Options& options, const Window& window) {
    constexpr int FALLBACK_FPS = 60;  // a display that does not tell its rate
    const int rate = window.refreshRate() > 0 ? window.refreshRate() : FALLBACK_FPS;
    if (options.fps) {
        loop.maxFps = *options.fps;
    } else if (!RunsFree(options)) {
        (window.vsync() ? loop.vsyncFps : loop.maxFps) = rate;
    }
    if (!RunsFree(options)) loop.hidden = [&window] { return window.hidden(); };
}

// A paced windowed run draws a screen that stands still once (IdleFrames) and then runs its
// frames at the loop's idle rate, each wait ending at once for an event. A hidden window is
// not drawn at all.
std::unique_ptr<IdleFrames> DrawOnlyChanges(LoopOptions& loop, Scene& scene,
                                            const GameSceneRefs& refs, Renderer& renderer,
                                            UiSystem& ui, Input& input) {
    GameLevel* level = refs.game_level;
    auto idle = std::make_unique<IdleFrames>(IdleFrames::Sources{
        .worldMoves =
            [&scene, level] {
                return scene.time.timeScale > 0.0f && level &&
                       level->gameObject().activeInHierarchy();
            },
        .hidden = [&renderer] { return renderer.window()->hidden(); },
        .size = [&renderer] { return renderer.screenSize(); },
        .buildUi = [&ui](Size s) { return ui.FrameDrawData(s.width, s.height); },
    });
    IdleFrames* frames = idle.get();
    input.AddListener([frames](const SDL_Event&) { frames->NoteEvent(); });
    renderer.drawGate = [frames] { return frames->NeedsDrawing(); };
    loop.presented = [&renderer] { return renderer.presented(); };
    loop.clock = SystemClock();
    loop.clock.sleepSeconds = SleepUntilEvent;
    return idle;
}

// The pause menu when the window loses focus while driving.
void ListenToWindowFocus(Input& input, ManagerMenu* menu) {
    input.AddListener([menu](const SDL_Event& e) {
        if (menu) PauseOnFocusLoss(e, *menu);
    });
}

}  // namespace

std::optional<int> BuildGame(GameRun& run, const Options& options) {
    run.options = options;
    // The content is made on another core while the window and the driver start.
    std::shared_future<GameContent> content = StartMakingGameContent();
    if (!options.headless) {
        WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.fullscreen = options.fullscreen;
        wo.vsync = !options.fps && !RunsFree(options);
        run.window = Window::Create(wo);
        if (!run.window) return EXIT_NO_GL;
    }

    Scene& scene = run.scene;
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
    auto& renderer = scene.AddService<Renderer>(scene, run.window.get());
    if (!renderer.ok()) return EXIT_NO_GL;  // the renderer has said why
    run.renderer = &renderer;
    auto& ui = scene.AddService<UiSystem>(scene);
    // Headless runs on the null device: every sound call runs, nothing is made or heard.
    AudioOptions sound;
    sound.device = !options.headless;
    auto& audio = scene.AddService<Audio>(scene, sound);
    if (run.window) PauseAudioWithoutFocus(input, audio);
    sizeSync.OnFrameBegin();
    if (run.window) {
        // The end of every run, the autopilot's too, when the window is closed or the process
        // is told to stop (SDL turns SIGTERM and SIGINT into the same event).
        input.AddListener([&scene](const SDL_Event& e) {
            if (e.type == SDL_QUIT) scene.RequestQuit();
        });
        ui.InitGraphics();
        Window* w = run.window.get();
        input.AddListener([w, &ui](const SDL_Event& e) {
            if (w->HandleEvent(e)) return;
            Size logical = w->logicalSize();
            ui.HandleEvent(e, logical.width, logical.height);
        });
    }
    AddAdNetwork(scene, options);
    if (!options.benchmark.empty()) run.recorder = &scene.AddService<FrameRecorderService>();

    run.refs = BuildGameScene(scene, {.opensAtMenu = !options.level && !options.autopilot,
                                      .content = std::move(content)});
    return std::nullopt;
}

void StartGame(GameRun& run) {
    // The first frame starts the managers: settings read, menus set up.
    run.scene.Frame(0.0f);
    ApplyLevelStart(run.refs, run.options);

    const Options& options = run.options;
    run.loop.headless = options.headless;
    run.loop.frames = options.frames;
    run.loop.seconds = options.seconds;
    if (run.window) {
        ListenToWindowFocus(*run.scene.GetService<Input>(), run.refs.manager_menu);
        PaceFrames(run.loop, options, *run.window);
    }
#ifndef __EMSCRIPTEN__  // the browser paces the page's frames itself
    if (run.window && !RunsFree(options))
        run.idle =
            DrawOnlyChanges(run.loop, run.scene, run.refs, *run.renderer,
                            *run.scene.GetService<UiSystem>(), *run.scene.GetService<Input>());
#endif
}

int FinishGame(GameRun& run) {
    const Options& options = run.options;
    // The picture of the world as the last frame left it, drawn again after the loop: the
    // loop cannot know in advance which frame of a timed windowed run is the last.
    const bool shot =
        options.screenshot.empty() || run.renderer->SaveScreenshot(options.screenshot);
    // Quitting closes the window at once; what the scene and the services free afterwards
    // happens out of sight.
    if (run.window) run.window->Hide();
    if (!shot) return 1;
    if (run.recorder && !run.recorder->WriteJson(options.benchmark)) {
        Log("RENDER", "could not write {}", options.benchmark);
        return 1;
    }
    return 0;
}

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

    GameRun run;
    if (auto code = BuildGame(run, options)) return *code;
    // The built-in driver plays the level through the phone controls and reports.
    if (auto code = RunAutopilotFromOptions(run.scene, options, run.renderer)) return *code;
    StartGame(run);
    // A script drives the game instead of the loop.
    if (auto code = RunScriptFromOptions(run.scene, run.refs, options)) return *code;
    RunLoop(run.scene, run.loop);
    return FinishGame(run);
}

}  // namespace tt
