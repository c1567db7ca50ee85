#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace tt {

namespace {

// "1280x720" -> width, height; an empty string means the size is fine.
std::string CheckSize(const std::string& text, int& w, int& h) {
    int parsedW = 0, parsedH = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &parsedW, &x, &parsedH, &rest) != 3 ||
        (x != 'x' && x != 'X') || parsedW < 64 || parsedH < 64 || parsedW > 16384 ||
        parsedH > 16384)
        return "expected WIDTHxHEIGHT, each 64..16384, e.g. 1280x720";
    w = parsedW;
    h = parsedH;
    return {};
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Ten Towns: drive the route of ten towns."};
    cli.set_version_flag("--version", std::string("tentowns ") + TT_VERSION);
    cli.add_flag("--headless", o.headless, "Run without window, GL or audio device");
    cli.add_flag("--autopilot", o.autopilot,
                 "Let the built-in driver play the level (with --level) and print a JSON summary");
    cli.add_flag("--demo", o.demo, "Render the renderer's demo scene");
    cli.add_flag("--mobile", o.mobile,
                 "Phone controls: on-screen pedals and buttons, tilt steering "
                 "(without an accelerometer, tilt with the keys [ and ])");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")
        ->check(CLI::NonNegativeNumber);
    std::uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Seed the random generator (tests, tools)");
    int level = 0, driver = 0, car = 0, steering = 0;
    float time = 0.0f;
    auto* levelOpt = cli.add_option("--level", level, "Start driving level N (0..8) at once")
                         ->check(CLI::Range(0, 8));
    auto* driverOpt = cli.add_option("--driver", driver, "Driver profile D (0 or 1) for --level")
                          ->check(CLI::Range(0, 1));
    auto* carOpt =
        cli.add_option("--car", car, "Car kind K (0..5) for --level")->check(CLI::Range(0, 5));
    auto* timeOpt = cli.add_option("--time", time, "Store the starting time of day F (0..1) first")
                        ->check(CLI::Range(0.0f, 1.0f));
    auto* steeringOpt =
        cli.add_option("--steering", steering, "Store the steering mode first: 0 tilt, 1 buttons")
            ->check(CLI::Range(0, 1));
    std::string language;
    auto* languageOpt = cli.add_option("--language", language, "Store the language first")
                            ->check(CLI::IsMember({"en", "ru"}));
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to FILE.png");
    cli.add_option("--benchmark", o.benchmark, "Record frame times into FILE.json");
    cli.add_option("--data-dir", o.dataDir, "Keep the settings file in DIR");
    cli.add_option("--ads", o.ads, "Advert network: online, offline or nofill")
        ->check(CLI::IsMember({"online", "offline", "nofill"}));
    std::string size;
    cli.add_option("--size", size, "Window size WxH (default 1280x720)")
        ->check([&](const std::string& s) { return CheckSize(s, o.width, o.height); });
    // Window and frame pacing.
    int fps = 0;
    auto* fpsOpt = cli.add_option("--fps", fps,
                                  "Frame cap N per second, 0 for none (default: vsync, or the "
                                  "display's rate without it)")
                       ->check(CLI::Range(0, 1000));

    driverOpt->needs(levelOpt);
    carOpt->needs(levelOpt);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (*seedOpt) o.seed = seed;
    if (*levelOpt) o.level = level;
    if (*driverOpt) o.driver = driver;
    if (*carOpt) o.car = car;
    if (*timeOpt) o.time = time;
    if (*steeringOpt) o.steering = steering;
    if (*languageOpt) o.language = language == "ru" ? 1 : 0;
    if (*fpsOpt) o.fps = fps;
    if (!o.screenshot.empty() && o.frames < 0 && o.seconds < 0) o.frames = 1;
    if (o.autopilot && !o.level) {
        std::fprintf(stderr, "tentowns: --autopilot needs --level N\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace tt
