// Thread placement: a family of worker threads of this process, one per core.
//
// Workers that share out one job and all wait for the last of them (a software rasteriser's
// threads are the case) lose a frame when the scheduler stacks two on one core while the other
// core idles, which it does on a virtual machine of two cores about once in twenty frames.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

// Binds each thread of this process whose name starts with `namePrefix` to its own core of
// the cores the process may use, in the order the threads were made (with more threads than
// cores, they share them round). Returns how many threads were bound; 0 where the system
// cannot name or bind threads.
int SpreadThreadsOverCores(std::string_view namePrefix);

// The threads a library is about to make (a GL driver's, while its context is created) name
// themselves once they run, which may be after the call that made them returns. A watch
// taken before that call tells which threads came since and waits for them to settle.
class NewThreadsWatch {
  public:
    NewThreadsWatch();  // the threads there are now
    // Waits until every thread made since the watch was taken has named itself or sleeps
    // (a thread names itself first of all, so one asleep under its maker's name never
    // will), at most `limit`. Returns whether they all had.
    bool WaitUntilSettled(std::chrono::milliseconds limit = std::chrono::milliseconds(500)) const;

  private:
    std::vector<long> before_;  // thread ids
    std::string inherited_;     // the name a thread made by the caller starts with
};

}  // namespace tt
