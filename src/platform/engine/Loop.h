// Loop: runs frames of a scene until it quits or a frame or time budget is spent.
//
// A windowed loop measures real time between frames and may hold frames back: to a frame cap
// (for displays without vsync) and to a low rate while nobody can see the window. Headless
// loops run fixed frames as fast as the machine can.
#pragma once

#include <cstdint>
#include <functional>

namespace tt {

class Scene;

// The clock a windowed loop reads and waits on; tests hand in a fake one.
struct LoopClock {
    std::function<double()> now;               // seconds, monotonic
    std::function<void(double)> sleepSeconds;  // waits about that long
};
LoopClock SystemClock();

struct LoopOptions {
    bool headless = false;            // fixed frame time, as fast as the machine can
    float headlessFrameTime = 0.02f;  // seconds of game per headless frame
    std::int64_t frames = -1;         // stop after this many frames (-1: no limit)
    double seconds = -1.0;  // stop at the frame nearest this much unscaled game time (-1: none)
    std::function<bool()> keepRunning;  // checked after every frame; false stops the loop

    // [SECTION] Pacing of windowed frames
    double maxFps = 0.0;              // frames a second at most (0: no cap)
    double vsyncFps = 0.0;            // the display's rate when swaps are meant to wait for it;
                                      // should frames come far faster, a cap at this rate takes
                                      // over (0: nothing is checked)
    std::function<bool()> hidden;     // true while nobody sees the frames (minimised, hidden)
    double hiddenFps = 10.0;          // the rate while hidden: events still answered quickly
    std::function<bool()> presented;  // false when the last frame was left undrawn (nothing
                                      // on screen changed): the next waits for the idle rate
    double idleFps = 10.0;            // frames a second while the screen stands still
    LoopClock clock;                  // empty: SystemClock(). A sleep that ends early (the
                                      // clock woke for an event) starts the next frame at once
};

// Returns the number of frames run.
std::int64_t RunLoop(Scene& scene, const LoopOptions& options);

}  // namespace tt
