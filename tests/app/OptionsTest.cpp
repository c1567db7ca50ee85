// The command line: good values reach the options, and bad ones stop the program with exit
// code 2 and a message that names the allowed range in words, before anything starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace tt {
namespace {

// Feeds command lines to ParseOptions and checks what comes back: an exit code, the text written
// to stderr and the filled options. Parse builds an argument list as main would get it and gathers
// the three results in one struct. An empty code means that the program may go on, so the tests of
// bad values expect 2 and those of good values expect no code at all.
struct Parsed {
    std::optional<int> code;
    std::string message;
    Options options;
};

Parsed Parse(std::vector<std::string> args) {
    // The program's name takes the place of argv[0], and it goes in before any pointer is taken,
    // since an insertion moves the strings and would leave earlier pointers dangling.
    args.insert(args.begin(), "tentowns");
    std::vector<char*> argv;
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
    // Several values aim at one slip each: nan compares false with both bounds, 1e400 overflows a
    // double, 4294967360 is 2^32 + 64 and would pass as 64 if cut to 32 bits, and
    // 18446744073709551616 is 2^64, one past the largest seed. The last two cases are about
    // options that do not fit together, not about ranges.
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
    };
    for (const Rejected& c : cases) {
        const Parsed p = Parse(c.args);
        SCOPED_TRACE(c.args.back());
        // An empty code is not equal to 2, so a bad value that is let through fails here.
        EXPECT_EQ(p.code, 2);
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
        EXPECT_LT(p.message.size(), 200u) << "no 309-digit numbers";
    }
}

TEST(OptionsTest, GoodValuesReachTheOptions) {
    // The frames, the seed and both sides of the size sit exactly on their limits, which shows
    // that the bounds are inclusive; the capital X must part the size as well.
    Parsed p = Parse({"--frames", "100000000", "--seed", "18446744073709551615", "--size",
                      "16384X64", "--time", "0.25", "--level", "7", "--car", "3"});
    // Tests whether there is a code, not its value: even a code of 0 would mean a stop.
    ASSERT_FALSE(p.code) << p.message;
    EXPECT_EQ(p.options.frames, 100000000);
    EXPECT_EQ(p.options.seed, UINT64_MAX);
    EXPECT_EQ(p.options.width, 16384);
    EXPECT_EQ(p.options.height, 64);
    // 0.25 has an exact binary form, so comparing for equality is sound.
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

}  // namespace
}  // namespace tt
