/*
 * Lists the process's threads from Linux's /proc and pins those whose name starts with a prefix to
 * one core each, going round the allowed cores. A watch keeps the thread ids present when it was
 * built, then polls the same listing until no newer thread is still running under its maker's
 * name. Build the watch before the threads are made, wait on it, and spread afterwards, because
 * spreading finds threads by the names they have by then. On other systems nothing is bound and a
 * wait succeeds at once.
 */
#include "platform/engine/ThreadPlacement.h"

#include <algorithm>
#include <thread>

#if defined(__linux__) && !defined(__ANDROID__)
#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#endif

namespace tt {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

struct ThreadName {
    long id;
    std::string name;
    char state = '?';  // R running or waiting to run, S or D asleep, ...
};

// Every thread of this process with its name, by id (as near to the order of creation as the
// system tells). A thread that ended while it was read is left out.
std::vector<ThreadName> Threads() {
    std::vector<ThreadName> threads;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(entry.path() / "comm"), stat(entry.path() / "stat");
        std::string name, line;
        if (!std::getline(comm, name) || !std::getline(stat, line)) continue;
        // "id (name) state ...": the name may hold spaces and brackets of its own.
        const std::size_t close = line.rfind(')');
        // The state letter stands two places after the last bracket: in "7 (a) b) S" that bracket
        // is at 7 and S at 9.
        const char state =
            close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
        threads.push_back({std::stol(entry.path().filename().string()), std::move(name), state});
    }
    std::sort(threads.begin(), threads.end(),
              [](const ThreadName& a, const ThreadName& b) { return a.id < b.id; });
    return threads;
}

std::string OwnName() {
    std::ifstream comm("/proc/thread-self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

int SpreadThreadsOverCores(std::string_view namePrefix) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Id 0 asks for the calling thread's mask, so a caller already bound to one core would send
    // every match there.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cores.push_back(c);
    if (cores.empty()) return 0;

    int found = 0, bound = 0;
    for (const ThreadName& t : Threads()) {
        if (!t.name.starts_with(namePrefix)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        // With cores {0, 2}, three matches go to 0, 2 and 0. The turn advances even when binding
        // fails.
        CPU_SET(cores[std::size_t(found++) % cores.size()], &one);
        if (sched_setaffinity(static_cast<pid_t>(t.id), sizeof one, &one) == 0) ++bound;
    }
    return bound;
}

NewThreadsWatch::NewThreadsWatch() : inherited_(OwnName()) {
    // Threads() sorts by id, and the binary search in WaitUntilSettled relies on that order.
    for (const ThreadName& t : Threads()) before_.push_back(t.id);
}

bool NewThreadsWatch::WaitUntilSettled(std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    auto settled = [&] {
        for (const ThreadName& t : Threads())
            if (t.name == inherited_ && t.state == 'R' &&
                !std::binary_search(before_.begin(), before_.end(), t.id))
                return false;
        return true;
    };
    for (;;) {
        // Tested before the deadline, so a limit of zero still gets one look.
        if (settled()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
#else
int SpreadThreadsOverCores(std::string_view) {
    return 0;
}

NewThreadsWatch::NewThreadsWatch() = default;

bool NewThreadsWatch::WaitUntilSettled(std::chrono::milliseconds) const {
    return true;
}
#endif

}  // namespace tt
