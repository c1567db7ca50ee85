#include "platform/engine/Loop.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/Scene.h"

namespace tt {

std::int64_t RunLoop(Scene& scene, const LoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    constexpr float MAX_FRAME_TIME = 0.1f;  // a stall (window drag, debugger) is not replayed
    std::int64_t frames = 0;
    double elapsed = 0.0;
    auto last = Clock::now();
    float lastDt = options.headless ? options.headlessFrameTime : 0.0f;
    while (!scene.quitRequested()) {
        if (options.frames >= 0 && frames >= options.frames) break;
        // Stop at the frame boundary nearest the budget: 0.02 s frames add up to a hair under
        // 2 s after 100 frames, and a 101st frame would overshoot by almost a whole frame.
        if (options.seconds >= 0.0 && elapsed + 0.5 * lastDt >= options.seconds) break;
        float dt;
        if (options.headless) {
            dt = options.headlessFrameTime;
        } else {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            dt = std::clamp(dt, 0.0f, MAX_FRAME_TIME);
        }
        scene.Frame(dt);
        elapsed += dt;
        lastDt = dt;
        ++frames;
        if (options.keepRunning && !options.keepRunning()) break;
    }
    return frames;
}

}  // namespace tt
