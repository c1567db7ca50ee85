/*
 * Starts four threads, has SpreadThreadsOverCores pin those whose names share a prefix, and reads
 * each thread's affinity back from the kernel. The first latch holds that call until every thread
 * has set its name and stored its id. The second keeps the threads alive while their masks are
 * read. The thread outside the prefix and the caller must keep the full set of cores.
 */
#include "platform/engine/ThreadPlacement.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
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

}  // namespace
}  // namespace tt
