#include "app/Options.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace tt {

namespace {

// Budgets beyond these are typing mistakes, not runs anyone waits for.
constexpr std::int64_t MAX_FRAMES = 100'000'000;  // about three weeks at 50 frames a second
constexpr double MAX_SECONDS = 1'000'000.0;       // about eleven days
constexpr int MIN_SIDE = 64, MAX_SIDE = 16384;    // window width and height, pixels
constexpr int MAX_FPS = 1000;                     // a frame cap beyond any display

// The whole text as T, as from_chars reads it (no leading blank or plus, no hexadecimal).
template <class T>
bool ReadNumber(std::string_view text, T& value) {
#ifdef __EMSCRIPTEN__
    // The browser's C++ library reads no floating point with from_chars: strtod, held to the
    // same text.
    if constexpr (std::is_floating_point_v<T>) {
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
            text.find_first_of("xX") != std::string_view::npos)
            return false;
        const std::string copy(text);
        char* stop = nullptr;
        errno = 0;
        value = static_cast<T>(std::strtod(copy.c_str(), &stop));
        return errno != ERANGE && stop == copy.c_str() + copy.size();
    } else
#endif
    {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end;
    }
}

// The whole text as a number of type T, or nothing: no sign for unsigned types, no spaces,
// nothing after the digits, nothing that overflows T, nothing that is not finite.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    if (text.empty() || !ReadNumber(text, value)) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// A CLI11 check: empty when text is a number of T within [min, max], else `expected`.
template <class T>
std::function<std::string(const std::string&)> InRange(T min, T max, std::string expected) {
    // Captures by copy, because CLI11 keeps the function and calls it during parse, after InRange
    // has returned.
    return [=](const std::string& text) {
        auto v = ParseNumber<T>(text);
        return v && *v >= min && *v <= max ? std::string() : expected;
    };
}

// "1280x720" -> width, height; an empty string means the size is fine.
std::string CheckSize(const std::string& text, int& w, int& h) {
    // The limits are spelled out here and must change together with MIN_SIDE and MAX_SIDE.
    const std::string expected = "expected WIDTHxHEIGHT, each from 64 to 16384, e.g. 1280x720";
    // Splits at the first x: "1280x720x2" leaves "720x2" as the height, which ParseNumber refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return expected;
    auto parsedW = ParseNumber<int>(std::string_view(text).substr(0, x));
    auto parsedH = ParseNumber<int>(std::string_view(text).substr(x + 1));
    if (!parsedW || !parsedH || *parsedW < MIN_SIDE || *parsedH < MIN_SIDE || *parsedW > MAX_SIDE ||
        *parsedH > MAX_SIDE)
        return expected;
    // Written once both sides have passed, so a refused size leaves the caller's width and height
    // as they were.
    w = *parsedW;
    h = *parsedH;
    return {};
}

// A check whose description stays out of --help: the option's own text says the range.
CLI::Validator Quiet(CLI::Validator check) {
    return check.description("");
}

// Empty when name can be a script: "-", or an existing regular file or pipe. Checked before the
// game starts, so that a wrong name fails at once (the driver checks the opened file again).
std::string CheckScript(const std::string& name) {
    if (name.empty()) return "needs a file name, or - for standard input";
    if (name == "-") return {};
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return name + ": " + std::strerror(errno);
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
        return name + " is not a regular file or a pipe";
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
    std::string frames, seconds, seed;
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames (0 to 100 million)")
                          ->check(InRange<std::int64_t>(
                              0, MAX_FRAMES, "expected a whole number from 0 to 100 million"))
                          ->type_name("N");
    auto* secondsOpt =
        cli.add_option("--seconds", seconds, "Stop after S seconds of game time (0 to 1 million)")
            ->check(InRange<double>(0.0, MAX_SECONDS,
                                    "expected a number of seconds from 0 to 1 million"))
            ->type_name("S");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed the random generator (tests, tools)")
                        ->check(InRange<std::uint64_t>(
                            0, UINT64_MAX, "expected a whole number from 0 to 2^64 - 1"))
                        ->type_name("N");
    int level = 0, driver = 0, car = 0, steering = 0;
    std::string time;
    auto* levelOpt = cli.add_option("--level", level, "Start driving level N (0..8) at once")
                         ->check(Quiet(CLI::Range(0, 8)))
                         ->type_name("N");
    auto* driverOpt = cli.add_option("--driver", driver, "Driver profile D (0 or 1) for --level")
                          ->check(Quiet(CLI::Range(0, 1)))
                          ->type_name("D");
    auto* carOpt = cli.add_option("--car", car, "Car kind K (0..5) for --level")
                       ->check(Quiet(CLI::Range(0, 5)))
                       ->type_name("K");
    auto* timeOpt = cli.add_option("--time", time, "Store the starting time of day F (0..1) first")
                        ->check(InRange<float>(0.0f, 1.0f, "expected a fraction from 0 to 1"))
                        ->type_name("F");
    auto* steeringOpt =
        cli.add_option("--steering", steering, "Store the steering mode first: 0 tilt, 1 buttons")
            ->check(Quiet(CLI::Range(0, 1)))
            ->type_name("0|1");
    std::string language;
    auto* languageOpt =
        cli.add_option("--language", language, "Store the language first: en English, ru Russian")
            ->check(Quiet(CLI::IsMember({"en", "ru"})))
            ->type_name("en|ru");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to FILE.png")
        ->type_name("FILE.png");
    cli.add_option("--benchmark", o.benchmark, "Record frame times into FILE.json")
        ->type_name("FILE.json");
    cli.add_option("--data-dir", o.dataDir, "Keep the settings file in DIR")->type_name("DIR");
    cli.add_option("--ads", o.ads,
                   "Advert network: online (the default), offline or nofill (no advert loads)")
        ->check(Quiet(CLI::IsMember({"online", "offline", "nofill"})))
        ->type_name("MODE");
    std::string size;
    cli.add_option("--size", size, "Window size WxH (default 1280x720)")
        ->check([&](const std::string& s) { return CheckSize(s, o.width, o.height); })
        ->type_name("WxH");
    // Window and frame pacing.
    std::string fps;
    auto* fpsOpt = cli.add_option("--fps", fps,
                                  "Frame cap N per second, 0 for none (default: vsync, or the "
                                  "display's rate without it)")
                       ->check(InRange<int>(0, MAX_FPS, "expected a whole number from 0 to 1000"))
                       ->type_name("N");

    // The scripted driver (docs/driver.md).
    auto* scriptOpt =
        cli.add_option("--script", o.script,
                       "Drive the game by JSON commands from FILE, or - for standard input; one "
                       "JSON reply per command on standard output (see docs/driver.md)")
            ->excludes("--autopilot")
            ->excludes("--demo")
            ->type_name("FILE|-");

    driverOpt->needs(levelOpt);
    carOpt->needs(levelOpt);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (*framesOpt) o.frames = *ParseNumber<std::int64_t>(frames);
    if (*secondsOpt) o.seconds = *ParseNumber<double>(seconds);
    if (*seedOpt) o.seed = *ParseNumber<std::uint64_t>(seed);
    if (*levelOpt) o.level = level;
    if (*driverOpt) o.driver = driver;
    if (*carOpt) o.car = car;
    if (*timeOpt) o.time = *ParseNumber<float>(time);
    if (*steeringOpt) o.steering = steering;
    if (*languageOpt) o.language = language == "ru" ? 1 : 0;
    if (*fpsOpt) o.fps = *ParseNumber<int>(fps);
    o.scripted = scriptOpt->count() > 0;
    if (o.scripted)
        if (std::string why = CheckScript(o.script); !why.empty()) {
            std::fprintf(stderr, "tentowns: --script: %s\n", why.c_str());
            return 2;
        }
    if (!o.screenshot.empty() && o.frames < 0 && o.seconds < 0) o.frames = 1;
    if (o.autopilot && !o.level) {
        std::fprintf(stderr, "tentowns: --autopilot needs --level N\n");
        return 2;
    }
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(stderr, "tentowns: --screenshot needs a window (leave out --headless)\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace tt
