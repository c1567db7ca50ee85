#include "app/DriverRun.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace tt {

namespace driver {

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

int RunScript(Driver& driver, std::istream& in, std::ostream& out) {
    int failed = 0;
    int number = 0;
    std::string line;
    while (!driver.finished() && std::getline(in, line)) {
        ++number;
        if (IsBlank(line)) continue;
        const Json reply = RunLine(driver, line, number);
        if (!reply["ok"].get<bool>()) ++failed;
        out << ReplyLine(reply) << '\n' << std::flush;
    }
    return failed;
}

}  // namespace driver

std::optional<int> RunScriptFromOptions(Scene& scene, const GameSceneRefs& refs,
                                        const Options& options) {
    if (options.script.empty()) return std::nullopt;
    std::ifstream file;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::fprintf(stderr, "DRIVER: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
    }
    driver::DriverOptions driverOptions;
    driverOptions.headless = options.headless;
    driver::Driver driver(scene, refs, driverOptions);
    std::istream& in = options.script == "-" ? std::cin : file;
    const int failed = driver::RunScript(driver, in, std::cout);
    if (failed) std::fprintf(stderr, "DRIVER: %d command(s) failed\n", failed);
    return failed ? 1 : 0;
}

}  // namespace tt
