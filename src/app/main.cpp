// tentowns: command line, window or headless, the run loop.
#include <cstdio>
#include <memory>

#include "app/LevelStart.h"
#include "app/Options.h"
#include "content/Scene.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Loop.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

int main(int argc, char** argv) {
    tt::Options options;
    if (auto code = tt::ParseOptions(argc, argv, options)) return *code;

    std::unique_ptr<tt::Window> window;
    if (!options.headless) {
        tt::WindowOptions w;
        w.width = options.width;
        w.height = options.height;
        w.fullscreen = options.fullscreen;
        window = tt::Window::Create(w);
        if (!window) return tt::EXIT_NO_GL;
    }

    tt::Scene scene;
    if (options.seed) scene.random.Seed(*options.seed);

    // Services, then the game scene that finds them.
    scene.AddService<tt::AppServices>(scene);
    scene.AddService<tt::PrefsStore>(tt::PrefsStore::DefaultPath(options.dataDir));
    scene.AddService<tt::Input>(tt::InputOptions{
        .devices = !options.headless, .pumpEvents = !options.headless, .mobile = options.mobile});
    scene.AddService<tt::PhysicsWorld>(scene);
    auto& renderer = scene.AddService<tt::Renderer>(scene, window.get());
    auto& ui = scene.AddService<tt::UiSystem>(scene);
    if (window) ui.InitGraphics();
    const tt::GameSceneRefs refs = tt::BuildGameScene(scene);

    tt::LoopOptions loop;
    loop.headless = options.headless;
    loop.frames = options.frames;
    loop.seconds = options.seconds;
    // Level start from the command line, once the first frame has read the settings.
    bool started = false;
    loop.keepRunning = [&] {
        if (!started) {
            started = true;
            tt::ApplyLevelStart(refs, options);
        }
        return true;
    };
    tt::RunLoop(scene, loop);

    if (!options.screenshot.empty() && !renderer.SaveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "RENDER: could not write %s\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}
