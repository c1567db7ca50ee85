// The window's options on the command line: --fps sets the frame cap (0 for none) and is
// checked; without it nothing is set, so the game picks vsync or the display's rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace tt {
namespace {

std::optional<int> Parse(std::vector<std::string> args, Options& o) {
    args.insert(args.begin(), "tentowns");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseOptions(int(argv.size()), argv.data(), o);
}

TEST(FrameOptions, FpsIsAFrameCapFromZeroUp) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> exit;  // nothing: the game runs
        std::optional<int> fps;
    };
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},     {{"--fps", "30"}, std::nullopt, 30},
        {{"--fps", "0"}, std::nullopt, 0},    {{"--fps", "-1"}, 2, std::nullopt},
        {{"--fps", "fast"}, 2, std::nullopt}, {{"--fps", "30.5"}, 2, std::nullopt},
        {{"--fps", "1001"}, 2, std::nullopt}, {{"--fps"}, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        Options o;
        const std::string what = c.args.empty() ? "(none)" : c.args.back();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Parse(c.args, o), c.exit) << what;
        testing::internal::GetCapturedStderr();
        if (!c.exit) {
            EXPECT_EQ(o.fps, c.fps) << what;
        }
    }
}

TEST(FrameOptions, VersionPrintsTheVersionAndStops) {
    Options o;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Parse({"--version"}, o), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("tentowns ") + TT_VERSION + "\n");
}

}  // namespace
}  // namespace tt
