// Thread placement: a family of worker threads of this process, one per core.
//
// Workers that share out one job and all wait for the last of them (a software rasteriser's
// threads are the case) lose a frame when the scheduler stacks two on one core while the other
// core idles, which it does on a virtual machine of two cores about once in twenty frames.
#pragma once

#include <string_view>

namespace tt {

// Binds each thread of this process whose name starts with `namePrefix` to its own core of
// the cores the process may use, in the order the threads were made (with more threads than
// cores, they share them round). Returns how many threads were bound; 0 where the system
// cannot name or bind threads.
int SpreadThreadsOverCores(std::string_view namePrefix);

}  // namespace tt
