// AdLoader: the advert network's worker thread. The network times each load on the game's own
// clock and hands it over when its delay is over; the worker draws the house advert of a
// fill, side by side with the game's frames, and hands the outcome back on the main thread
// through the scene's main-thread queue, never calling it from the worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/ui/Picture.h"

namespace tt {

class MainThreadQueue;

struct AdLoad {
    int type = 0;       // AdType
    bool fill = false;  // false: the load fails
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
    ~AdLoader();  // drops the loads not yet drawn and joins the thread
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    void Request(const AdLoad& load);  // any thread
    // Blocks until every load requested so far has been posted to the queue, so that a test
    // or a tool knows what the next frame delivers.
    void WaitIdle();

  private:
    void Run();

    MainThreadQueue& queue_;
    Done done_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<AdLoad> waiting_;
    bool busy_ = false;  // the worker holds a load it has not posted yet
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above is in place
};

}  // namespace tt
