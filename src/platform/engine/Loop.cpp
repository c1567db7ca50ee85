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

// Whether swaps that should wait for the display do: timed over a run of drawn frames with no
// wait of the loop's own among them (the first run may include a start-up stall). Once.
struct VsyncCheck {
    int frames = 0;
    double start = 0.0;
    bool done = false;
    // After each frame; true when the run shows frames far faster than the display's rate.
    bool TooFast(double now, bool counted, double vsyncFps) {
        if (done) return false;
        if (!counted) {
            frames = 0;
            start = now;
            return false;
        }
        if (++frames < VSYNC_CHECK_FRAMES) return false;
        done = true;
        return VSYNC_CHECK_FRAMES / (now - start) > VSYNC_CHECK_RATIO * vsyncFps;
    }
};

}  // namespace

std::int64_t RunLoop(Scene& scene, const LoopOptions& options) {
    constexpr float MAX_FRAME_TIME = 0.1f;  // a stall (window drag, debugger) is not replayed
    const LoopClock clock = options.clock.now ? options.clock : SystemClock();
    std::int64_t frames = 0;
    double elapsed = 0.0;
    double last = clock.now();
    double deadline = last;  // when the next paced frame may begin
    float lastDt = options.headless ? options.headlessFrameTime : 0.0f;
    double maxFps = options.maxFps;
    VsyncCheck vsyncCheck;
    bool slept = false;  // after the last frame
    while (!scene.quitRequested()) {
        if (options.frames >= 0 && frames >= options.frames) break;
        // Stop at the frame boundary nearest the budget: 0.02 s frames add up to a hair under
        // 2 s after 100 frames, and a 101st frame would overshoot by almost a whole frame.
        if (options.seconds >= 0.0 && elapsed + 0.5 * lastDt >= options.seconds) break;
        float dt;
        if (options.headless) {
            dt = options.headlessFrameTime;
        } else {
            const double now = clock.now();
            dt = std::clamp(float(now - last), 0.0f, MAX_FRAME_TIME);
            last = now;
        }
        scene.Frame(dt);
        elapsed += dt;
        lastDt = dt;
        ++frames;
        if (options.keepRunning && !options.keepRunning()) break;
        if (options.headless) continue;

        const double now = clock.now();
        // Some drivers accept vsync and then do not wait: a menu would run at hundreds of
        // frames a second. Such frames get the display's rate as a cap instead.
        if (options.vsyncFps > 0 && maxFps <= 0 &&
            vsyncCheck.TooFast(now, frames > 1 && !slept && Presented(options), options.vsyncFps))
            maxFps = options.vsyncFps;
        // Deadlines step by whole periods so that sleeps that overshoot even out; after a stall
        // longer than a period the schedule starts again rather than rushing to catch up.
        const double period = FramePeriod(options, maxFps);
        deadline = period > 0 ? std::max(deadline + period, now - period) : now;
        slept = deadline > now;
        if (slept) {
            clock.sleepSeconds(deadline - now);
            deadline = std::min(deadline, clock.now());  // woken early: the schedule starts anew
        }
    }
    return frames;
}

}  // namespace tt
