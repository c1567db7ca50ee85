// WebGame: the game in a browser page. It is built once, then runs one frame per browser frame
// from the page's frame callback; the page's driver hands lines of the --script protocol to
// the same driver the command line uses.
#pragma once

#include "app/Options.h"

namespace tt {

// Builds the game and hands its frames to the browser; returns at once (0), or the exit code
// of a start that failed.
int RunGameInBrowser(const Options& options);

}  // namespace tt
