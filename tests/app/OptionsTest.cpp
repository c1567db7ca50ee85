// The command line: good values reach the options, and bad ones stop the program with exit
// code 2 and a message that names the allowed range in words, before anything starts.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/Options.h"

namespace tt {
namespace {

// Each test passes its arguments through Parse, which runs ParseOptions and returns the exit code,
// the captured stderr and the filled Options together. An empty code means the program would carry
// on, 2 is a rejection and 0 the end of a --help run. The last test reads two sets of option
// names, one from the help text and one from the man page's source, and compares them in both
// directions.
struct Parsed {
    std::optional<int> code;
    std::string message;
    Options options;
};

// The list is taken by value because the program name is put in front of it and argv needs
// writable characters. Two arguments such as --seed and -1 give an argc of 3.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tentowns");
    std::vector<char*> argv;
    // The loop goes by reference so that the pointers lead into args itself; args must not change
    // or go away before the parsing is done.
    for (std::string& a : args) argv.push_back(a.data());
    Parsed p;
    ::testing::internal::CaptureStderr();
    p.code = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options);
    p.message = ::testing::internal::GetCapturedStderr();
    return p;
}

struct Rejected {
    std::vector<std::string> args;
    std::string says;  // part of the message
};

TEST(OptionsTest, AbsurdOrNonFiniteValuesStopWithCodeTwoAndTheRangeInWords) {
    // Some values sit just past a limit of the number type: 4294967360 is 2^32 + 64, which cut to
    // 32 bits would pass as a width of 64, and 18446744073709551616 is 2^64, one more than the
    // largest seed.
    const Rejected cases[] = {
        {{"--seconds", "nan"}, "from 0 to 1 million"},
        {{"--seconds", "inf"}, "from 0 to 1 million"},
        {{"--seconds", "-1"}, "from 0 to 1 million"},
        {{"--seconds", "1e400"}, "from 0 to 1 million"},
        {{"--seconds", "2000000"}, "from 0 to 1 million"},
        {{"--seconds", "2s"}, "from 0 to 1 million"},
        {{"--frames", "99999999999999999999"}, "whole number from 0 to 100 million"},
        {{"--frames", "-5"}, "whole number from 0 to 100 million"},
        {{"--frames", "1.5"}, "whole number from 0 to 100 million"},
        {{"--frames", "200000000"}, "whole number from 0 to 100 million"},
        {{"--frames", ""}, "whole number from 0 to 100 million"},
        {{"--size", "4294967360x720"}, "each from 64 to 16384"},
        {{"--size", "1280x720x"}, "each from 64 to 16384"},
        {{"--size", "1280 x720"}, "each from 64 to 16384"},
        {{"--size", "63x720"}, "each from 64 to 16384"},
        {{"--size", "x720"}, "each from 64 to 16384"},
        {{"--time", "nan"}, "fraction from 0 to 1"},
        {{"--time", "1.01"}, "fraction from 0 to 1"},
        {{"--seed", "-1"}, "from 0 to 2^64 - 1"},
        {{"--seed", "18446744073709551616"}, "from 0 to 2^64 - 1"},
        {{"--headless", "--screenshot", "a.png"}, "needs a window"},
        {{"--autopilot"}, "needs --level"},
        {{"--script", ""}, "needs a file name, or - for standard input"},
        {{"--script", "/dev/zero"}, "is not a regular file or a pipe"},
        {{"--script", "/"}, "is not a regular file or a pipe"},
        {{"--script", "/nonexistent/play.jsonl"}, "No such file or directory"},
    };
    for (const Rejected& c : cases) {
        const Parsed p = Parse(c.args);
        SCOPED_TRACE(c.args.back());
        // An empty code is unequal to 2, so a bad value that was accepted fails here too.
        EXPECT_EQ(p.code, 2);
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
        EXPECT_LT(p.message.size(), 200u) << "no 309-digit numbers";
    }
}

TEST(OptionsTest, GoodValuesReachTheOptions) {
    Parsed p = Parse({"--frames", "100000000", "--seed", "18446744073709551615", "--size",
                      "16384X64", "--time", "0.25", "--level", "7", "--car", "3"});
    // This asks whether a code is present, not what it is: a code of 0 would also fail.
    ASSERT_FALSE(p.code) << p.message;
    EXPECT_EQ(p.options.frames, 100000000);
    EXPECT_EQ(p.options.seed, UINT64_MAX);
    EXPECT_EQ(p.options.width, 16384);
    EXPECT_EQ(p.options.height, 64);
    // 0.25 has an exact binary form, so plain equality holds; the same goes for 2.5 below.
    EXPECT_EQ(p.options.time, 0.25f);
    EXPECT_EQ(p.options.level, 7);
    EXPECT_EQ(p.options.car, 3);

    p = Parse({"--seconds", "2.5", "--screenshot", "a.png"});
    ASSERT_FALSE(p.code) << p.message;
    EXPECT_EQ(p.options.seconds, 2.5);
    EXPECT_EQ(p.options.frames, -1) << "the run is timed, the picture taken at its end";

    p = Parse({"--screenshot", "a.png"});
    ASSERT_FALSE(p.code) << p.message;
    EXPECT_EQ(p.options.frames, 1) << "one frame is enough for a picture";
}

// The man page documents every option of --help under OPTIONS, and no other.
TEST(OptionsTest, TheManPageListsEveryOptionOfHelp) {
    ::testing::internal::CaptureStdout();
    const Parsed help = Parse({"--help"});
    // The capture redirects the file descriptor, so text still in the stream's buffer would be
    // missed.
    std::cout.flush();
    const std::string text = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(help.code, 0);
    const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> listed;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        listed.insert(it->str());
    // Without this floor an empty help text would let the first comparison below pass with nothing
    // checked.
    ASSERT_GT(listed.size(), 20u) << text;

    std::ifstream page(std::string(TT_SOURCE_DIR) + "/packaging/tentowns.6.in");
    ASSERT_TRUE(page) << "the man page's source";
    // The option named by each entry of the OPTIONS section: the line after .TP.
    std::set<std::string> documented;
    bool options = false, entry = false;
    for (std::string line; std::getline(page, line);) {
        // Only a section heading changes the flag, so it holds for every line until the next one.
        if (line.starts_with(".SH")) options = line == ".SH OPTIONS";
        if (options && entry) {
            // The page's source writes a hyphen as \-, so \-\-seed becomes --seed before the
            // search.
            std::string plain = std::regex_replace(line, std::regex(R"(\\-)"), "-");
            std::smatch m;
            if (std::regex_search(plain, m, std::regex("--[a-z][a-z-]*")))
                documented.insert(m.str());
        }
        // Set last, so that the check above sees what the previous line was.
        entry = options && line == ".TP";
    }
    for (const std::string& name : listed)
        EXPECT_TRUE(documented.count(name)) << name << " of --help is not in the man page";
    for (const std::string& name : documented)
        EXPECT_TRUE(listed.count(name)) << name << " of the man page is not in --help";
}

}  // namespace
}  // namespace tt
