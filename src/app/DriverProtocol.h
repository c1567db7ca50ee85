// DriverProtocol: the driver's wire format. One JSON object per input line names its command
// in "cmd" and carries named arguments; one JSON object per command goes back, with "ok" and,
// on failure, "error" naming the line. docs/driver.md describes the commands.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tt::driver {

using Json = nlohmann::json;

// A command that cannot run as asked: its message becomes the reply's error.
class CommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses one line into a command object with a string "cmd". On failure returns nothing and
// sets error to what is wrong with the line.
std::optional<Json> ParseCommand(std::string_view line, std::string& error);

// Whether a line carries no command at all (empty or blanks only).
bool IsBlank(std::string_view line);

// The reply of a command that failed on line `line` (1-based).
Json ErrorReply(int line, std::string_view message);

// A reply as one line of text; invalid UTF-8 in texts is replaced rather than thrown on.
std::string ReplyLine(const Json& reply);

// Typed arguments of a command. Missing or mistyped ones throw CommandError naming them.
const Json* FindArg(const Json& command, const char* name);  // nullptr when absent
std::string StringArg(const Json& command, const char* name);
double NumberArg(const Json& command, const char* name);
std::optional<double> OptionalNumberArg(const Json& command, const char* name);
std::optional<std::string> OptionalStringArg(const Json& command, const char* name);
std::optional<bool> OptionalBoolArg(const Json& command, const char* name);

}  // namespace tt::driver
