// Options: the command line of tentowns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tt {

struct Options {
    bool headless = false;
    bool autopilot = false;
    bool demo = false;
    bool mobile = false;
    bool fullscreen = false;
    std::int64_t frames = -1;
    double seconds = -1.0;
    std::optional<std::uint64_t> seed;
    std::optional<int> level, driver, car;  // start driving at once
    std::optional<float> time;              // starting time of day, fraction 0..1
    std::optional<int> steering;            // 0 tilt, 1 buttons
    std::optional<int> language;            // 0 English, 1 Russian
    std::string screenshot;                 // PNG written after the last frame
    std::string benchmark;                  // JSON of frame times
    std::string dataDir;
    std::string ads = "online";  // online | offline | nofill
    bool scripted = false;       // --script was given
    std::string script;          // driver commands: a file or a pipe, or "-" for standard input
    int width = 1280, height = 720;

    // Window and frame pacing.
    std::optional<int> fps;  // frame cap; 0 runs free. Unset: vsync, else the display's rate
};

// Parses argv. Returns the exit code to stop with (0 after --help or --version, 2 for bad
// options, with a message on stderr), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

}  // namespace tt
