/*
 * Turns input lines into command objects and reply objects into single lines of text, and reads
 * typed arguments out of a command. A bad line is reported through ParseCommand's error string,
 * while a bad argument throws CommandError. The required readers call the optional ones and add
 * only the throw for absence, so each type check stands in one place.
 */
#include "app/DriverProtocol.h"

#include <cmath>

namespace tt::driver {

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::optional<Json> ParseCommand(std::string_view line, std::string& error) {
    // With exceptions off, a syntax error yields a discarded value, which has to be tested before
    // anything else is asked of it.
    Json command = Json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
    if (command.is_discarded()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    if (!command.is_object()) {
        error = "a command is a JSON object, got " + std::string(command.type_name());
        return std::nullopt;
    }
    const auto cmd = command.find("cmd");
    if (cmd == command.end() || !cmd->is_string()) {
        error = "a command needs a string \"cmd\"";
        return std::nullopt;
    }
    return command;
}

Json ErrorReply(int line, std::string_view message) {
    return Json{{"ok", false},
                {"line", line},
                {"error", "line " + std::to_string(line) + ": " + std::string(message)}};
}

std::string ReplyLine(const Json& reply) {
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Points into command, so the result is good only while that object lives unchanged. A key holding
// null counts as present: {"x": null} fails the type check instead of passing as absent.
const Json* FindArg(const Json& command, const char* name) {
    const auto it = command.find(name);
    return it == command.end() ? nullptr : &*it;
}

std::optional<std::string> OptionalStringArg(const Json& command, const char* name) {
    const Json* arg = FindArg(command, name);
    if (!arg) return std::nullopt;
    if (!arg->is_string()) throw CommandError("\"" + std::string(name) + "\" must be a string");
    return arg->get<std::string>();
}

std::string StringArg(const Json& command, const char* name) {
    if (auto s = OptionalStringArg(command, name)) return *s;
    throw CommandError("missing \"" + std::string(name) + "\"");
}

std::optional<double> OptionalNumberArg(const Json& command, const char* name) {
    const Json* arg = FindArg(command, name);
    if (!arg) return std::nullopt;
    // is_number comes first because get<double> throws the library's own exception on a string.
    if (!arg->is_number() || !std::isfinite(arg->get<double>()))
        throw CommandError("\"" + std::string(name) + "\" must be a number");
    return arg->get<double>();
}

double NumberArg(const Json& command, const char* name) {
    if (auto n = OptionalNumberArg(command, name)) return *n;
    throw CommandError("missing \"" + std::string(name) + "\"");
}

std::optional<bool> OptionalBoolArg(const Json& command, const char* name) {
    const Json* arg = FindArg(command, name);
    if (!arg) return std::nullopt;
    if (!arg->is_boolean())
        throw CommandError("\"" + std::string(name) + "\" must be true or false");
    return arg->get<bool>();
}

}  // namespace tt::driver
