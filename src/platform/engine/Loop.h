// Loop: runs frames of a scene until it quits or a frame or time budget is spent.
#pragma once

#include <cstdint>
#include <functional>

namespace tt {

class Scene;

struct LoopOptions {
    bool headless = false;            // fixed frame time, as fast as the machine can
    float headlessFrameTime = 0.02f;  // seconds of game per headless frame
    std::int64_t frames = -1;         // stop after this many frames (-1: no limit)
    double seconds = -1.0;  // stop at the frame nearest this much unscaled game time (-1: none)
    std::function<bool()> keepRunning;  // checked after every frame; false stops the loop
};

// Returns the number of frames run.
std::int64_t RunLoop(Scene& scene, const LoopOptions& options);

}  // namespace tt
