// AdLoader: the advert network's worker thread. Each load waits out its delay there, side by
// side with the others, then draws its house advert when it fills; the outcome is handed back
// on the main thread through the scene's main-thread queue, never called from the worker.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ui/Picture.h"

namespace tt {

class MainThreadQueue;

struct AdLoad {
    int type = 0;  // AdType
    std::chrono::milliseconds delay{0};
    bool fill = false;  // false: the load fails when its delay is over
    int creative = 0;   // which house advert to draw
};

struct AdLoadResult {
    int type = 0;
    bool fill = false;
    std::optional<Picture> picture;  // a fill's advert
};

class AdLoader {
  public:
    using Done = std::function<void(AdLoadResult)>;
    // done runs on the main thread, from the queue.
    AdLoader(MainThreadQueue& queue, Done done);
    ~AdLoader();  // drops the loads still waiting and joins the thread
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    void Request(const AdLoad& load);  // any thread

  private:
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        AdLoad load;
        Clock::time_point due;
    };
    void Run();

    MainThreadQueue& queue_;
    Done done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Waiting> waiting_;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above is in place
};

}  // namespace tt
