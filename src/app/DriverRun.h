// DriverRun: --script FILE (or - for standard input): the driver's commands read line by line,
// one reply line each on standard output; the game's own messages stay on standard error.
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

#include "app/DriverCommands.h"
#include "app/Options.h"

namespace tt {

class Scene;

namespace driver {

// Runs one line (not blank) as line `number` of a script and returns its reply, numbered.
Json RunLine(Driver& driver, std::string_view line, int number);

// Runs every line of `in` until its end, a quit command or the game's own quit, writing one
// reply per command to `out`. Returns the number of lines that failed.
int RunScript(Driver& driver, std::istream& in, std::ostream& out);

}  // namespace driver

// With --script: drives the game built in scene (its first frame already run) and returns
// the exit code: 0 when every command succeeded, 1 when any failed, 2 when the script cannot
// be opened. Without --script returns nothing.
std::optional<int> RunScriptFromOptions(Scene& scene, const GameSceneRefs& refs,
                                        const Options& options);

}  // namespace tt
