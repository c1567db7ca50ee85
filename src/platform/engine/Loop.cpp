#include "platform/engine/Loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/engine/Scene.h"

namespace tt {

LoopClock SystemClock() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    return {[start] { return std::chrono::duration<double>(Clock::now() - start).count(); },
            [](double seconds) {
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            }};
}

namespace {

// Frames over which a vsync that does not wait is noticed, and how much faster than the
// display's rate frames must come for that.
constexpr int VSYNC_CHECK_FRAMES = 30;
constexpr double VSYNC_CHECK_RATIO = 1.5;

bool Presented(const LoopOptions& o) {
    return !o.presented || o.presented();
}

// Seconds a windowed frame should take at least; 0 when frames run free.
double FramePeriod(const LoopOptions& o, double maxFps) {
    if (o.hidden && o.hidden() && o.hiddenFps > 0) return 1.0 / o.hiddenFps;
    if (!Presented(o) && o.idleFps > 0) return 1.0 / o.idleFps;
    return maxFps > 0 ? 1.0 / maxFps : 0.0;
}

}  // namespace

FrameLoop::FrameLoop(Scene& scene, const LoopOptions& options) : scene_(scene), options_(options) {
    if (!options_.clock.now) options_.clock = SystemClock();
    last_ = deadline_ = checkStart_ = options_.clock.now();
    lastDt_ = options_.headless ? options_.headlessFrameTime : 0.0f;
    maxFps_ = options_.maxFps;
}

bool FrameLoop::RunFrame() {
    constexpr float MAX_FRAME_TIME = 0.1f;  // a stall (window drag, debugger) is not replayed
    const LoopOptions& o = options_;
    // Woken before the deadline (an event ended the wait): the schedule starts anew.
    if (waited_) deadline_ = std::min(deadline_, o.clock.now());
    wait_ = 0.0;
    if (ended_ || scene_.quitRequested()) return false;
    if (o.frames >= 0 && frames_ >= o.frames) return false;
    // Stop at the frame boundary nearest the budget: 0.02 s frames add up to a hair under
    // 2 s after 100 frames, and a 101st frame would overshoot by almost a whole frame.
    if (o.seconds >= 0.0 && elapsed_ + 0.5 * lastDt_ >= o.seconds) return false;
    float dt;
    if (o.headless) {
        dt = o.headlessFrameTime;
    } else {
        const double now = o.clock.now();
        dt = std::clamp(float(now - last_), 0.0f, MAX_FRAME_TIME);
        last_ = now;
    }
    scene_.Frame(dt);
    elapsed_ += dt;
    lastDt_ = dt;
    ++frames_;
    if (o.keepRunning && !o.keepRunning()) ended_ = true;
    if (o.headless || ended_) return true;

    const double now = o.clock.now();
    // Some drivers accept vsync and then do not wait: a menu would run at hundreds of
    // frames a second. Such frames get the display's rate as a cap instead. Timed once, over
    // a run of drawn frames with no wait of the loop's own among them (the first run may
    // include a start-up stall).
    if (o.vsyncFps > 0 && maxFps_ <= 0 && !checkDone_) {
        if (frames_ <= 1 || waited_ || !Presented(o)) {
            checkFrames_ = 0;
            checkStart_ = now;
        } else if (++checkFrames_ >= VSYNC_CHECK_FRAMES) {
            checkDone_ = true;
            if (VSYNC_CHECK_FRAMES / (now - checkStart_) > VSYNC_CHECK_RATIO * o.vsyncFps)
                maxFps_ = o.vsyncFps;
        }
    }
    // Deadlines step by whole periods so that sleeps that overshoot even out; after a stall
    // longer than a period the schedule starts again rather than rushing to catch up.
    const double period = FramePeriod(o, maxFps_);
    deadline_ = period > 0 ? std::max(deadline_ + period, now - period) : now;
    waited_ = deadline_ > now;
    if (waited_) wait_ = deadline_ - now;
    return true;
}

std::int64_t RunLoop(Scene& scene, const LoopOptions& options) {
    FrameLoop loop(scene, options);
    const LoopClock clock = options.clock.now ? options.clock : SystemClock();
    while (loop.RunFrame())
        if (loop.SecondsToNextFrame() > 0) clock.sleepSeconds(loop.SecondsToNextFrame());
    return loop.frames();
}

}  // namespace tt
