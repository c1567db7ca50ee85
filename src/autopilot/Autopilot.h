// Autopilot: a driver that plays a level through the phone path's controls. It presses and
// releases the on-screen pedals, gear, light and help buttons as fingers would, through the
// UI's own pointer routing, and steers by tilting: it hands the input service an
// accelerometer reading, as the phone's sensor would (or holds the steering buttons, in
// button mode). It starts in first gear, shifts by engine speed, keeps its lane, follows or
// brakes for the traffic ahead and overtakes where the road allows; behind a row that stands
// still it waits a little, then pulls out and passes the whole row once the lane it needs is
// clear. Its numbers are in autopilot/Tuning.h; how it reads the road, in RoadView.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "autopilot/AutopilotHarness.h"
#include "autopilot/RoadView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tt {

class ManagerMenu;
class GameLevel;
class Button;
class UnitTraffic;
class Drivetrain;
class Rigidbody;
class Transform;

class Autopilot : public Component {
  public:
    Autopilot();
    ~Autopilot() override;

    Ref<ManagerMenu> manager_menu;
    Ref<GameLevel> game_level;

    const AutopilotSummary& summary() const { return summary_; }
    bool done() const { return done_; }

    void Update() override;
    void OnDisable() override;  // lets go of every button and the tilt

    // Driving targets, public for tests and tools.
    float cruiseSpeed = 30.0f;        // m/s on a free road
    float shiftUpFraction = 0.88f;    // of the red line
    float shiftDownFraction = 0.42f;  // of the red line
    int targetLane() const { return target_lane_; }
    bool overtaking() const { return overtaking_; }

    // A finger on one button, put down at the button's centre.
    struct Finger {
        std::int64_t id = 0;
        bool down = false;
        float x = 0, y = 0;
    };

  private:
    // What one frame of driving sees: my car, its speed, the road and the traffic on it.
    struct View {
        const Transform* car = nullptr;
        Drivetrain* drivetrain = nullptr;
        Vec3 p{0.0f};
        float v = 0.0f;    // forward speed
        double now = 0.0;  // scaled seconds
        int lanes = 2;
        int my_lanes = 1;     // lanes of my direction
        float seen_z = 0.0f;  // where the road laid ahead ends
        float launch = 0.0f;  // m/s² a pass may count on from standing
        const std::vector<Obstacle>* traffic = nullptr;
        LaneView here, under;  // ahead in my lane's band, and under my car's own width
        LaneView ahead;        // the one of the two that speed is set by
        bool pulling_out = false;
    };
    struct Pedals {
        bool throttle = false, brake = false;
    };

    // [SECTION] The steps of a driving frame, in the order Drive takes them
    void Drive();
    bool See(View& view);               // my car and the traffic; false: nothing to drive
    void ChooseLane(const View& view);  // keep, change or pass
    void EndPass(const View& view);     // while passing: back home, or fall back
    void ReadAhead(View& view);         // what my speed is set by
    Pedals ChooseSpeed(const View& view);
    void BackOff(const View& view, Pedals& pedals);  // out of a standoff, in reverse
    void TimeLaunch(const View& view, const Pedals& pedals);
    void WatchProgress(const View& view);
    void ShiftGears(const View& view);
    void SwitchLights();
    void SteerToLane(const View& view);
    void WatchStuck(const View& view, const Pedals& pedals);

    // [SECTION] Fingers and tilt
    void Hold(Finger& finger, Button* button, bool hold);
    void Tap(Finger& finger, Button* button);  // down in one frame, up (the click) the next
    void TapGear(int shift);
    void AskHelp();     // the driving screen's help button
    void FinishTaps();  // lifts the help and light fingers of the last frame
    void TapScreen(GameObject* screen, const char* name);  // a button of an open screen
    bool PressUi(Finger& finger, Button* button);
    void Steer(float steer);
    void ReleaseAll();

    AutopilotSummary summary_;
    bool done_ = false;
    int last_state_ = -1;
    int target_lane_ = 0;
    bool overtaking_ = false;
    bool aborting_ = false;   // the oncoming lane closed during a pass
    bool backing_ = false;    // backing off from a standoff
    bool lights_on_ = false;  // every level starts with them off
    float backing_from_z_ = 0.0f;
    double blocked_since_ = -1.0, backing_since_ = 0.0;
    Ref<UnitTraffic> overtaken_;
    double last_shift_time_ = -10.0;
    double stuck_since_ = -1.0;
    Ref<GameObject> car_;  // the car those waits were timed on, and its parts
    Ref<Drivetrain> drivetrain_;
    Ref<Rigidbody> body_;
    Ref<Component> counter_;                 // counts its contacts
    std::vector<Obstacle> traffic_;          // this frame's, kept to save its storage
    std::vector<float> traffic_half_width_;  // by kind
    double queued_since_ = -1.0;             // behind a standing row
    double launch_since_ = -1.0;             // a flat-out launch from standing began
    float launch_accel_;                     // m/s² of the last timed launch
    float half_width_;                       // of my car, from its body
    float progress_z_ = 0.0f;
    double progress_since_ = -1.0;
    Finger throttle_{1}, brake_{2}, gear_up_{3}, gear_down_{4}, left_{5}, right_{6}, screen_{7},
        help_{8}, light_{9};
    Ref<Button> screen_button_;
    double state_since_ = 0.0;              // unscaled seconds when the open screen opened
    int tap_gear_ = 0;                      // +1 or -1 while a gear button is held for a tap
    std::vector<std::string> unreachable_;  // buttons already reported out of reach
};

}  // namespace tt
