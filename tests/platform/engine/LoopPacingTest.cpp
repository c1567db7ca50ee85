// Pacing of windowed frames on a fake clock: the frame cap, the low rate while hidden, frames
// that run free, and sleeps that overshoot or frames that overrun the cap.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Loop.h"
#include "platform/engine/Scene.h"

namespace tt {
namespace {

// A clock that advances only by the work a frame does and by the loop's sleeps.
struct FakeClock {
    double t = 100.0;
    double work = 0.004;     // seconds each frame's own work takes
    double oversleep = 0.0;  // every sleep lasts this much longer than asked
    int sleeps = 0;
    LoopClock Clock() {
        return {[this] { return t; },
                [this](double s) {
                    t += s + oversleep;
                    ++sleeps;
                }};
    }
};

struct Paced {
    double seconds;             // fake time taken by the frames
    std::vector<float> deltas;  // real frame times the scene saw
    int sleeps;
};

Paced RunFrames(LoopOptions o, FakeClock clock, int frames) {
    Scene scene;
    Paced run;
    o.frames = frames;
    o.clock = clock.Clock();
    o.keepRunning = [&] {
        run.deltas.push_back(scene.time.unscaledDeltaTime);
        clock.t += clock.work;
        return true;
    };
    const double start = clock.t;
    RunLoop(scene, o);
    run.seconds = clock.t - start;
    run.sleeps = clock.sleeps;
    return run;
}

TEST(LoopPacing, WindowedFramesKeepToTheCapOrTheHiddenRate) {
    const struct Case {
        const char* what;
        double maxFps;
        bool hidden;
        double work, oversleep;
        double framesPerSecond;  // expected, over the run
    } cases[] = {
        {"capped at 60", 60, false, 0.004, 0.0, 60},
        {"sleeps that overshoot even out", 60, false, 0.004, 0.002, 60},
        {"hidden: 10 a second, whatever the cap", 60, true, 0.004, 0.0, 10},
        {"hidden without a cap", 0, true, 0.004, 0.0, 10},
        {"frames slower than the cap are not held", 60, false, 0.030, 0.0, 1 / 0.030},
        {"no cap: as fast as the work", 0, false, 0.004, 0.0, 1 / 0.004},
    };
    for (const Case& c : cases) {
        LoopOptions o;
        o.maxFps = c.maxFps;
        o.hidden = [&c] { return c.hidden; };
        FakeClock clock;
        clock.work = c.work;
        clock.oversleep = c.oversleep;
        const int frames = 121;
        const Paced run = RunFrames(o, clock, frames);
        EXPECT_NEAR((frames - 1) / run.seconds, c.framesPerSecond, c.framesPerSecond * 0.03)
            << c.what;
        // After the first frame every frame sees the paced time as its delta.
        for (std::size_t i = 2; i < run.deltas.size(); ++i)
            EXPECT_NEAR(run.deltas[i], std::min(1 / c.framesPerSecond, 0.1), 0.0035)
                << c.what << ", frame " << i;
        if (c.framesPerSecond >= 1 / c.work - 1e-6) {
            EXPECT_EQ(run.sleeps, 0) << c.what;
        }
    }
}

// With vsync the swap itself waits for the display; the loop only checks that it does.
TEST(LoopPacing, AVsyncThatDoesNotWaitGetsTheDisplaysRateAsACap) {
    LoopOptions o;
    o.vsyncFps = 60;
    FakeClock waits;  // each frame's swap waits for the next of 60 refreshes a second
    waits.work = 1.0 / 60;
    const Paced real = RunFrames(o, waits, 121);
    EXPECT_EQ(real.sleeps, 0);
    EXPECT_NEAR(120 / real.seconds, 60, 0.5);

    FakeClock free;  // swaps return at once: 250 frames a second at first
    const Paced fake = RunFrames(o, free, 301);
    EXPECT_GT(fake.sleeps, 200);
    for (std::size_t i = 40; i < fake.deltas.size(); ++i)
        EXPECT_NEAR(fake.deltas[i], 1.0 / 60, 1e-4) << "frame " << i;
}

TEST(LoopPacing, ShowingTheWindowAgainReturnsToTheCapAtOnce) {
    Scene scene;
    FakeClock clock;
    bool hidden = true;
    std::vector<double> starts;
    LoopOptions o;
    o.maxFps = 50;
    o.hidden = [&] { return hidden; };
    o.clock = clock.Clock();
    o.frames = 30;
    o.keepRunning = [&] {
        starts.push_back(clock.t);
        clock.t += clock.work;
        if (starts.size() == 10) hidden = false;  // shown during the tenth frame
        return true;
    };
    RunLoop(scene, o);
    ASSERT_EQ(starts.size(), 30u);
    EXPECT_NEAR(starts[9] - starts[8], 0.1, 1e-9);    // hidden: a tenth of a second apart
    EXPECT_NEAR(starts[10] - starts[9], 0.02, 1e-9);  // shown: the cap's period next frame
    EXPECT_NEAR(starts[29] - starts[10], 19 * 0.02, 1e-9);
}

// A screen left undrawn waits for the idle rate; an event that wakes the sleep early starts
// the next frame at once, and the frames after it keep to the cap from there.
TEST(LoopPacing, UndrawnFramesWaitForTheIdleRateOrAnEvent) {
    Scene scene;
    double t = 100.0;
    std::vector<double> starts;
    bool drawn = true;
    double eventAt = -1.0;  // when a click comes in
    LoopOptions o;
    o.maxFps = 50;
    o.idleFps = 10;
    o.presented = [&] { return drawn; };
    o.clock = {[&] { return t; },
               [&](double s) { t = eventAt > t && eventAt < t + s ? eventAt : t + s; }};
    o.frames = 12;
    o.keepRunning = [&] {
        starts.push_back(t);
        t += 0.004;
        const std::size_t n = starts.size();
        drawn = n < 3 || n >= 6;         // frames 3 to 5 show nothing new
        if (n == 4) eventAt = t + 0.03;  // a click during the wait after frame 4
        return true;
    };
    RunLoop(scene, o);
    ASSERT_EQ(starts.size(), 12u);
    EXPECT_NEAR(starts[1] - starts[0], 0.02, 1e-9) << "drawn: the cap";
    EXPECT_NEAR(starts[3] - starts[2], 0.1, 1e-9) << "undrawn: the idle rate";
    EXPECT_NEAR(starts[4] - starts[3], 0.004 + 0.03, 1e-9) << "the click's frame comes at once";
    EXPECT_NEAR(starts[5] - starts[4], 0.1, 1e-9) << "the schedule starts anew from the click";
    for (std::size_t i = 6; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 0.02, 1e-9) << "frame " << i;
}

// The idle waits of a still menu do not pass for a vsync that waits: once frames are drawn one
// after another (driving starts), a vsync that does not wait still gets the display's rate.
TEST(LoopPacing, TheVsyncCheckTimesDrawnFramesOnly) {
    LoopOptions o;
    o.vsyncFps = 60;
    int frame = 0;
    o.presented = [&] { return ++frame > 60 || frame % 3 != 0; };  // a menu, then driving
    const Paced fake = RunFrames(o, FakeClock{}, 300);
    for (std::size_t i = 100; i < fake.deltas.size(); ++i)
        EXPECT_NEAR(fake.deltas[i], 1.0 / 60, 1e-4) << "frame " << i;
}

TEST(LoopPacing, HeadlessLoopsNeverWait) {
    LoopOptions o;
    o.headless = true;
    o.maxFps = 30;
    o.hidden = [] { return true; };
    const Paced run = RunFrames(o, FakeClock{}, 50);
    EXPECT_EQ(run.sleeps, 0);
    EXPECT_NEAR(run.seconds, 50 * 0.004, 1e-9);
    for (float dt : run.deltas) EXPECT_FLOAT_EQ(dt, 0.02f);
}

}  // namespace
}  // namespace tt
