// Tuning: every number the autopilot drives by, in one table. Distances in metres, speeds in
// m/s, times in seconds unless a name says otherwise.
#pragma once

namespace tt::AutopilotTuning {

// [SECTION] The car and the road as the driver judges them
constexpr float HALF_CAR = 2.2f;            // half my car's length
constexpr float LANE_BAND = 1.9f;           // an obstacle this close to a lane centre is in it
constexpr float TRAFFIC_HALF_WIDTH = 1.0f;  // when a car has no body box to measure
constexpr float MY_HALF_WIDTH = 0.85f;      // of my car, before its body is measured
constexpr float SIDE_MARGIN = 0.3f;         // kept free beside my car
constexpr float BESIDE_REACH = 4.0f;        // beyond either bumper: a car there is alongside
constexpr float CONTACT_SPEED = 5.0f;       // relative speed that counts as a contact
constexpr float STANDING = 0.5f;            // slower than this, my car stands
constexpr float ROLLING = 0.3f;             // faster than this, my car still rolls

// [SECTION] Lanes and passing
constexpr float QUEUE_LOOK = 60.0f;    // a slow or standing lead this close is dealt with
constexpr float QUEUE_SPEED = 4.0f;    // a lead this slow is standing in a queue
constexpr double QUEUE_SECONDS = 3.0;  // waited behind a standing row before passing it
constexpr float GAP_FORESIGHT = 4.0f;  // seconds a lane's gap is projected ahead
constexpr float FREER_BY = 25.0f;      // the other lane is taken when this much freer
constexpr float CROWDED = 120.0f;      // and my lane's gap is below this
constexpr float SLOWER_BY = 3.0f;      // a lead this far below my cruise is passed
constexpr float PASS_BOOST = 3.0f;     // over my cruise while passing
constexpr float DROP_BACK = 5.0f;      // below the passed car's speed when falling back
constexpr float PASSED_BY = 10.0f;     // clear of the passed car's front before going home
constexpr float HOME_ROOM = 10.0f;     // free ahead in my lane to go home, and per m/s:
constexpr float HOME_ROOM_PER_SPEED = 0.3f;
constexpr float MIRROR_GAP = 6.0f;       // free behind before moving over
constexpr float MIRROR_SECONDS = 3.0f;   // for a faster car behind to slow down
constexpr float MERGE_ROOM = 18.0f;      // a gap in a row that a car can merge into
constexpr float MERGE_GAP = 12.0f;       // ahead of a passed car before merging back
constexpr float LANE_BEHIND = 6.0f;      // behind my rear bumper still counted in a lane
constexpr float COMING = 1.0f;           // toward me faster than this: a car comes
constexpr float ONCOMING_SPEED = 28.0f;  // of a car that may come into view
constexpr float ONCOMING_EXTRA = 2.0f;   // an oncoming car may gain before it meets me
constexpr float FADE_SPEED = 33.0f;      // where the car stops gaining speed
constexpr float MIN_ACCEL = 0.3f;        // m/s² counted on at any speed
constexpr float PLAN_STEP = 0.1f;        // per step of a pass plan
constexpr float PASS_SECONDS = 25.0f;    // no pass is planned longer than this
constexpr float PLAN_MARGIN = 3.0f;      // to spare when a pass is begun
constexpr float KEEP_MARGIN = 1.0f;      // and while it lasts

// [SECTION] Speed and pedals
constexpr float FOLLOW_RANGE = 150.0f;  // a lead closer than this is followed
constexpr float FOLLOW_GAP = 7.0f;      // kept to a lead, and per m/s of its speed:
constexpr float FOLLOW_GAP_PER_SPEED = 0.7f;
constexpr float MIN_ROOM = 1.0f;         // the least room a braking plan assumes
constexpr float CLOSE_RATE = 0.35f;      // m/s over the lead's speed per metre of room
constexpr float BRAKE_GAP = 6.0f;        // closer than this to a lead: brake
constexpr float MOVING = 1.0f;           // faster than this, worth braking for the lead
constexpr float STOP_WANTED = 0.5f;      // a wanted speed below this is a stop
constexpr float THROTTLE_MARGIN = 0.3f;  // below the wanted speed before the throttle
constexpr float COAST_DECEL = 1.0f;      // m/s² wanted that the throttle leaves off for
constexpr float SOFT_BRAKE = 2.0f;       // m/s² wanted before the brake is dabbed
constexpr float HARD_BRAKE = 6.0f;       // and before it is held
constexpr float OVERSPEED_SOFT = 1.5f;   // over the wanted speed: dab the brake
constexpr float OVERSPEED_HARD = 6.0f;   // hold it
constexpr float MIN_DUTY = 0.3f;         // of the brake's dabs
constexpr int DUTY_FRAMES = 10;          // frames of one dab cycle
constexpr float HOLD_GAP = 9.0f;         // behind a standing car to hold the brake
constexpr float CREEP_GAP = 1.5f;        // kept to a standing car while pulling out
constexpr float CREEP_SPEED = 2.5f;      // while the nose is not yet out
constexpr float CREEP_RATE = 0.8f;       // m/s per metre left while creeping
constexpr float CREEP_STOP = 0.5f;       // metres left at which creeping stops
constexpr float CREEP_LOOK = 4.0f;       // ahead the wheel aims while pulling out
constexpr float OUT_OF_LANE = 1.0f;      // off the target lane's centre: still pulling out

// [SECTION] Backing off, launches, progress, help
constexpr float NOSE_TO_NOSE = 3.0f;      // gap ahead of a car standing against something
constexpr double BLOCKED_SECONDS = 2.0;   // standing against something before backing off
constexpr float BACK_OFF = 8.0f;          // to back off
constexpr double BACKING_SECONDS = 12.0;  // at most
constexpr float BACK_SPEED = 2.0f;
constexpr float BACK_CLEARANCE = 6.0f;  // kept free behind while backing
constexpr float BACK_MOVED = 1.0f;      // backed less than this: it did not move
constexpr float LAUNCH_SPEED = 10.0f;   // that a launch is timed to
constexpr double LAUNCH_MIN_SECONDS = 0.5;
constexpr float LAUNCH_GUESS = 2.0f;           // m/s² before the first timed launch
constexpr float LAUNCH_SHARE = 0.8f;           // of the timed launch counted on
constexpr double NO_PROGRESS_SECONDS = 120.0;  // without PROGRESS gained: ask for help
constexpr float PROGRESS = 10.0f;
constexpr float STUCK_SECONDS = 8.0f;  // standing with the throttle down before help
constexpr double HELP_WAIT = 5.0;      // for the help's video before declining

// [SECTION] Gears, lights, steering
constexpr float SHIFT_PAUSE = 0.6f;       // between two shifts
constexpr float FIRST_GEAR_SPEED = 4.0f;  // slower than this in a higher gear: back to first
constexpr float DUSK_MINUTES = 30.0f;     // into dusk, or before the end of dawn: lights on
constexpr float WHEELBASE = 2.5f;         // of the steering model
constexpr float LOOK_SECONDS = 0.9f;      // the aim point ahead, and its bounds:
constexpr float LOOK_MIN = 7.0f;
constexpr float LOOK_MAX = 30.0f;
constexpr float MIN_LOCK = 1.0f;         // degrees of steering lock assumed at least
constexpr float STEER_DEADBAND = 0.03f;  // of the steering value, with the buttons
constexpr float MAX_TILT = 1.0f;         // gravity units: the phone held on its side
constexpr float STEER_PER_TILT = 0.5f;   // steering value per gravity unit of tilt
constexpr float TILT_LEAD = 1.5f;        // how far a quick turn of the wrists leads
constexpr int CURVE_STEPS = 24;          // bisections to invert the steering curve

}  // namespace tt::AutopilotTuning
