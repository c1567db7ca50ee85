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

// The loop one frame at a time, for a host that calls back once a frame (the browser's frame
// callback) instead of a loop that waits.
class FrameLoop {
  public:
    FrameLoop(Scene& scene, const LoopOptions& options);
    // Runs the next frame; false, and no frame, once the loop has ended.
    bool RunFrame();
    // Seconds from now until the next frame may begin (0: at once).
    double SecondsToNextFrame() const { return wait_; }
    std::int64_t frames() const { return frames_; }

  private:
    Scene& scene_;
    LoopOptions options_;
    std::int64_t frames_ = 0;
    double elapsed_ = 0.0;
    double last_;
    double deadline_;  // when the next paced frame may begin
    float lastDt_;
    double maxFps_;
    double checkStart_;       // start of the run of drawn frames the vsync check times
    int checkFrames_ = 0;     // drawn frames in that run
    bool checkDone_ = false;  // the vsync check is made once
    bool waited_ = false;     // the loop waited after the last frame
    double wait_ = 0.0;
    bool ended_ = false;
};

// Returns the number of frames run.
std::int64_t RunLoop(Scene& scene, const LoopOptions& options);

}  // namespace tt
