// The monkey: seeded random play across every screen with the game's invariants checked after
// every event. A bounded run per seed here, planted faults it must catch, and `make soak`'s
// million events (MonkeySoak).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "Monkey.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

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
                         [](const auto& test) {
                             return "Seed" + std::to_string(test.param.seed) +
                                    (test.param.mobile ? "Mobile" : "Desktop") +
                                    (test.param.primed ? "Primed" : "") +
                                    (test.param.adverts ? "Adverts" : "");
                         });

// A fault planted in the game, run every frame after the game's own components.
class PlantedFault : public Component {
  public:
    std::function<void(MonkeyGame&)> fault;
    MonkeyGame* game = nullptr;
    void Update() override { fault(*game); }
};

struct FaultCase {
    const char* name;
    void (*fault)(MonkeyGame&);
    const char* caught;  // what the monkey's report says
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class MonkeyCatches : public ::testing::TestWithParam<FaultCase> {};

// Each kind of fault the monkey looks for, planted where random play reaches it, is caught
// within the events of a normal run and reported with its trail.
TEST_P(MonkeyCatches, APlantedFault) {
    const FaultCase& c = GetParam();
    const MonkeyResult r = RunMonkey({.seed = 1, .events = 5000}, [&](MonkeyGame& game) {
        auto& planted = game.scene.CreateObject("fault").AddComponent<PlantedFault>();
        planted.game = &game;
        planted.fault = c.fault;
    });
    EXPECT_NE(r.failure.find(c.caught), std::string::npos) << r.failure;
    EXPECT_LT(r.events, 5000);
    EXPECT_FALSE(r.trail.empty());
}

using M = Constants::Menu;
INSTANTIATE_TEST_SUITE_P(Faults, MonkeyCatches,
                         ::testing::Values(
                             // The pause menu forgets to switch the driving screen off.
                             FaultCase{"ScreenLeftOn",
                                       [](MonkeyGame& g) {
                                           ManagerMenu& m = *g.refs.manager_menu;
                                           if (m.state() == M::MENU) m.canvas_game->SetActive(true);
                                       },
                                       "the screens shown are"},
                             // The pause menu's pause never takes hold.
                             FaultCase{"PauseLost",
                                       [](MonkeyGame& g) {
                                           if (g.refs.manager_menu->state() == M::MENU)
                                               g.scene.time.timeScale = 1.0f;
                                       },
                                       "time scale 1"},
                             // Leaving the map for the main menu starts a level instead.
                             FaultCase{"JumpOffTheTable",
                                       [](MonkeyGame& g) {
                                           ManagerMenu& m = *g.refs.manager_menu;
                                           if (m.state() == M::MAP &&
                                               g.scene.time.frameCount % 50 == 0)
                                               m.OnClickTimeOk();
                                       },
                                       "not along the navigation table"},
                             // The settings screen stores a volume beyond its range.
                             FaultCase{"StoredOutOfRange",
                                       [](MonkeyGame& g) {
                                           if (g.refs.manager_menu->state() == M::SETTINGS)
                                               g.refs.manager_prefs->SetMusic(1.5f);
                                       },
                                       "stored values out of range: music=1.5"},
                             // Closing the credits quits the game.
                             FaultCase{"Quits",
                                       [](MonkeyGame& g) {
                                           if (g.refs.manager_menu->state() == M::CREDITS)
                                               g.refs.manager_menu->OnClickExitYes();
                                       },
                                       "the game quit"}),
                         [](const auto& test) { return std::string(test.param.name); });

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
