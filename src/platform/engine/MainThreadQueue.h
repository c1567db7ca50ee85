// MainThreadQueue: any thread may post work; the loop runs it at the start of the next frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace tt {

class MainThreadQueue {
  public:
    void Post(std::function<void()> work);  // thread-safe
    void Drain();                           // main thread: run everything posted so far
    bool Empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace tt
