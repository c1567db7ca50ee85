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

// Seconds a windowed frame should take at least; 0 when frames run free.
double FramePeriod(const LoopOptions& o, double maxFps) {
    if (o.hidden && o.hidden() && o.hiddenFps > 0) return 1.0 / o.hiddenFps;
    return maxFps > 0 ? 1.0 / maxFps : 0.0;
}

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
    double checkStart = last;  // end of the first frame, which may include a start-up stall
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
        if (frames == 1) checkStart = now;
        if (options.vsyncFps > 0 && maxFps <= 0 && frames == 1 + VSYNC_CHECK_FRAMES &&
            VSYNC_CHECK_FRAMES / (now - checkStart) > VSYNC_CHECK_RATIO * options.vsyncFps)
            maxFps = options.vsyncFps;
        // Deadlines step by whole periods so that sleeps that overshoot even out; after a stall
        // longer than a period the schedule starts again rather than rushing to catch up.
        const double period = FramePeriod(options, maxFps);
        deadline = period > 0 ? std::max(deadline + period, now - period) : now;
        if (deadline > now) clock.sleepSeconds(deadline - now);
    }
    return frames;
}

}  // namespace tt
