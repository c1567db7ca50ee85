// Autopilot: reads the road as a player sees it and answers with fingers and tilt.
//
// Index
//   [SECTION] Screens
//   [SECTION] Driving frame
//   [SECTION] Fingers and tilt
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "autopilot/Tuning.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {

using namespace AutopilotTuning;

namespace {

constexpr int HOME = 0;  // my lane: passes go out of it and come back to it

// Counts the player car's contacts; put on the car when the autopilot first sees it.
class ContactCounter : public Component {
  public:
    int contacts = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (glm::length(c.relativeVelocity) > CONTACT_SPEED) ++contacts;
    }
};

}  // namespace

Autopilot::Autopilot() : launch_accel_(LAUNCH_GUESS), half_width_(MY_HALF_WIDTH) {}
Autopilot::~Autopilot() = default;

// [SECTION] Screens

// Called by the scene every frame: drives on the driving screen, answers the screens that
// open while driving, and keeps its hands off an advert.
void Autopilot::Update() {
    ManagerMenu* menu = manager_menu.Get();
    GameLevel* level = game_level.Get();
    if (!menu || !level || done_) return;
    // An advert covers the game: hands off it until it may be closed, a help video once it
    // has run to its end; then close it.
    if (AdNetwork* ads = scene().GetService<AdNetwork>(); ads && ads->capturesInput()) {
        ReleaseAll();
        const AdOverlay& advert = ads->overlay();
        if (ads->showing() && advert.closable() && (!advert.rewarded() || advert.finished()))
            ads->Close();
        return;
    }
    const int state = menu->state();
    const double now = scene().time.unscaledTime;
    if (state != last_state_) {
        state_since_ = now;
        if (state == Constants::Menu::HELP) ++summary_.helpOffers;
    }
    last_state_ = state;
    if (level->is_finish) {
        summary_.finished = true;
        done_ = true;
        ReleaseAll();
        return;
    }
    if (state == Constants::Menu::GAME) {
        Drive();
        return;
    }
    ReleaseAll();
    // Screens that open while driving: read the announcement and close it; take the help
    // (and decline it when it cannot be had).
    if (state == Constants::Menu::ACHIEVEMENT) {
        TapScreen(menu->canvas_achievement.Get(), "button_achievement_ok");
    } else if (state == Constants::Menu::HELP) {
        TapScreen(menu->canvas_help.Get(),
                  now - state_since_ < HELP_WAIT ? "button_help_yes" : "button_help_no");
    }
}

// [SECTION] Driving frame

// Called by Update on the driving screen: one frame's look at the road and answer to it.
void Autopilot::Drive() {
    View view;
    if (!See(view)) return;
    FinishTaps();
    ChooseLane(view);
    ReadAhead(view);
    Pedals pedals = ChooseSpeed(view);
    BackOff(view, pedals);
    TimeLaunch(view, pedals);
    WatchProgress(view);
    Hold(throttle_, manager_menu->button_game_throttle.Get(), pedals.throttle && !pedals.brake);
    Hold(brake_, manager_menu->button_game_brake.Get(), pedals.brake);
    ShiftGears(view);
    SwitchLights();
    SteerToLane(view);
    WatchStuck(view, pedals);
}

bool Autopilot::See(View& view) {
    GameLevel& level = *game_level;
    GameObject* car = level.unit_auto.Get();
    if (!car) return false;
    if (car_.Get() != car) {  // a level started: waits timed on the one before do not count
        car_ = car;
        stuck_since_ = blocked_since_ = -1.0;
        queued_since_ = launch_since_ = progress_since_ = -1.0;
        drivetrain_ = car->GetComponent<Drivetrain>();
        body_ = car->GetComponent<Rigidbody>();
        counter_ = car->GetComponent<ContactCounter>();
        if (!counter_) {
            counter_ = &car->AddComponent<ContactCounter>();
            const CompoundCollider* shape = car->GetComponent<CompoundCollider>();
            if (shape && !shape->parts.empty()) half_width_ = shape->parts.front().size.x * 0.5f;
        }
    }
    Drivetrain* drivetrain = drivetrain_.Get();
    if (!drivetrain || !body_) return false;
    if (const Component* counter = counter_.Get())
        summary_.contacts = static_cast<const ContactCounter*>(counter)->contacts;

    view.car = &car->transform();
    view.drivetrain = drivetrain;
    view.now = scene().time.time;
    view.p = view.car->position();
    view.v = drivetrain->forwardSpeed();
    summary_.topSpeed = std::max(summary_.topSpeed, std::fabs(view.v) * KMH_PER_MPS);
    // Lanes: those below half carry my direction; on a two-lane road the other one is for
    // overtaking only.
    view.lanes = Constants::Level::LANES[std::clamp(level.level, 0, Constants::Level::COUNT - 1)];
    view.my_lanes = view.lanes == 2 ? 1 : 2;
    view.seen_z = static_cast<float>(level.limit_forward);
    view.launch = launch_accel_ * LAUNCH_SHARE;
    SeeTraffic(level, traffic_half_width_, traffic_);
    view.traffic = &traffic_;
    return true;
}

void Autopilot::ChooseLane(const View& view) {
    const std::vector<Obstacle>& traffic = *view.traffic;
    const Vec3 p = view.p;
    const float v = view.v;
    const int lanes = view.lanes;
    const LaneView here = Look(traffic, LaneX(lanes, target_lane_), p.z);
    // A standing row ahead is passed only after waiting a while behind it, as a row that
    // has only just stopped may move on.
    if (here.lead && here.gap < QUEUE_LOOK && here.lead_vz < QUEUE_SPEED) {
        if (queued_since_ < 0) queued_since_ = view.now;
    } else {
        queued_since_ = -1.0;
    }
    const bool waited = queued_since_ >= 0 && view.now - queued_since_ > QUEUE_SECONDS;
    if (view.my_lanes >= 2) {
        // Two lanes my way: take the other one when it is clearly freer (or my lane stands
        // still), nobody is beside and nothing comes up fast behind.
        const int other = target_lane_ == 0 ? 1 : 0;
        const LaneView there = Look(traffic, LaneX(lanes, other), p.z);
        const float mine = here.gap + (here.lead_vz - v) * GAP_FORESIGHT;
        const float theirs = there.gap + (there.lead_vz - v) * GAP_FORESIGHT;
        const bool freer = theirs > mine + FREER_BY && here.gap < CROWDED;
        const bool moves_on = waited && there.gap > here.gap + MERGE_ROOM;
        if ((freer || moves_on) && !there.beside &&
            MirrorClear(traffic, LaneX(lanes, other), p.z, v))
            target_lane_ = other;
    } else if (!overtaking_) {
        target_lane_ = HOME;
        // Pass a slow car, or a standing row as a whole, only when the pass ends before
        // anything coming, or anything that could come into view at the far end of the road
        // (traffic is laid there), can meet me.
        const bool slow_lead = here.lead && here.gap < QUEUE_LOOK &&
                               here.lead_vz < cruiseSpeed - SLOWER_BY &&
                               (here.lead_vz >= QUEUE_SPEED || waited);
        const Obstacle* front =
            slow_lead ? RowFront(traffic, LaneX(lanes, HOME), here.lead) : nullptr;
        if (front && CanPass(traffic, LaneX(lanes, 1), p.z, v, cruiseSpeed + PASS_BOOST,
                             view.launch, front->z + front->half, MayDrive(*front->car, front->vz),
                             view.seen_z, PLAN_MARGIN)) {
            overtaking_ = true;
            target_lane_ = 1;
            overtaken_ = front->car;
        }
    } else {
        EndPass(view);
    }
}

// Back home once well past with room ahead. When the pass can no longer be made in time,
// fall back behind the car being passed and merge where there is room.
void Autopilot::EndPass(const View& view) {
    const std::vector<Obstacle>& traffic = *view.traffic;
    const Vec3 p = view.p;
    const float v = view.v;
    const int lanes = view.lanes;
    const LaneView homeView = Look(traffic, LaneX(lanes, HOME), p.z);
    const UnitTraffic* passed = overtaken_.Get();
    const float passed_front =
        passed ? passed->transform().position().z + passed->size * 0.5f : -1e9f;
    const float passed_vz = passed ? MayDrive(*passed, passed->BodyRoadVelocity()) : 0.0f;
    const bool room = !homeView.beside && homeView.gap > HOME_ROOM + HOME_ROOM_PER_SPEED * v;
    const bool past = p.z - HALF_CAR > passed_front + PASSED_BY && room;
    aborting_ = passed && !CanPass(traffic, LaneX(lanes, 1), p.z, v, cruiseSpeed + PASS_BOOST,
                                   view.launch, passed_front, passed_vz, -1.0f, KEEP_MARGIN);
    // Merging back needs room to turn in before whatever is ahead in my lane.
    const bool can_merge = homeView.gap > MERGE_ROOM + v * v / (2.0f * HARD_BRAKE);
    const bool mirror = MirrorClear(traffic, LaneX(lanes, HOME), p.z, v);
    if (past || (aborting_ && !homeView.beside && can_merge && mirror)) {
        overtaking_ = false;
        aborting_ = false;
        target_lane_ = HOME;
    }
}

void Autopilot::ReadAhead(View& view) {
    const std::vector<Obstacle>& traffic = *view.traffic;
    const float target_x = LaneX(view.lanes, target_lane_);
    view.here = Look(traffic, target_x, view.p.z);
    // Also mind whatever my car's nose points at while changing lanes.
    const float front_x = view.p.x + view.car->forward().x * HALF_CAR;
    view.under = Look(traffic, front_x, view.p.z, half_width_);
    // Pulling out from behind something standing: creep up closer while the nose turns out.
    view.pulling_out = std::fabs(target_x - view.p.x) > OUT_OF_LANE &&
                       view.under.gap < view.here.gap && view.under.lead_vz < QUEUE_SPEED &&
                       view.v < CREEP_SPEED + 1.0f;
    view.ahead = view.pulling_out || view.here.gap <= view.under.gap ? view.here : view.under;
}

// Cruise, or follow the car ahead with a gap that grows with its speed. The brake pedal is
// all or nothing, so moderate slowing is done by coasting or by short dabs: a full stop from
// speed while steering would spin the car.
Autopilot::Pedals Autopilot::ChooseSpeed(const View& view) {
    const float v = view.v;
    const LaneView& ahead = view.ahead;
    float wanted = overtaking_ && !aborting_ ? cruiseSpeed + PASS_BOOST : cruiseSpeed;
    float decel = 0.0f;  // m/s² needed to settle behind what is ahead
    if (aborting_) {
        // Ahead of the car being passed: push on and merge in front; else drop behind it.
        const UnitTraffic* passed = overtaken_.Get();
        const bool ahead_of_it = !passed || view.p.z > passed->transform().position().z;
        const float its_speed = passed ? passed->BodyRoadVelocity() : 0.0f;
        wanted = ahead_of_it ? cruiseSpeed + PASS_BOOST : std::max(its_speed - DROP_BACK, 0.0f);
    }
    if (ahead.gap < FOLLOW_RANGE) {
        const float lead = std::max(ahead.lead_vz, 0.0f);
        const float room = ahead.gap - (FOLLOW_GAP + FOLLOW_GAP_PER_SPEED * lead);
        if (v > lead) decel = (v * v - lead * lead) / (2.0f * std::max(room, MIN_ROOM));
        wanted = std::min(wanted, lead + std::max(room, 0.0f) * CLOSE_RATE);
    }
    Pedals pedals;
    pedals.brake = ahead.gap < BRAKE_GAP && v > MOVING;
    if (view.pulling_out) {
        const float room = view.under.gap - CREEP_GAP;
        wanted = std::min({wanted, CREEP_SPEED, std::max(room, 0.0f) * CREEP_RATE});
        pedals.brake = pedals.brake || (room < CREEP_STOP && v > ROLLING);
    }
    // Standing behind something: hold the brake, a car's length back, with room to pull out.
    const bool hold = ahead.gap < HOLD_GAP && std::max(ahead.lead_vz, 0.0f) < MOVING &&
                      wanted < STOP_WANTED && !view.pulling_out;
    pedals.brake = pedals.brake || hold;
    pedals.throttle = !hold && v < wanted - THROTTLE_MARGIN && decel < COAST_DECEL;
    if (decel > HARD_BRAKE || v > wanted + OVERSPEED_HARD) {
        pedals.brake = true;
    } else if (decel > SOFT_BRAKE || v > wanted + OVERSPEED_SOFT) {
        const float duty =
            std::clamp((decel - SOFT_BRAKE) / (HARD_BRAKE - SOFT_BRAKE), MIN_DUTY, 1.0f);
        pedals.brake = pedals.brake || (scene().time.frameCount % DUTY_FRAMES) <
                                           duty * static_cast<float>(DUTY_FRAMES);
    }
    return pedals;
}

// Standing nose to nose with something: back off a few metres, slowly and only while nothing
// comes up close behind, then go on.
void Autopilot::BackOff(const View& view, Pedals& pedals) {
    const float v = view.v;
    const float nearest = std::min(view.ahead.gap, view.under.gap);
    if (!backing_ && std::fabs(v) < STANDING && nearest < NOSE_TO_NOSE) {
        if (blocked_since_ < 0) blocked_since_ = view.now;
        if (view.now - blocked_since_ > BLOCKED_SECONDS) {
            backing_ = true;
            backing_from_z_ = view.p.z;
            backing_since_ = view.now;
            blocked_since_ = -1.0;
        }
    } else if (!backing_) {
        blocked_since_ = -1.0;
    }
    if (!backing_) return;
    const bool in_reverse = view.drivetrain->gear() == Gear::REVERSE;
    const float behind = Behind(*view.traffic, view.p.x, view.p.z);
    pedals.throttle = in_reverse && std::fabs(v) < BACK_SPEED && behind > BACK_CLEARANCE;
    pedals.brake = behind <= BACK_CLEARANCE && std::fabs(v) > ROLLING;
    const bool backed = view.p.z < backing_from_z_ - BACK_OFF;
    if (backed || view.now - backing_since_ > BACKING_SECONDS) {
        // Boxed in front and behind: the driving screen's help button is the way out.
        const bool boxed = nearest < NOSE_TO_NOSE;
        if (!backed && boxed && view.p.z > backing_from_z_ - BACK_MOVED) AskHelp();
        backing_ = false;
        pedals.throttle = false;
        pedals.brake = true;
    }
}

// Times each launch held flat out from standing, to know what a pass can count on.
void Autopilot::TimeLaunch(const View& view, const Pedals& pedals) {
    const bool flat_out = pedals.throttle && !pedals.brake && !backing_ && !view.pulling_out;
    if (!flat_out) {
        launch_since_ = -1.0;
    } else if (view.v < STANDING) {
        launch_since_ = view.now;
    } else if (launch_since_ >= 0 && view.v >= LAUNCH_SPEED) {
        launch_accel_ = LAUNCH_SPEED /
                        static_cast<float>(std::max(view.now - launch_since_, LAUNCH_MIN_SECONDS));
        launch_since_ = -1.0;
    }
}

// No progress for minutes, whatever the reason: the help button is the way out.
void Autopilot::WatchProgress(const View& view) {
    if (progress_since_ < 0 || view.p.z > progress_z_ + PROGRESS) {
        progress_z_ = view.p.z;
        progress_since_ = view.now;
    } else if (view.now - progress_since_ > NO_PROGRESS_SECONDS) {
        progress_since_ = -1.0;
        AskHelp();
    }
}

// Gears by engine speed; first gear from neutral at the start; reverse to back out of a
// standoff. A shift is a tap of a gear button: down in one frame, up in the next.
void Autopilot::ShiftGears(const View& view) {
    if (tap_gear_ != 0) {
        TapGear(tap_gear_);  // lifts the finger
        if (!gear_up_.down && !gear_down_.down) tap_gear_ = 0;
        return;
    }
    const Drivetrain& drivetrain = *view.drivetrain;
    if (view.now - last_shift_time_ <= SHIFT_PAUSE || drivetrain.shifting()) return;
    const int gear = drivetrain.gear();
    const CarSetup& setup = drivetrain.setup;
    const float rpm = drivetrain.rpm();
    int shift = 0;
    if (backing_)
        shift = gear > Gear::REVERSE ? -1 : 0;
    else if (gear < Gear::FIRST)
        shift = +1;
    else if (gear > Gear::FIRST && gear <= setup.topGear() && view.v < FIRST_GEAR_SPEED)
        shift = -1;
    else if (rpm > setup.redLineRpm * shiftUpFraction && gear < setup.topGear())
        shift = +1;
    else if (rpm < setup.redLineRpm * shiftDownFraction && gear > Gear::FIRST)
        shift = -1;
    if (shift == 0) return;
    tap_gear_ = shift;
    last_shift_time_ = view.now;
    TapGear(shift);
}

// Head lights on in the dark, off by day, with the display's light button.
void Autopilot::SwitchLights() {
    const GameStudio* studio = game_level->game_studio.Get();
    if (!studio) return;
    const int sky = studio->state;
    const bool dark = sky == Constants::Time::STATE_NIGHT ||
                      (sky == Constants::Time::STATE_SUNSET &&
                       studio->time > Constants::Time::SUNSET_START + DUSK_MINUTES) ||
                      (sky == Constants::Time::STATE_SUNRISE &&
                       studio->time < Constants::Time::SUNRISE_START + DUSK_MINUTES);
    if (dark == lights_on_ || light_.down) return;
    const Image* icon = manager_menu->image_display_light.Get();
    Tap(light_, icon ? icon->gameObject().GetComponent<Button>() : nullptr);
    lights_on_ = dark;
}

// Pure pursuit of a point ahead on the target lane's centre line.
void Autopilot::SteerToLane(const View& view) {
    const Vec3 f = view.car->forward();
    const float heading = std::atan2(f.x, f.z);
    const float look = view.pulling_out
                           ? CREEP_LOOK
                           : std::clamp(std::fabs(view.v) * LOOK_SECONDS, LOOK_MIN, LOOK_MAX);
    const float alpha = std::atan2(LaneX(view.lanes, target_lane_) - view.p.x, look) - heading;
    const float delta = std::atan(2.0f * WHEELBASE * std::sin(alpha) / look) * 180.0f / PI;
    const float lock = std::max(view.drivetrain->SteerLock(std::fabs(view.v)), MIN_LOCK);
    Steer(backing_ ? 0.0f : std::clamp(delta / lock, -1.0f, 1.0f));
}

// A car that stands with the throttle down for long is stuck: ask for help, as the driving
// screen's help button would.
void Autopilot::WatchStuck(const View& view, const Pedals& pedals) {
    if (pedals.throttle && std::fabs(view.v) < STANDING) {
        if (stuck_since_ < 0) stuck_since_ = view.now;
        if (view.now - stuck_since_ > STUCK_SECONDS) {
            stuck_since_ = -1.0;
            AskHelp();
        }
    } else {
        stuck_since_ = -1.0;
    }
}

// [SECTION] Fingers and tilt

// Puts a finger down at the centre of the button, when the UI routes that point to it.
bool Autopilot::PressUi(Finger& finger, Button* button) {
    UiSystem* ui = scene().GetService<UiSystem>();
    RectTransform* rect = button ? button->gameObject().GetComponent<RectTransform>() : nullptr;
    bool pressed = false;
    if (ui && rect) {
        const UiRect r = rect->PixelRect(static_cast<float>(ui->screenWidth()),
                                         static_cast<float>(ui->screenHeight()));
        const Vec2 c = r.center();
        if (ui->WidgetAt(c.x, c.y) == button) {
            finger.x = c.x;
            finger.y = c.y;
            ui->PointerDown(finger.id, c.x, c.y);
            pressed = true;
        }
    }
    // A button a finger cannot reach is a fault of the screen's layout: say so once.
    const std::string name = button ? button->gameObject().name() : std::string("a missing button");
    if (!pressed &&
        std::find(unreachable_.begin(), unreachable_.end(), name) == unreachable_.end()) {
        Log("AUTOPILOT", "cannot reach {}", name);
        unreachable_.push_back(name);
    }
    return pressed;
}

void Autopilot::Hold(Finger& finger, Button* button, bool hold) {
    if (hold && !finger.down) {
        finger.down = PressUi(finger, button);
    } else if (!hold && finger.down) {
        if (UiSystem* ui = scene().GetService<UiSystem>())
            ui->PointerUp(finger.id, finger.x, finger.y);
        finger.down = false;
    }
}

void Autopilot::Tap(Finger& finger, Button* button) {
    Hold(finger, button, !finger.down);
}

void Autopilot::TapGear(int shift) {
    ManagerMenu& menu = *manager_menu;
    if (shift > 0)
        Tap(gear_up_, menu.button_game_gear_up.Get());
    else
        Tap(gear_down_, menu.button_game_gear_down.Get());
}

void Autopilot::AskHelp() {
    if (!help_.down) Tap(help_, manager_menu->button_game_help.Get());
}

void Autopilot::FinishTaps() {
    ManagerMenu& menu = *manager_menu;
    if (help_.down) Tap(help_, menu.button_game_help.Get());
    if (light_.down) Tap(light_, nullptr);
}

void Autopilot::TapScreen(GameObject* screen, const char* name) {
    if (screen_.down) {  // lift the finger: the click
        Hold(screen_, screen_button_.Get(), false);
        return;
    }
    if (!screen || !screen->activeInHierarchy()) return;
    std::vector<Button*> buttons;
    screen->GetComponentsInChildren(buttons, /*includeInactive=*/false);
    for (Button* b : buttons) {
        if (!b->interactable || b->gameObject().name() != name) continue;
        screen_button_ = b;
        Hold(screen_, b, true);
        return;
    }
}

// Tilt the phone so that the menu's filter settles on the shaped steering asked for.
void Autopilot::Steer(float steer) {
    ManagerMenu& menu = *manager_menu;
    const bool tilt =
        !menu.manager_prefs || menu.manager_prefs->input == Constants::Input::ACCELEROMETER;
    // The unshaped value whose shaped value is |steer|: the curve rises, so bisect.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < CURVE_STEPS; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (menu.curve_steer.Evaluate(mid) < std::fabs(steer) ? lo : hi) = mid;
    }
    const float x = std::copysign(lo, steer);
    if (tilt) {
        Input* input = scene().GetService<Input>();
        if (!input) return;
        const float filtered = menu.input_steer_x / STEER_PER_TILT;
        const float target = x / STEER_PER_TILT;
        // A quick turn of the wrists leads the filter; a phone tilts no further than on its side.
        const float a = std::clamp(target + (target - filtered) * TILT_LEAD, -MAX_TILT, MAX_TILT);
        input->InjectAcceleration(Vec3(-a, 0.0f, 0.0f));
        return;
    }
    const float have = menu.input_steer_x;
    Hold(right_, menu.button_game_right.Get(), have < x - STEER_DEADBAND);
    Hold(left_, menu.button_game_left.Get(), have > x + STEER_DEADBAND);
}

// Switched off or destroyed mid-drive: no pedal stays held and no tilt stays injected.
void Autopilot::OnDisable() {
    ReleaseAll();
}

void Autopilot::ReleaseAll() {
    if (!manager_menu) return;
    for (Finger* finger : {&throttle_, &brake_, &left_, &right_}) Hold(*finger, nullptr, false);
    if (Input* input = scene().GetService<Input>()) input->InjectAcceleration(Vec3(0.0f));
}

}  // namespace tt
