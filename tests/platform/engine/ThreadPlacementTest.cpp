#include "platform/engine/ThreadPlacement.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tt {
namespace {

std::set<int> Cores(pid_t thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::set<int> cores;
    // A failed read gives an empty set, which the size checks in the test reject.
    if (sched_getaffinity(thread, sizeof set, &set) != 0) return cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cores.insert(c);
    return cores;
}

TEST(ThreadPlacement, EachNamedThreadGetsItsOwnCoreAndTheRestKeepTheirs) {
    const std::set<int> allowed = Cores(0);
    ASSERT_FALSE(allowed.empty());
    constexpr int WORKERS = 3;
    std::latch named(WORKERS + 1), done(1);
    std::vector<std::atomic<pid_t>> ids(WORKERS + 1);
    std::vector<std::jthread> threads;
    // Three workers of the family and one whose name only starts alike.
    for (int i = 0; i <= WORKERS; ++i)
        threads.emplace_back([&, i] {
            // The odd one out is shorter than the prefix, so it must not match.
            const std::string name = i < WORKERS ? "tt-spread-" + std::to_string(i) : "tt-sprea";
            pthread_setname_np(pthread_self(), name.c_str());
            ids[i] = gettid();
            named.count_down();
            done.wait();
        });
    named.wait();

    EXPECT_EQ(SpreadThreadsOverCores("tt-spread-"), WORKERS);
    std::set<int> used;
    for (int i = 0; i < WORKERS; ++i) {
        const std::set<int> cores = Cores(ids[i]);
        ASSERT_EQ(cores.size(), 1u) << "worker " << i;
        EXPECT_TRUE(allowed.count(*cores.begin())) << "worker " << i << " on a core not ours";
        used.insert(*cores.begin());
    }
    // With fewer cores than workers some must share: on two allowed cores, three workers use two.
    EXPECT_EQ(used.size(), std::min<std::size_t>(WORKERS, allowed.size())) << "each its own";
    EXPECT_EQ(Cores(ids[WORKERS]), allowed);
    EXPECT_EQ(Cores(0), allowed) << "the caller";
    done.count_down();
}

// Threads made after the watch name themselves late (as a driver's do once they run), and one
// sleeps under its maker's name for good (as a driver's pool of helpers does): the wait ends
// when the last has its name, and then every one of the family is bound.
TEST(ThreadPlacement, ThreadsThatNameThemselvesLateAreWaitedForAndBound) {
    constexpr int WORKERS = 2;
    const std::set<int> allowed = Cores(0);
    const NewThreadsWatch watch;
    EXPECT_TRUE(watch.WaitUntilSettled(std::chrono::milliseconds(0))) << "no new thread yet";
    std::atomic<bool> go{false};
    std::latch done(1);
    std::vector<std::atomic<pid_t>> ids(WORKERS + 1);
    std::vector<std::jthread> threads;
    for (int i = 0; i < WORKERS; ++i)
        threads.emplace_back([&, i] {
            ids[i] = gettid();
            while (!go) std::this_thread::yield();  // not yet run as far as its name
            pthread_setname_np(pthread_self(), ("tt-late-" + std::to_string(i)).c_str());
            done.wait();
        });
    threads.emplace_back([&] {
        ids[WORKERS] = gettid();
        done.wait();
    });
    for (auto& id : ids)
        while (id == 0) std::this_thread::yield();
    EXPECT_FALSE(watch.WaitUntilSettled(std::chrono::milliseconds(0))) << "made, not named yet";
    std::jthread namer([&] { go = true; });
    ASSERT_TRUE(watch.WaitUntilSettled(std::chrono::seconds(30)));
    EXPECT_EQ(SpreadThreadsOverCores("tt-late-"), WORKERS);
    for (int i = 0; i < WORKERS; ++i) EXPECT_EQ(Cores(ids[i]).size(), 1u) << "worker " << i;
    EXPECT_EQ(Cores(ids[WORKERS]), allowed) << "the sleeper is no worker";
    done.count_down();
}

}  // namespace
}  // namespace tt
