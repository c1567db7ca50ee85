/*
 * Pins the process's threads whose names begin with a given prefix to single cores, handing out
 * the allowed cores in turn, and returns how many were bound. On platforms other than desktop
 * Linux it does nothing and returns 0.
 */
#include "platform/engine/ThreadPlacement.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <sched.h>
#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>
#endif

namespace tt {

#if defined(__linux__) && !defined(__ANDROID__)
int SpreadThreadsOverCores(std::string_view namePrefix) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cores.push_back(c);
    if (cores.empty()) return 0;

    std::vector<pid_t> threads;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        // A thread may end while the directory is being read; its name then cannot be read and it
        // is skipped.
        if (!std::getline(comm, name) || !name.starts_with(namePrefix)) continue;
        threads.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    // By thread id, as near to the order of creation as the system tells.
    std::sort(threads.begin(), threads.end());
    int bound = 0;
    // With cores 0, 2 and 3 allowed, five threads get 0, 2, 3, 0, 2.
    for (std::size_t i = 0; i < threads.size(); ++i) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cores[i % cores.size()], &one);
        if (sched_setaffinity(threads[i], sizeof one, &one) == 0) ++bound;
    }
    return bound;
}
#else
int SpreadThreadsOverCores(std::string_view) {
    return 0;
}
#endif

}  // namespace tt
