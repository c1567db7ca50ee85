// Autopilot: a driver that plays a level through the phone path's controls. It presses and
// releases the on-screen pedals and gear buttons as fingers would (through the UI when the
// buttons are laid out, else through the same handlers the buttons call), and steers by
// tilting: it hands the input service an accelerometer reading, as the phone's sensor would.
// It starts in first gear, shifts by engine speed, keeps its lane, follows or brakes for the
// traffic ahead and overtakes where the road allows; behind a row that stands still it waits
// a little, then pulls out and passes the whole row once the lane it needs is clear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace tt {

class ManagerMenu;
class GameLevel;
class Button;
class UnitTraffic;
class Drivetrain;
class Rigidbody;

struct AutopilotSummary {
    int level = 0;
    bool finished = false;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    int contacts = 0;            // contacts of the player's car above 5 m/s of relative speed
    float topSpeed = 0.0f;       // km/h
    int helpOffers = 0;          // times the help screen opened
    std::string ToJson() const;  // one line
};

struct AutopilotOptions {
    int level = 0;
    int driver = 0;
    int car = 0;
    std::uint64_t seed = 1;
    float time = -1.0f;            // starting time of day, fraction 0..1; below 0 the stored one
    double timeLimit = 3600.0;     // simulated seconds before giving up
    std::int64_t frameLimit = -1;  // frames before stopping; below 0 no limit
};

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

    // A finger on one button: pressed through the UI when it routes there, else through the
    // button's own handlers.
    struct Finger {
        std::int64_t id = 0;
        bool down = false;
        bool via_ui = false;
        float x = 0, y = 0;
    };
    struct Obstacle;  // a traffic car as the road is read

  private:
    void Drive();
    void Hold(Finger& finger, Button* button, void (ManagerMenu::*press)(),
              void (ManagerMenu::*release)(), bool hold);
    void Tap(Finger& finger, Button* button, void (ManagerMenu::*press)(),
             void (ManagerMenu::*release)());
    // Taps a button of an open screen: the one whose name holds hint, else the first.
    void TapScreen(GameObject* screen, const char* hint);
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
    float launch_accel_ = 2.0f;  // m/s² of the last timed launch (a guess before the first)
    float half_width_ = 0.85f;   // of my car, from its body
    float progress_z_ = 0.0f;
    double progress_since_ = -1.0;
    Finger throttle_{1}, brake_{2}, gear_up_{3}, gear_down_{4}, left_{5}, right_{6}, screen_{7};
    Ref<Button> screen_button_;
    double state_since_ = 0.0;  // unscaled seconds when the open screen opened
    int tap_gear_ = 0;          // +1 or -1 while a gear button is held for a tap
};

// Starts level options.level in a scene built by the content and drives it until the finish
// or the time limit, frame by frame as a headless run does.
AutopilotSummary RunAutopilot(Scene& scene, const AutopilotOptions& options);
// The two halves of RunAutopilot, for tests that set the road up between them: start the
// level with a driver in it (null when the scene lacks the game), then drive.
Autopilot* StartAutopilot(Scene& scene, const AutopilotOptions& options);
AutopilotSummary DriveAutopilot(Scene& scene, Autopilot& pilot, const AutopilotOptions& options);

}  // namespace tt
