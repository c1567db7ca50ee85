// DriverRun: --script FILE (or - for standard input): the driver's commands read line by line,
// one reply line each on standard output; the game's own messages stay on standard error.
// A script is a regular file, a pipe or standard input; a line is at most MAX_LINE bytes.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/DriverCommands.h"
#include "app/Options.h"

namespace tt {

class Scene;

namespace driver {

inline constexpr std::size_t MAX_LINE = 1 << 20;  // bytes; a longer line is skipped unread

// Lines from a file descriptor. A line longer than MAX_LINE is reported once, as soon as it
// passes the limit, and the rest of it is read past without being kept.
class LineReader {
  public:
    enum class Got { Line, TooLong, End, Error };
    explicit LineReader(int fd) : fd_(fd) {}
    Got Next(std::string& line);
    int error() const { return error_; }  // errno of a failed read

  private:
    bool Fill();  // false at the end of the input or on an error

    int fd_;
    char buffer_[64 * 1024];
    std::size_t pos_ = 0, end_ = 0;
    bool skipping_ = false;  // inside a line already reported as too long
    int error_ = 0;
};

struct ScriptResult {
    int failed = 0;     // commands that failed
    int readError = 0;  // errno when the input could not be read on
};

// Runs one line (not blank) as line `number` of a script and returns its reply, numbered.
Json RunLine(Driver& driver, std::string_view line, int number);

// Runs every line of the input until its end, a quit command or the game's own quit, writing
// one reply per command to out.
ScriptResult RunScript(Driver& driver, LineReader& in, std::ostream& out);

}  // namespace driver

// With --script: drives the game built in scene (its first frame already run) and returns
// the exit code: 0 when every command succeeded, 1 when any failed, 2 when the script cannot
// be opened or read (one line on stderr). Without --script returns nothing.
std::optional<int> RunScriptFromOptions(Scene& scene, const GameSceneRefs& refs,
                                        const Options& options);

}  // namespace tt
