// The driving controls of the menu: pointer handlers, the per-frame steering in both modes
// and the shaping curve.
#include <gtest/gtest.h>

#include <vector>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"

namespace tt {
namespace {

// A menu and its settings on objects of a bare scene; no frame runs, so nothing but the
// controls is exercised.
struct Controls : ::testing::Test {
    Scene scene;
    ManagerPrefs* prefs = nullptr;
    ManagerMenu* menu = nullptr;

    // gtest runs this before each test, and two tests call it again inside their loops. Each call
    // adds a new pair of objects to the same scene and points prefs and menu at them, so a case
    // starts without the steering left by the one before.
    void SetUp() override {
        prefs = &scene.CreateObject("manager-prefs").AddComponent<ManagerPrefs>();
        menu = &scene.CreateObject("manager-menu").AddComponent<ManagerMenu>();
        menu->manager_prefs = prefs;
        // A straight line from (0,0) to (1,1) leaves magnitudes between 0 and 1 as they are; the
        // shaping test installs its own curve.
        menu->curve_steer = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    }
    void Buttons() { prefs->input = Constants::Input::TOUCH; }
    void Tilt() { prefs->input = Constants::Input::ACCELEROMETER; }
    // Frames of the input update; returns input_steer_x after each.
    std::vector<float> Run(int frames, float accelerationX = 0.0f) {
        // Nothing is reset here, so a second Run continues from the steering that the first one
        // left.
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            menu->UpdateInput(accelerationX);
            out.push_back(menu->input_steer_x);
        }
        return out;
    }
};

TEST_F(Controls, PedalsFollowTheHeldButtons) {
    Buttons();
    menu->OnPointerDownGameThrottle();
    menu->OnPointerDownGameBrake();
    // Both pedals are held at once and both must read 1: neither cancels the other.
    menu->UpdateInput(0);
    EXPECT_EQ(menu->input_throttle, 1.0f);
    EXPECT_EQ(menu->input_brake, 1.0f);
    menu->OnPointerUpGameBrake();
    menu->UpdateInput(0);
    EXPECT_EQ(menu->input_brake, 0.0f);
    menu->OnPointerUpGameThrottle();
    menu->UpdateInput(0);
    EXPECT_EQ(menu->input_throttle, 0.0f);
}

TEST_F(Controls, ThrottleReleasesTheHandbrakeForGood) {
    Buttons();
    menu->input_stop = 1.0f;
    menu->UpdateInput(0);
    EXPECT_EQ(menu->input_stop, 1.0f) << "only the throttle press clears it";
    menu->OnPointerDownGameThrottle();
    // Read with no frame in between, so the press handler itself has to clear it.
    EXPECT_EQ(menu->input_stop, 0.0f);
    menu->OnPointerUpGameThrottle();
    for (int i = 0; i < 5; ++i) menu->UpdateInput(0);
    EXPECT_EQ(menu->input_stop, 0.0f);
}

TEST_F(Controls, GearButtonsActOnReleaseAndTwoReleasesMakeOneRequest) {
    menu->OnPointerDownGameGearUp();
    menu->OnPointerDownGameGearDown();
    EXPECT_FALSE(menu->input_gear_up);
    EXPECT_FALSE(menu->input_gear_down);
    menu->OnPointerUpGameGearUp();
    menu->OnPointerUpGameGearUp();
    EXPECT_TRUE(menu->input_gear_up) << "one flag, taken once by the input bridge";
    EXPECT_FALSE(menu->input_gear_down);
    menu->OnPointerUpGameGearDown();
    EXPECT_TRUE(menu->input_gear_down);
}

// Button steering, frame by frame: the ramp of 0.05 per frame while one button is held, the
// return of 0.1 per frame and the snap inside 0.11.
TEST_F(Controls, ButtonSteeringRamps) {
    struct Case {
        const char* name;
        float start;
        bool left, right;
        int frames;
        std::vector<float> expected;  // input_steer_x after each frame
    };
    // For the left clamp, -0.98 - 0.05 is -1.03, held at -1. From 0.15 the first step gives 0.05,
    // which is inside 0.11, so the next frame gives 0. As the band is wider than the 0.1 step, a
    // value near -0.1 still snaps after nine steps from -1, whatever rounding they added.
    const std::vector<Case> cases = {
        {"right from the centre", 0.0f, false, true, 3, {0.05f, 0.1f, 0.15f}},
        {"left clamps at -1", -0.98f, true, false, 2, {-1.0f, -1.0f}},
        {"right clamps at 1", 0.97f, false, true, 2, {1.0f, 1.0f}},
        {"return from -1",
         -1.0f,
         false,
         false,
         10,
         {-0.9f, -0.8f, -0.7f, -0.6f, -0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0.0f}},
        {"return from 0.15", 0.15f, false, false, 2, {0.05f, 0.0f}},
        {"both held return like none",
         -1.0f,
         true,
         true,
         10,
         {-0.9f, -0.8f, -0.7f, -0.6f, -0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0.0f}},
        {"inside the dead band snaps", 0.11f, false, false, 1, {0.0f}},
    };
    for (const Case& c : cases) {
        SetUp();
        Buttons();
        // The ramp keeps its state in input_steer_x itself, so writing the field sets the starting
        // point.
        menu->input_steer_x = c.start;
        if (c.left) menu->OnPointerDownGameLeft();
        if (c.right) menu->OnPointerDownGameRight();
        const std::vector<float> got = Run(c.frames);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << c.name << ", frame " << i + 1;
        // The tolerance above would accept a tiny remainder, so a case that ends at the centre is
        // compared exactly.
        if (c.expected.back() == 0.0f) {
            EXPECT_EQ(got.back(), 0.0f) << c.name << ": the snap gives exactly 0";
        }
    }
}

TEST_F(Controls, FullLockTakesTwentyFramesAndReleaseTenBack) {
    Buttons();
    menu->OnPointerDownGameRight();
    const auto in = Run(20);
    // Nineteen steps of 0.05 make 0.95 and the twentieth reaches 1. On the way back nine steps of
    // 0.1 leave about 0.1, which the tenth frame snaps to 0.
    EXPECT_LT(in[18], 1.0f);
    EXPECT_FLOAT_EQ(in[19], 1.0f);
    menu->OnPointerUpGameRight();
    const auto out = Run(10);
    EXPECT_GT(out[8], 0.0f);
    EXPECT_EQ(out[9], 0.0f);
}

// Tilt steering: a low-pass filter of weight 0.2 per frame, halved, never clamped.
TEST_F(Controls, TiltFilterIsLowPassAndUnclamped) {
    Tilt();
    const auto x = Run(3, 1.0f);
    // Each frame moves the filter a fifth of the way to the input: 0.2, then 0.2 + 0.2 * 0.8 =
    // 0.36, then 0.36 + 0.2 * 0.64 = 0.488. The steering is half of that.
    EXPECT_NEAR(x[0], 0.2f * 0.5f, 1e-6f);
    EXPECT_NEAR(x[1], 0.36f * 0.5f, 1e-6f);
    EXPECT_NEAR(x[2], 0.488f * 0.5f, 1e-6f);
    const auto far = Run(200, 3.0f);
    EXPECT_NEAR(far.back(), 1.5f, 1e-3f) << "beyond 1: no clamping in tilt mode";
    // One frame takes the filter from 3 to 3 + 0.2 * (-1 - 3) = 2.2, so the steering falls to
    // about 1.1 and is still to the right.
    const auto back = Run(1, -1.0f);
    EXPECT_LT(back[0], far.back());
}

TEST_F(Controls, SwitchingToButtonsContinuesFromTheLastTiltValue) {
    Tilt();
    Run(60, 0.8f);
    const float last = menu->input_steer_x;
    ASSERT_NEAR(last, 0.4f, 1e-3f);
    Buttons();
    menu->OnPointerDownGameRight();
    // The ramp starts from the filtered 0.4 and gives 0.45; a start from the centre would give
    // 0.05.
    EXPECT_NEAR(Run(1)[0], last + 0.05f, 1e-5f);
}

TEST_F(Controls, ShapingAppliesTheCurveToTheMagnitudeAndKeepsTheSign) {
    // Hermite keys (0,0) slope 0 and (1,1) slope 2 make the curve t * t.
    menu->curve_steer = AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    Tilt();
    for (float a : {0.0f, 0.6f, 1.5f, 2.0f, -0.6f, -1.5f, -2.0f}) {
        SetUp();
        // SetUp has just put the straight line back, so the curve must be installed again for each
        // value.
        menu->curve_steer = AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
        Run(200, a);  // the filter settles at a, the steering at a / 2
        const float v = menu->input_steer_x;
        ASSERT_NEAR(v, a * 0.5f, 1e-4f);
        // For a = -1.5 the steering is -0.75; the curve gives 0.5625 for its magnitude and the
        // sign is put back, -0.5625. Inputs of 2 and -2 reach magnitude 1, the curve's last key.
        EXPECT_NEAR(menu->input_steer, (v < 0 ? -1.0f : 1.0f) * v * v, 1e-5f) << a;
    }
}

}  // namespace
}  // namespace tt
