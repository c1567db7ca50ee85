// AutopilotRun: --autopilot from the command line.
#pragma once

#include <optional>

#include "app/Options.h"

namespace tt {

class Scene;
class Renderer;

// With --autopilot: drives --level (default 0) for --driver and --car with --seed (default 1)
// and --time, to its finish or for --seconds, prints the one-line JSON summary, writes
// --screenshot of the last frame and --benchmark with the times of the driven frames (the
// level's set-up before them left out). Returns the exit code (0 when finished or cut short by
// --seconds), or nothing without --autopilot. Call once the game scene is built.
std::optional<int> RunAutopilotFromOptions(Scene& scene, const Options& options,
                                           Renderer* renderer);

}  // namespace tt
