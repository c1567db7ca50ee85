// tentowns: command line, window or headless, the run loop.
#include "app/AutopilotRun.h"
#include "app/Options.h"
#include "platform/engine/Loop.h"
#include "platform/engine/Scene.h"

int main(int argc, char** argv) {
    tt::Options options;
    if (auto code = tt::ParseOptions(argc, argv, options)) return *code;

    tt::Scene scene;
    if (options.seed) scene.random.Seed(*options.seed);
    // Autopilot (vehicles): once the game scene is built, drive and report instead of the loop.
    if (auto code = tt::RunAutopilotFromOptions(scene, options, nullptr)) return *code;

    tt::LoopOptions loop;
    loop.headless = options.headless;
    loop.frames = options.frames;
    loop.seconds = options.seconds;
    tt::RunLoop(scene, loop);
    return 0;
}
