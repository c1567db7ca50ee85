// Log: the program's messages on stderr, one line each with the subsystem's tag in front
// ("PREFS: cannot write ...: disk full"). The line is written whole, so the lines of two
// threads never interleave.
#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <string_view>
#include <utility>

namespace tt {

template <class... Args>
void Log(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
    const std::string line =
        fmt::format("{}: {}\n", tag, fmt::format(format, std::forward<Args>(args)...));
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace tt
