/*
 * Runs one worker that holds requested loads until they are due, draws the picture for a filling
 * one and posts the result. Request, the destructor and Run share the waiting list and stop flag
 * under one mutex.
 */
#include "platform/ads/AdLoader.h"

#include <algorithm>

#include "platform/ads/HouseAdverts.h"
#include "platform/engine/MainThreadQueue.h"

namespace tt {

AdLoader::AdLoader(MainThreadQueue& queue, Done done)
    : queue_(queue), done_(std::move(done)), thread_([this] { Run(); }) {}

AdLoader::~AdLoader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the change cannot slip in between the worker's test of the flag
        // and its wait.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void AdLoader::Request(const AdLoad& load) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back({load, Clock::now() + load.delay});
    }
    wake_.notify_all();
}

void AdLoader::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (waiting_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // Due times need not follow request order: a 700 ms load requested 500 ms after an 1800 ms
        // one is due first, at 1200 ms.
        auto next =
            std::min_element(waiting_.begin(), waiting_.end(),
                             [](const Waiting& a, const Waiting& b) { return a.due < b.due; });
        if (const Clock::time_point due = next->due; Clock::now() < due) {
            // A copy: a request made while this waits may move the list's storage.
            wake_.wait_until(lock, due);  // a new request or the stop wakes it early
            continue;
        }
        const AdLoad load = next->load;
        waiting_.erase(next);
        // Drawing happens unlocked, so a slow picture does not hold up Request.
        lock.unlock();
        AdLoadResult result{load.type, load.fill, std::nullopt};
        if (load.fill) result.picture = house::Draw(load.creative);
        queue_.Post([done = done_, result = std::move(result)] { done(result); });
        lock.lock();
    }
}

}  // namespace tt
