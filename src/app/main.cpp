// tentowns: command line, window or headless, the run loop.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "platform/engine/Loop.h"
#include "platform/engine/Scene.h"

int main(int argc, char** argv) {
    CLI::App cli{"Ten Towns: drive the route of ten towns."};
    bool headless = false;
    std::int64_t frames = -1;
    double seconds = -1.0;
    std::string dataDir;
    std::int64_t seed = -1;
    cli.set_version_flag("--version", std::string("tentowns ") + TT_VERSION);
    cli.add_flag("--headless", headless, "Run without window, GL or audio device");
    cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", seconds, "Stop after S seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Keep the settings file in DIR");
    cli.add_option("--seed", seed, "Seed the random generator (tests and tools)")
        ->check(CLI::NonNegativeNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    tt::Scene scene;
    if (seed >= 0) scene.random.Seed(static_cast<std::uint64_t>(seed));
    tt::LoopOptions loop;
    loop.headless = headless;
    loop.frames = frames;
    loop.seconds = seconds;
    tt::RunLoop(scene, loop);
    return 0;
}
