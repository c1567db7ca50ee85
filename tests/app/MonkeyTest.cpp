// The monkey: seeded random play across every screen with the game's invariants checked after
// every event. A bounded run per seed here; `make soak` runs a million events (MonkeySoak).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "Monkey.h"
#include "game/data/Constants.h"

namespace tt {
namespace {

// Plays the game with random events and fails on a broken invariant, in two ways: four short runs
// with set seeds and settings, and a long soak that runs only when an environment variable asks
// for it. Both hand options to RunMonkey and read its result, where an empty failure text means
// that the run held. The soak also adds up the counts of its runs and prints them at the end. A
// separate test checks sample moves against the table of allowed menu changes.
struct MonkeyCase {
    std::uint64_t seed;
    bool mobile;
    bool primed;
    bool adverts;
};

class MonkeyRun : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(MonkeyRun, KeepsEveryInvariantForFiveThousandEvents) {
    const MonkeyCase c = GetParam();
    const MonkeyResult r = RunMonkey({.seed = c.seed,
                                      .events = 5000,
                                      .mobile = c.mobile,
                                      .primed = c.primed,
                                      .adverts = c.adverts});
    EXPECT_EQ(r.failure, "") << "seed " << c.seed << (c.mobile ? " --mobile" : "") << ", event "
                             << r.events << "; last events:\n"
                             << r.trail;
    // Checked apart from the failure text, so that a run which stops early without giving a reason
    // still fails.
    EXPECT_EQ(r.events, 5000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun,
                         ::testing::Values(MonkeyCase{1, false, false, false},
                                           MonkeyCase{2, false, true, false},
                                           MonkeyCase{3, true, false, true},
                                           MonkeyCase{4, true, true, true}),
                         [](const auto& info) {
                             // googletest needs names that are unique in the suite and free of
                             // spaces and dashes; the seed keeps them apart. The first case
                             // becomes Seed1Desktop, the third Seed3MobileAdverts.
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.mobile ? "Mobile" : "Desktop") +
                                    (info.param.primed ? "Primed" : "") +
                                    (info.param.adverts ? "Adverts" : "");
                         });

// The table itself: the back key's and the buttons' moves are in it, jumps are not.
TEST(MonkeyTable, FollowsTheNavigationTable) {
    using M = Constants::Menu;
    struct Move {
        int from, to;
        bool allowed;
    };
    // The last two moves use -1 as a start and 18 as a target, just outside the states 0 to 17:
    // the table must answer false for them too.
    for (Move m :
         {Move{M::MAIN, M::MAP, true}, Move{M::MAP, M::TIME, true}, Move{M::TIME, M::GAME, true},
          Move{M::GAME, M::ACHIEVEMENT, true}, Move{M::MENU, M::ACHIEVEMENT, true},
          Move{M::CHECKPOINT, M::FEEDBACK, true}, Move{M::CONGRATULATIONS, M::MAIN, true},
          Move{M::MAIN, M::GAME, false}, Move{M::MAP, M::GAME, false}, Move{M::GAME, M::MAP, false},
          Move{M::MENU, M::MAP, false}, Move{M::ACHIEVEMENT, M::MAP, false},
          Move{-1, M::MAIN, false}, Move{M::MAIN, 18, false}})
        EXPECT_EQ(MonkeyTransitionAllowed(m.from, m.to), m.allowed) << m.from << " -> " << m.to;
}

// `make soak`: TT_SOAK_EVENTS events (TT_SOAK_SEED, else a fresh seed), reported with events
// per second and the seed of any failure.
TEST(MonkeySoak, MillionEvents) {
    const char* events = std::getenv("TT_SOAK_EVENTS");
    if (!events) GTEST_SKIP() << "set TT_SOAK_EVENTS (make soak)";
    const char* seedText = std::getenv("TT_SOAK_SEED");
    const std::uint64_t seed =
        seedText ? std::strtoull(seedText, nullptr, 10) : std::random_device{}();
    const std::int64_t total = std::strtoll(events, nullptr, 10);
    constexpr std::int64_t CHUNK = 50'000;  // a fresh game now and then, in turn on each path
    std::int64_t done = 0, frames = 0, advertEvents = 0;
    std::array<std::int64_t, 18> visits{};
    // A steady clock, because a change of the system time during a long run would spoil the rate.
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; done < total; ++run) {
        // Each chunk gets its own seed, the base plus the chunk's number, so that no two chunks of
        // a soak repeat the same play.
        const std::uint64_t runSeed = seed + static_cast<std::uint64_t>(run);
        // The three settings work like the bits of the run number, so eight chunks cover all eight
        // combinations, the first four with adverts. Run 5, for example, is mobile (5 % 2 = 1),
        // not primed (5 / 2 % 2 = 0) and without adverts (5 / 4 % 2 = 1).
        const bool mobile = run % 2 == 1, primed = run / 2 % 2 == 1, adverts = run / 4 % 2 == 0;
        // The last chunk is cut to what is left: a total of 120,000 runs as 50,000, 50,000 and
        // 20,000.
        const MonkeyResult r = RunMonkey({.seed = runSeed,
                                          .events = std::min(CHUNK, total - done),
                                          .mobile = mobile,
                                          .primed = primed,
                                          .adverts = adverts});
        done += r.events;
        frames += r.frames;
        advertEvents += r.advertEvents;
        for (std::size_t s = 0; s < visits.size(); ++s) visits[s] += r.visits[s];
        // Leaves the test at the first failing chunk, so the totals below are printed only if
        // every chunk held. The message gives the chunk's own seed and settings, because the
        // settings follow from the run number and the base seed alone would not show them.
        ASSERT_EQ(r.failure, "") << "monkey failure with seed " << runSeed
                                 << (mobile ? " mobile" : "") << (primed ? " primed" : "")
                                 << (adverts ? " adverts" : "") << " at event " << r.events
                                 << "; last events:\n"
                                 << r.trail;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("monkey soak: %lld events, %lld frames in %.1f s: %.0f events/s (seed %llu)\n",
                static_cast<long long>(done), static_cast<long long>(frames), seconds,
                double(done) / seconds, static_cast<unsigned long long>(seed));
    std::printf("monkey soak: %lld events ended with an advert shown\n",
                static_cast<long long>(advertEvents));
    std::printf("monkey soak: events ending in each menu state 0..17:");
    for (std::int64_t v : visits) std::printf(" %lld", static_cast<long long>(v));
    std::printf("\n");
}

}  // namespace
}  // namespace tt
