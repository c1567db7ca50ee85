// tentowns: command line, window or headless, the run loop.
#include "app/Options.h"
#include "platform/engine/Loop.h"
#include "platform/engine/Scene.h"

int main(int argc, char** argv) {
    tt::Options options;
    if (auto code = tt::ParseOptions(argc, argv, options)) return *code;

    tt::Scene scene;
    if (options.seed) scene.random.Seed(*options.seed);
    tt::LoopOptions loop;
    loop.headless = options.headless;
    loop.frames = options.frames;
    loop.seconds = options.seconds;
    tt::RunLoop(scene, loop);
    return 0;
}
