/*
 * Draws adverts on a worker thread, in request order, and posts each outcome to the main-thread
 * queue. One mutex guards the waiting loads and both flags.
 */
#include "platform/ads/AdLoader.h"

#include "platform/ads/HouseAdverts.h"
#include "platform/engine/MainThreadQueue.h"

namespace tt {

AdLoader::AdLoader(MainThreadQueue& queue, Done done)
    : queue_(queue), done_(std::move(done)), thread_([this] { Run(); }) {}

AdLoader::~AdLoader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void AdLoader::Request(const AdLoad& load) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(load);
    }
    wake_.notify_all();
}

void AdLoader::WaitIdle() {
    std::unique_lock lock(mutex_);
    // A stop also ends the wait, even with loads still waiting.
    idle_.wait(lock, [this] { return stop_ || (waiting_.empty() && !busy_); });
}

void AdLoader::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (waiting_.empty()) {
            // Looping back after each wake rechecks both conditions, so a spurious wake does no
            // harm.
            wake_.wait(lock);
            continue;
        }
        const AdLoad load = waiting_.front();
        waiting_.pop_front();
        // Set under the lock that covered the pop, so WaitIdle cannot mistake a load in hand for
        // idleness.
        busy_ = true;
        lock.unlock();
        AdLoadResult result{load.type, load.fill, std::nullopt};
        if (load.fill) result.picture = house::Draw(load.creative);
        queue_.Post([done = done_, result = std::move(result)] { done(result); });
        lock.lock();
        busy_ = false;
        if (waiting_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace tt
