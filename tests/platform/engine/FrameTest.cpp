// The frame: order of the phases, fixed steps and time, the main-thread queue, the loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "Probe.h"
#include "platform/engine/Loop.h"

namespace tt::test {
namespace {

using ::testing::ElementsAre;

// Drives a Scene one frame at a time and checks what came out of it. Probe components and
// LogService write into one shared Log, so component callbacks and service hooks line up in a
// single sequence that can be compared whole. The time tests feed chosen frame lengths and compare
// the step count and clocks kept in scene.time. The queue tests post work, some of it from other
// threads, and look at which frame ran it. The last test hands the scene to RunLoop and checks how
// many frames it reports.
constexpr float STEP = Time::FIXED_DELTA_TIME;

// Uses the same "name.Callback" form as Probe, so the two kinds of entries can be told apart in
// one list. The log is held by reference and belongs to the test.
class LogService : public Service {
  public:
    explicit LogService(Log& log) : log_(log) {}
    void OnFrameBegin() override { log_.push_back("svc.OnFrameBegin"); }
    void OnFixedStep(float dt) override {
        log_.push_back("svc.OnFixedStep");
        stepDt = dt;
    }
    void OnAfterUpdate() override { log_.push_back("svc.OnAfterUpdate"); }
    void OnDraw() override { log_.push_back("svc.OnDraw"); }
    void OnFrameEnd() override { log_.push_back("svc.OnFrameEnd"); }
    // Stays 0 until a fixed step runs, so a hook that was never called cannot pass for one that
    // got the right step length.
    float stepDt = 0.0f;

  private:
    Log& log_;
};

TEST(Frame, PhasesRunInTheDocumentedOrder) {
    Scene scene;
    Log log;
    LogService& svc = scene.AddService<LogService>(log);
    EXPECT_EQ(scene.GetService<LogService>(), &svc);
    // Set by Probe's destructor, not by OnDestroy, so it shows when the object is really freed.
    bool freed = false;
    GameObject& doomed = scene.CreateObject("doomed");
    doomed.AddComponent<Probe>(log, "doomed", Probe::Hook{}, &freed);
    // The destroy is asked for in the middle of the Update phase. Since doomed was created first,
    // its own Update is already logged by then, and its OnDisable and OnDestroy must follow
    // p.Update directly, before svc.OnAfterUpdate.
    scene.CreateObject("o").AddComponent<Probe>(log, "p", [&](Probe&, const std::string& cb) {
        if (cb == "Update") scene.Destroy(&doomed);
    });
    // Drops what building the objects logged, so the list below holds the callbacks of one frame
    // only.
    log.clear();
    scene.queue.Post([&] { log.push_back("queued"); });
    // The frame end hook sees the pending destroys already freed.
    struct EndCheck : Service {
        bool* freed;
        bool sawFreed = false;
        explicit EndCheck(bool* f) : freed(f) {}
        void OnFrameEnd() override { sawFreed = *freed; }
    };
    // Reads the flag from inside the hook: after Frame returns it would be true even if the object
    // had been freed too late. This service logs nothing, so it leaves the expected list alone.
    EndCheck& end = scene.AddService<EndCheck>(&freed);

    // A frame of exactly one step makes each FixedUpdate appear once in the list.
    scene.Frame(STEP);
    EXPECT_THAT(
        log, ElementsAre("queued", "svc.OnFrameBegin", "doomed.Start", "p.Start",
                         "doomed.FixedUpdate", "p.FixedUpdate", "svc.OnFixedStep", "doomed.Update",
                         "p.Update", "doomed.OnDisable", "doomed.OnDestroy", "svc.OnAfterUpdate",
                         "svc.OnDraw", "svc.OnFrameEnd"));
    EXPECT_TRUE(end.sawFreed);
    EXPECT_FLOAT_EQ(svc.stepDt, STEP);
}

// Fixed steps for a run of equal frames.
struct StepCase {
    const char* name;
    float frameTime;
    int frames;
    float timeScale;
    int steps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, RunAsManyStepsAsScaledTimeAllows) {
    const auto& c = GetParam();
    Scene scene;
    scene.time.timeScale = c.timeScale;
    int fixedUpdates = 0, updates = 0;
    // dtInUpdate starts at a value no case expects, because the paused case expects 0 and must not
    // pass on an untouched variable.
    float dtInStep = 0.0f, dtInUpdate = -1.0f;
    Log log;
    scene.CreateObject("o").AddComponent<Probe>(log, "p", [&](Probe&, const std::string& cb) {
        if (cb == "FixedUpdate") {
            ++fixedUpdates;
            dtInStep = scene.time.deltaTime;
            EXPECT_TRUE(scene.time.inFixedStep);
        } else if (cb == "Update") {
            ++updates;
            dtInUpdate = scene.time.deltaTime;
            EXPECT_FALSE(scene.time.inFixedStep);
        }
    });
    for (int i = 0; i < c.frames; ++i) scene.Frame(c.frameTime);
    EXPECT_EQ(scene.time.fixedStepCount, c.steps);
    EXPECT_EQ(fixedUpdates, c.steps);
    EXPECT_EQ(updates, c.frames) << "Update runs every frame, paused or not";
    EXPECT_EQ(scene.time.frameCount, c.frames);
    // The paused and zero-length cases run no step, so dtInStep was never written there.
    if (c.steps > 0) {
        EXPECT_FLOAT_EQ(dtInStep, STEP);
    }
    // Holds for the stalled frame too: the cap limits the steps, while deltaTime and the clocks
    // still take the full second.
    EXPECT_FLOAT_EQ(dtInUpdate, c.frameTime * c.timeScale);
    EXPECT_FLOAT_EQ(scene.time.unscaledDeltaTime, c.frameTime);
    EXPECT_NEAR(scene.time.time, c.frames * c.frameTime * c.timeScale, 1e-4);
    EXPECT_NEAR(scene.time.unscaledTime, c.frames * c.frameTime, 1e-4);
}

// Steps are total scaled time over 0.02 s: ten frames of 0.01 s give 0.1 s and 5 steps, and ten of
// 0.02 s at half speed also give 5. One frame of 1 s would be 50 steps but is cut to 5.
INSTANTIATE_TEST_SUITE_P(Cases, FixedSteps,
                         ::testing::Values(StepCase{"HalfStepFrames", 0.01f, 10, 1.0f, 5},
                                           StepCase{"DoubleStepFrames", 0.04f, 10, 1.0f, 20},
                                           StepCase{"Paused", 0.02f, 10, 0.0f, 0},
                                           StepCase{"HalfSpeed", 0.02f, 10, 0.5f, 5},
                                           StepCase{"SixtyHertz", 1.0f / 60.0f, 60, 1.0f, 50},
                                           StepCase{"StallIsCappedAtFiveSteps", 1.0f, 1, 1.0f, 5},
                                           StepCase{"ZeroFrames", 0.0f, 3, 1.0f, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Frame, FramesOfOneStepGiveExactlyOneStepEachOverThousandsOfFrames) {
    Scene scene;
    std::int64_t misses = 0;
    for (int i = 1; i <= 20000; ++i) {
        scene.Frame(STEP);
        // Compared after every frame, because a step that slips into the next frame through
        // rounding would leave the final total correct.
        if (scene.time.fixedStepCount != i) ++misses;
    }
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(scene.time.fixedStepCount, 20000);
}

TEST(Frame, PausingInsideAStepStopsTheRemainingSteps) {
    Scene scene;
    Log log;
    scene.CreateObject("o").AddComponent<Probe>(log, "p", [&](Probe&, const std::string& cb) {
        if (cb == "FixedUpdate") scene.time.timeScale = 0.0f;
    });
    // Four steps are due, but the first sets the time scale to 0. The next frame must not catch up
    // on the other three either, so the count stays at 1.
    scene.Frame(4 * STEP);
    EXPECT_EQ(scene.time.fixedStepCount, 1);
    scene.Frame(4 * STEP);
    EXPECT_EQ(scene.time.fixedStepCount, 1);
}

// A frame walks the service list; a service added inside it would change the list under it.
TEST(FrameDeathTest, AServiceAddedDuringAFrameStopsTheProgram) {
    struct AddsAService : Component {
        void Update() override { scene().AddService<Service>(); }
    };
    Scene scene;
    scene.AddService<Service>();  // between frames: fine
    scene.CreateObject("adder").AddComponent<AddsAService>();
    // The death test runs the frame in a child process, so the abort does not end the test
    // program; the text is matched against what the child prints to stderr.
    EXPECT_DEATH_IF_SUPPORTED(scene.Frame(STEP), "ENGINE: a service was added during a frame");
}

TEST(MainThreadQueue, WorkPostedFromManyThreadsRunsOnTheNextFrameOnTheMainThreadInOrder) {
    Scene scene;
    constexpr int THREADS = 6;
    constexpr int POSTS = 2000;
    const auto mainThread = std::this_thread::get_id();
    std::map<int, std::vector<int>> ran;  // touched only by the main thread
    int offMain = 0;
    std::atomic<int> started{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < THREADS; ++t)
        posters.emplace_back([&, t] {
            ++started;
            // The posted work copies t and i, since it runs in a later frame when the loop has
            // moved on.
            for (int i = 0; i < POSTS; ++i)
                scene.queue.Post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    ran[t].push_back(i);
                });
        });
    // Frames run while the posters post.
    while (started < THREADS) std::this_thread::yield();
    for (int f = 0; f < 50; ++f) scene.Frame(STEP);
    // After the joins no more work can arrive, so the single frame that follows has to empty the
    // queue, however much the 50 frames left behind.
    for (auto& p : posters) p.join();

    scene.Frame(STEP);
    EXPECT_TRUE(scene.queue.Empty());
    EXPECT_EQ(offMain, 0);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(THREADS));
    // Order is promised for each posting thread only; how the threads interleave is left open.
    for (const auto& [t, seq] : ran) {
        ASSERT_EQ(seq.size(), static_cast<std::size_t>(POSTS)) << "thread " << t;
        for (int i = 0; i < POSTS; ++i) ASSERT_EQ(seq[i], i) << "thread " << t;
    }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    Scene scene;
    std::vector<std::int64_t> frames;
    // The frame count has already gone up when the queue is drained, so the outer work records 1
    // and the work it posts records 2. The third frame shows that neither runs again.
    scene.queue.Post([&] {
        frames.push_back(scene.time.frameCount);
        scene.queue.Post([&] { frames.push_back(scene.time.frameCount); });
    });
    scene.Frame(STEP);
    scene.Frame(STEP);
    scene.Frame(STEP);
    EXPECT_THAT(frames, ElementsAre(1, 2));
}

TEST(Loop, HeadlessRunsFixedFramesUntilABudgetOrAQuit) {
    {
        Scene scene;
        LoopOptions o;
        o.headless = true;
        o.frames = 300;
        EXPECT_EQ(RunLoop(scene, o), 300);
        EXPECT_EQ(scene.time.fixedStepCount, 300);
    }
    {
        Scene scene;
        LoopOptions o;
        o.headless = true;
        // 2 s of frames of 0.02 s each make 100 frames.
        o.seconds = 2.0;
        EXPECT_EQ(RunLoop(scene, o), 100);
    }
    {
        Scene scene;
        Log log;
        scene.CreateObject("o").AddComponent<Probe>(log, "p", [&](Probe&, const std::string& cb) {
            // The frame that asks to quit is still counted, so RunLoop returns 7. With no budget
            // set, this request is what ends the loop.
            if (cb == "Update" && scene.time.frameCount == 7) scene.RequestQuit();
        });
        LoopOptions o;
        o.headless = true;
        EXPECT_EQ(RunLoop(scene, o), 7);
    }
}

}  // namespace
}  // namespace tt::test
