/*
 * Turns a script into a run of the game: bytes from a descriptor are cut into lines, each
 * non-blank line is parsed and executed by the driver, and one numbered JSON reply per command
 * goes to the output stream. RunScriptFromOptions opens the script, builds the driver and reader,
 * and maps the outcome to an exit code. The reader's buffer position and skip flag persist between
 * calls, so a chunk holding several lines is served without reading again.
 */
#include "app/DriverRun.h"
#include "platform/engine/Log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace tt {

namespace driver {

// Overwrites the whole buffer, so call it only once pos_ has reached end_; otherwise unread bytes
// are lost.
bool LineReader::Fill() {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        // Blocks in poll until input arrives, which keeps the retry from spinning on a
        // non-blocking descriptor.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {  // a standard input left non-blocking
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, -1);
            continue;
        }
        error_ = errno;
        return false;
    }
}

// Joins chunks until a newline turns up; the newline is consumed but not stored in line.
LineReader::Got LineReader::Next(std::string& line) {
    line.clear();
    bool partial = false;  // bytes of this line were read
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            if (error_) return Got::Error;
            // After an overlong final line without a newline, partial is still false here, so the
            // result is End and that line is not reported twice.
            skipping_ = false;
            return partial ? Got::Line : Got::End;  // a last line without its newline
        }
        const char* start = buffer_ + pos_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        const std::size_t n = newline ? std::size_t(newline - start) : end_ - pos_;
        pos_ += n + (newline ? 1 : 0);
        if (skipping_) {
            if (newline) skipping_ = false;
            continue;
        }
        partial = true;
        // Checked before appending, so line never grows past the limit; exactly MAX_LINE bytes
        // still pass.
        if (line.size() + n > MAX_LINE) {
            line.clear();
            line.shrink_to_fit();
            // If this chunk already held the newline, pos_ is past it and the next line must not
            // be skipped.
            skipping_ = !newline;
            return Got::TooLong;
        }
        line.append(start, n);
        if (newline) return Got::Line;
    }
}

// A failed reply is rebuilt from its error text alone, dropping any other fields; a reply without
// "ok" counts as failed.
Json RunLine(Driver& driver, std::string_view line, int number) {
    std::string error;
    Json reply;
    if (const std::optional<Json> command = ParseCommand(line, error)) {
        reply = driver.Execute(*command);
        if (!reply.value("ok", false))
            reply = ErrorReply(number, reply.value("error", std::string("failed")));
    } else {
        reply = ErrorReply(number, error);
    }
    reply["line"] = number;
    return reply;
}

ScriptResult RunScript(Driver& driver, LineReader& in, std::ostream& out) {
    ScriptResult result;
    int number = 0;
    std::string line;
    // Tested before reading, so nothing after a quit command is consumed.
    while (!driver.finished()) {
        const LineReader::Got got = in.Next(line);
        if (got == LineReader::Got::End) break;
        if (got == LineReader::Got::Error) {
            result.readError = in.error();
            break;
        }
        // Blank lines are counted too, which keeps reply numbers equal to the script's line
        // numbers.
        ++number;
        if (got == LineReader::Got::Line && IsBlank(line)) continue;
        Json reply;
        if (got == LineReader::Got::TooLong) {
            reply =
                ErrorReply(number, "longer than " + std::to_string(MAX_LINE) + " bytes; skipped");
            reply["line"] = number;
        } else {
            reply = RunLine(driver, line, number);
        }
        if (!reply["ok"].get<bool>()) ++result.failed;
        // Flushed per reply so a program driving the game through pipes can wait for each answer
        // before sending its next command.
        out << ReplyLine(reply) << '\n' << std::flush;
    }
    return result;
}

}  // namespace driver

namespace {

// The script's descriptor: standard input for "-", else the file or pipe opened for reading.
// Nothing else is read: a directory, a device or a socket cannot be a list of commands.
int OpenScript(const std::string& name) {
    if (name == "-") return STDIN_FILENO;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Log("DRIVER", "cannot open the script {}: {}", name, std::strerror(errno));
        return -1;
    }
    struct stat st {};
    // Checks the descriptor already opened, so the file examined is the one that will be read.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
        Log("DRIVER", "the script {} is not a regular file or a pipe", name);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<int> RunScriptFromOptions(Scene& scene, const GameSceneRefs& refs,
                                        const Options& options) {
    if (!options.scripted) return std::nullopt;
    const int fd = OpenScript(options.script);
    if (fd < 0) return 2;
    driver::DriverOptions driverOptions;
    driverOptions.headless = options.headless;
    driver::Driver driver(scene, refs, driverOptions);
    driver::LineReader in(fd);
    const driver::ScriptResult result = driver::RunScript(driver, in, std::cout);
    // Standard input was not opened here, so it is left open.
    if (fd != STDIN_FILENO) ::close(fd);
    if (result.readError) {
        Log("DRIVER", "cannot read the script {}: {}",
            options.script == "-" ? "from standard input" : options.script,
            std::strerror(result.readError));
        return 2;
    }
    if (result.failed) Log("DRIVER", "{} command(s) failed", result.failed);
    return result.failed ? 1 : 0;
}

}  // namespace tt
