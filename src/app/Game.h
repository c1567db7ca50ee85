// Game: assembles the program: window or headless, the engine's services, the game's scene,
// the command line's start, the run loop and what it writes at the end.
#pragma once

#include "app/Options.h"

namespace tt {

// Runs the game as the options say and returns the process exit code.
int RunGame(const Options& options);

}  // namespace tt
