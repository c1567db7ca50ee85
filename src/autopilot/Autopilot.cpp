// Autopilot: reads the road as a player sees it and answers with fingers and tilt.
//
// Index
//   [SECTION] Seeing the road
//   [SECTION] Frame
//   [SECTION] Fingers and tilt
//   [SECTION] Run and summary
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {

namespace {

constexpr float PI = 3.14159265f;
constexpr float KMH = 3.6f;
constexpr float CONTACT_SPEED = 5.0f;  // m/s of relative speed that counts as a contact
constexpr float LANE_BAND = 1.9f;      // an obstacle this close to a lane centre is in it
constexpr float WHEELBASE = 2.5f;      // of the steering model
constexpr float MAX_TILT = 1.0f;       // gravity units: the phone held on its side
constexpr float SHIFT_PAUSE = 0.6f;    // seconds between two shifts
constexpr float STUCK_SECONDS = 8.0f;  // standing with the throttle down before asking help
constexpr float HALF_CAR = 2.2f;
constexpr double HELP_WAIT = 5.0;              // seconds for the help's video before declining
constexpr float ONCOMING_SPEED = 28.0f;        // m/s of a car that may come into view
constexpr float SOFT_BRAKE = 2.0f;             // m/s² wanted before the brake is dabbed
constexpr float HARD_BRAKE = 6.0f;             // and before it is held
constexpr double BLOCKED_SECONDS = 2.0;        // standing against something before backing off
constexpr float BACK_OFF = 8.0f;               // metres to back off
constexpr double BACKING_SECONDS = 12.0;       // at most
constexpr float BACK_SPEED = 2.0f;             // m/s
constexpr float DUSK_MINUTES = 30.0f;          // into dusk, or before the end of dawn: lights on
constexpr float BACK_CLEARANCE = 6.0f;         // metres kept free behind while backing
constexpr float TRAFFIC_HALF_WIDTH = 1.0f;     // when a car has no body box to measure
constexpr float SIDE_MARGIN = 0.3f;            // metres kept free beside my car
constexpr float MIRROR_GAP = 6.0f;             // metres free behind before moving over
constexpr float MIRROR_SECONDS = 3.0f;         // and seconds for a faster car behind to slow down
constexpr float MERGE_ROOM = 18.0f;            // a gap in a row that a car can merge into
constexpr float MERGE_GAP = 12.0f;             // metres ahead of a passed car before merging back
constexpr float FADE_SPEED = 33.0f;            // m/s where the car stops gaining speed
constexpr float PLAN_STEP = 0.1f;              // seconds per step of a pass plan
constexpr float PASS_SECONDS = 25.0f;          // no pass is planned longer than this
constexpr float ONCOMING_EXTRA = 2.0f;         // m/s an oncoming car may gain before it meets me
constexpr float PLAN_MARGIN = 3.0f;            // seconds to spare when a pass is begun
constexpr float KEEP_MARGIN = 1.0f;            // and while it lasts
constexpr float QUEUE_SPEED = 4.0f;            // m/s: a lead this slow is standing in a queue
constexpr double QUEUE_SECONDS = 3.0;          // waited behind a standing row before passing it
constexpr float HOLD_GAP = 9.0f;               // metres behind a standing car to hold the brake
constexpr float CREEP_GAP = 1.5f;              // metres kept to a standing car while pulling out
constexpr float CREEP_SPEED = 2.5f;            // m/s while the nose is not yet out
constexpr float CREEP_LOOK = 4.0f;             // metres ahead the wheel aims while pulling out
constexpr float LAUNCH_SPEED = 10.0f;          // m/s that a launch is timed to
constexpr float LAUNCH_SHARE = 0.8f;           // of the timed launch counted on
constexpr double NO_PROGRESS_SECONDS = 120.0;  // without PROGRESS metres gained: ask for help
constexpr float PROGRESS = 10.0f;

// Counts the player car's contacts; put on the car when the autopilot first sees it.
class ContactCounter : public Component {
  public:
    int contacts = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (glm::length(c.relativeVelocity) > CONTACT_SPEED) ++contacts;
    }
};

// [SECTION] Seeing the road

}  // namespace

struct Autopilot::Obstacle {
    float x, z;        // centre
    float half;        // half its length
    float half_width;  // half its width
    float vz;          // velocity along the road, m/s
    UnitTraffic* car;
};

namespace {

using Obstacle = Autopilot::Obstacle;

// Half the width of a traffic car's body. Every car of a kind is built from one template, so
// the first one measured serves for its kind.
float HalfWidth(const UnitTraffic& car, std::vector<float>& of_kind) {
    if (car.kind < 0 || car.kind >= Constants::Auto::COUNT) return TRAFFIC_HALF_WIDTH;
    if (of_kind.empty()) of_kind.assign(Constants::Auto::COUNT, 0.0f);
    float& half_width = of_kind[car.kind];
    if (half_width <= 0.0f) {
        const BoxCollider* box = car.gameObject().GetComponent<BoxCollider>();
        half_width = box && !box->isTrigger ? box->size.x * 0.5f : TRAFFIC_HALF_WIDTH;
    }
    return half_width;
}

void SeeTraffic(const GameLevel& level, std::vector<float>& half_widths,
                std::vector<Obstacle>& seen) {
    seen.clear();
    for (const Ref<UnitTraffic>& ref : level.traffic()) {
        UnitTraffic* car = ref.Get();
        if (!car) continue;
        const Vec3 p = car->transform().position();
        const float speed =
            car->stateUnit() == UnitTraffic::State::UNIT ? car->speed_unit : car->speedData();
        const float sign = car->direction() == Constants::Direction::FORWARD ? 1.0f : -1.0f;
        seen.push_back({p.x, p.z, car->size * 0.5f, HalfWidth(*car, half_widths),
                        sign * speed * UnitTraffic::FACTOR_LERP_, car});
    }
}

float LaneX(int lanes, int lane) {
    return Constants::Level::WIDTH_LANE * (lanes * 0.5f - lane) - Constants::Level::HALF_LANE;
}

struct LaneView {
    float gap = 1e9f;      // from my front bumper to the nearest thing ahead in the lane
    float lead_vz = 0.0f;  // its velocity along the road
    UnitTraffic* lead = nullptr;
    bool beside = false;  // something alongside me in the lane
};

// What is ahead of and beside a body of half width `half_width` at x (0: a lane's band).
LaneView Look(const std::vector<Obstacle>& traffic, float x, float z, float half_width = 0.0f) {
    LaneView v;
    for (const Obstacle& o : traffic) {
        const float band = half_width > 0.0f ? o.half_width + half_width + SIDE_MARGIN : LANE_BAND;
        if (std::fabs(o.x - x) > band) continue;
        const float rear = o.z - o.half, front = o.z + o.half;
        if (front > z - HALF_CAR - 4.0f && rear < z + HALF_CAR + 4.0f) v.beside = true;
        if (o.z > z) {
            const float gap = rear - (z + HALF_CAR);
            if (gap < v.gap) {
                v.gap = gap;
                v.lead_vz = o.vz;
                v.lead = o.car;
            }
        }
    }
    return v;
}

// Free road behind me in the band around x, from my rear bumper.
float Behind(const std::vector<Obstacle>& traffic, float x, float z) {
    float gap = 1e9f;
    for (const Obstacle& o : traffic)
        if (std::fabs(o.x - x) < LANE_BAND && o.z < z)
            gap = std::min(gap, z - HALF_CAR - (o.z + o.half));
    return gap;
}

// A lane of my direction can be entered: nothing beside, and what comes up from behind is
// far enough back to slow down for me.
bool MirrorClear(const std::vector<Obstacle>& traffic, float lane_x, float z, float v) {
    for (const Obstacle& o : traffic) {
        if (std::fabs(o.x - lane_x) > LANE_BAND || o.z > z) continue;
        const float gap = z - HALF_CAR - (o.z + o.half);
        if (gap < MIRROR_GAP + std::max(o.vz - v, 0.0f) * MIRROR_SECONDS) return false;
    }
    return true;
}

// The speed a car may soon drive at: its cruise, unless it stands with its hazard lights on.
float MayDrive(const UnitTraffic& car, float vz) {
    if (car.taskAlarm() != UnitTraffic::TaskAlarm::IDLE) return vz;
    const float cruise =
        (car.speedData() + Constants::Speed::TARGET_MAX) * UnitTraffic::FACTOR_LERP_;
    return std::max(vz, car.direction() == Constants::Direction::FORWARD ? cruise : -cruise);
}

// The front car of the row that starts with `lead` in the lane around x: cars follow each
// other with less room between them than a car needs to merge in, or stand behind each other.
const Obstacle* RowFront(const std::vector<Obstacle>& traffic, float x, const UnitTraffic* lead) {
    const Obstacle* front = nullptr;
    for (const Obstacle& o : traffic)
        if (o.car == lead) front = &o;
    while (front) {
        const Obstacle* next = nullptr;
        for (const Obstacle& o : traffic) {
            if (std::fabs(o.x - x) > LANE_BAND || o.z <= front->z) continue;
            // A standing car stays behind a standing one as far as its look ahead reaches.
            const bool stands = front->vz < QUEUE_SPEED && o.vz < QUEUE_SPEED;
            const float joins = stands ? UnitTraffic::DISTANCE_RAY_ : MERGE_ROOM;
            if (o.z - o.half - (front->z + front->half) > joins) continue;
            if (!next || o.z < next->z) next = &o;
        }
        if (!next) break;
        front = next;
    }
    return front;
}

// Acceleration the car can count on at speed v, from its launch: it fades toward top speed.
float CanAccelerate(float launch, float v) {
    return std::max(launch * (1.0f - v / FADE_SPEED), 0.3f);
}

// A pass of the car whose front is at front_z (moving at its_v) through the lane around x:
// it can be made when nothing in that lane stands before my merge point, and nothing coming
// toward me reaches that point until `margin` seconds after I am back in my lane, nor anything
// that may be laid on the far tile of the road, which ends at seen_z (below 0: not counted).
bool CanPass(const std::vector<Obstacle>& traffic, float x, float z, float v, float v_max,
             float launch, float front_z, float its_v, float seen_z, float margin) {
    const auto in_lane = [&](const Obstacle& o) {
        return std::fabs(o.x - x) <= LANE_BAND && o.z + o.half >= z - HALF_CAR - 6.0f;
    };
    // When the car being passed moves on, the merge point only moves further on with time
    // and whatever comes toward me only comes closer: what already stops a pass that would
    // take no time stops every pass, and the plan below need not be made.
    if (its_v >= 0.0f) {
        const float merge_soonest = front_z + MERGE_GAP + 2.0f * HALF_CAR;
        if (seen_z >= 0.0f &&
            seen_z - static_cast<float>(GameLevel::DISTANCE_ROAD_) <= merge_soonest)
            return false;
        for (const Obstacle& o : traffic) {
            if (!in_lane(o)) continue;
            const float rear = o.z - o.half;
            if (o.vz < -1.0f ? rear + o.vz * margin < merge_soonest
                             : rear < merge_soonest + MERGE_GAP)
                return false;
        }
    }
    // Where and when my rear is MERGE_GAP ahead of its front. Once at v_max the speed stays.
    float t = 0.0f, mine = z - HALF_CAR, end = front_z + MERGE_GAP;
    for (; mine < end; t += PLAN_STEP) {
        if (t > PASS_SECONDS) return false;
        if (v != v_max) v = std::min(v + CanAccelerate(launch, v) * PLAN_STEP, v_max);
        mine += v * PLAN_STEP;
        end += its_v * PLAN_STEP;
    }
    const float merge_z = end + 2.0f * HALF_CAR;  // my front bumper then
    for (const Obstacle& o : traffic) {
        if (!in_lane(o)) continue;
        const float rear = o.z - o.half;
        if (o.vz < -1.0f) {
            if (rear + o.vz * (t + margin) - ONCOMING_EXTRA * t < merge_z) return false;
        } else if (rear < merge_z + MERGE_GAP) {
            return false;  // standing or going my way in the lane I would pass in
        }
    }
    // A car laid on the far tile may start anywhere on it (not counted once under way: such
    // a car is met as it comes).
    return seen_z < 0.0f ||
           seen_z - static_cast<float>(GameLevel::DISTANCE_ROAD_) - ONCOMING_SPEED * t > merge_z;
}

}  // namespace

// [SECTION] Frame

Autopilot::Autopilot() = default;
Autopilot::~Autopilot() = default;

void Autopilot::Update() {
    ManagerMenu* menu = manager_menu.Get();
    GameLevel* level = game_level.Get();
    if (!menu || !level || done_) return;
    // An advert covers the game: hands off it (the buttons' own handlers would reach under the
    // advert) until it may be closed, a help video once it has run to its end; then close it.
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
        TapScreen(menu->canvas_achievement.Get(), "ok");
    } else if (state == Constants::Menu::HELP) {
        TapScreen(menu->canvas_help.Get(), now - state_since_ < HELP_WAIT ? "yes" : "no");
    }
}

bool Autopilot::PressUi(Finger& finger, Button* button) {
    UiSystem* ui = scene().GetService<UiSystem>();
    if (!ui || !button) return false;
    RectTransform* rect = button->gameObject().GetComponent<RectTransform>();
    if (!rect) return false;
    const UiRect r = rect->PixelRect(static_cast<float>(ui->screenWidth()),
                                     static_cast<float>(ui->screenHeight()));
    const Vec2 c = r.center();
    if (ui->WidgetAt(c.x, c.y) != button) return false;
    finger.x = c.x;
    finger.y = c.y;
    ui->PointerDown(finger.id, c.x, c.y);
    return true;
}

void Autopilot::TapScreen(GameObject* screen, const char* hint) {
    if (screen_.down) {  // lift the finger: the click
        Button* button = screen_button_.Get();
        UiSystem* ui = scene().GetService<UiSystem>();
        if (screen_.via_ui && ui)
            ui->PointerUp(screen_.id, screen_.x, screen_.y);
        else if (button)
            button->onClick.Invoke();
        screen_.down = false;
        return;
    }
    if (!screen || !screen->activeInHierarchy()) return;
    std::vector<Button*> buttons;
    screen->GetComponentsInChildren(buttons, /*includeInactive=*/false);
    Button* pick = nullptr;
    for (Button* b : buttons) {
        if (!b->interactable) continue;
        if (!pick) pick = b;
        if (b->gameObject().name().find(hint) != std::string::npos) {
            pick = b;
            break;
        }
    }
    if (!pick) return;
    screen_button_ = pick;
    screen_.via_ui = PressUi(screen_, pick);
    screen_.down = true;
}

void Autopilot::Drive() {
    ManagerMenu& menu = *manager_menu;
    GameLevel& level = *game_level;
    GameObject* car = level.unit_auto.Get();
    if (!car) return;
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
    if (!drivetrain || !body_) return;
    if (const Component* counter = counter_.Get())
        summary_.contacts = static_cast<const ContactCounter*>(counter)->contacts;

    const double now = scene().time.time;
    const Transform& t = car->transform();
    const Vec3 p = t.position();
    const float v = drivetrain->forwardSpeed();
    summary_.topSpeed = std::max(summary_.topSpeed, std::fabs(v) * KMH);

    // Lanes: those below half carry my direction; on a two-lane road the other one is for
    // overtaking only.
    const int lanes =
        Constants::Level::LANES[std::clamp(level.level, 0, Constants::Level::COUNT - 1)];
    const int my_lanes = lanes == 2 ? 1 : 2;
    SeeTraffic(level, traffic_half_width_, traffic_);
    const std::vector<Obstacle>& traffic = traffic_;

    // Lane choice.
    const int home = 0;
    const float seen_z = static_cast<float>(level.limit_forward);
    const float launch = launch_accel_ * LAUNCH_SHARE;
    LaneView here = Look(traffic, LaneX(lanes, target_lane_), p.z);
    // A standing row ahead is passed only after waiting a while behind it, as a row that
    // has only just stopped may move on.
    if (here.lead && here.gap < 60.0f && here.lead_vz < QUEUE_SPEED) {
        if (queued_since_ < 0) queued_since_ = now;
    } else {
        queued_since_ = -1.0;
    }
    const bool waited = queued_since_ >= 0 && now - queued_since_ > QUEUE_SECONDS;
    if (my_lanes >= 2) {
        // Two lanes my way: take the other one when it is clearly freer (or my lane stands
        // still), nobody is beside and nothing comes up fast behind.
        const int other = target_lane_ == 0 ? 1 : 0;
        const LaneView there = Look(traffic, LaneX(lanes, other), p.z);
        const float mine = here.gap + (here.lead_vz - v) * 4.0f;
        const float theirs = there.gap + (there.lead_vz - v) * 4.0f;
        const bool freer = theirs > mine + 25.0f && here.gap < 120.0f;
        const bool moves_on = waited && there.gap > here.gap + MERGE_ROOM;
        if ((freer || moves_on) && !there.beside &&
            MirrorClear(traffic, LaneX(lanes, other), p.z, v))
            target_lane_ = other;
    } else if (!overtaking_) {
        target_lane_ = home;
        // Pass a slow car, or a standing row as a whole, only when the pass ends before
        // anything coming, or anything that could come into view at the far end of the road
        // (traffic is laid there), can meet me.
        const bool slow_lead = here.lead && here.gap < 60.0f && here.lead_vz < cruiseSpeed - 3.0f &&
                               (here.lead_vz >= QUEUE_SPEED || waited);
        const Obstacle* front =
            slow_lead ? RowFront(traffic, LaneX(lanes, home), here.lead) : nullptr;
        if (front && CanPass(traffic, LaneX(lanes, 1), p.z, v, cruiseSpeed + 3.0f, launch,
                             front->z + front->half, MayDrive(*front->car, front->vz), seen_z,
                             PLAN_MARGIN)) {
            overtaking_ = true;
            target_lane_ = 1;
            overtaken_ = front->car;
        }
    } else {
        // Back home once well past with room ahead. When the pass can no longer be made in
        // time, fall back behind the car being passed and merge where there is room.
        const LaneView homeView = Look(traffic, LaneX(lanes, home), p.z);
        const UnitTraffic* passed = overtaken_.Get();
        const float passed_front =
            passed ? passed->transform().position().z + passed->size * 0.5f : -1e9f;
        const float passed_vz =
            passed ? MayDrive(*passed, passed->speed_unit * UnitTraffic::FACTOR_LERP_) : 0.0f;
        const bool room = !homeView.beside && homeView.gap > 10.0f + 0.3f * v;
        const bool past = p.z - HALF_CAR > passed_front + 10.0f && room;
        aborting_ = passed && !CanPass(traffic, LaneX(lanes, 1), p.z, v, cruiseSpeed + 3.0f, launch,
                                       passed_front, passed_vz, -1.0f, KEEP_MARGIN);
        // Merging back needs room to turn in before whatever is ahead in my lane.
        const bool can_merge = homeView.gap > MERGE_ROOM + v * v / (2.0f * HARD_BRAKE);
        const bool mirror = MirrorClear(traffic, LaneX(lanes, home), p.z, v);
        if (past || (aborting_ && !homeView.beside && can_merge && mirror)) {
            overtaking_ = false;
            aborting_ = false;
            target_lane_ = home;
        }
    }
    here = Look(traffic, LaneX(lanes, target_lane_), p.z);
    // Also mind whatever my car's nose points at while changing lanes.
    const float front_x = p.x + t.forward().x * HALF_CAR;
    const LaneView under = Look(traffic, front_x, p.z, half_width_);
    // Pulling out from behind something standing: creep up closer while the nose turns out.
    const bool pulling_out = std::fabs(LaneX(lanes, target_lane_) - p.x) > 1.0f &&
                             under.gap < here.gap && under.lead_vz < QUEUE_SPEED &&
                             v < CREEP_SPEED + 1.0f;
    const LaneView& ahead = pulling_out || here.gap <= under.gap ? here : under;

    // Speed: cruise, or follow the car ahead with a gap that grows with its speed. The brake
    // pedal is all or nothing, so moderate slowing is done by coasting or by short dabs: a
    // full stop from speed while steering would spin the car.
    float wanted = overtaking_ && !aborting_ ? cruiseSpeed + 3.0f : cruiseSpeed;
    float decel = 0.0f;  // m/s² needed to settle behind what is ahead
    if (aborting_) {
        // Ahead of the car being passed: push on and merge in front; else drop behind it.
        const UnitTraffic* passed = overtaken_.Get();
        const bool ahead_of_it = !passed || p.z > passed->transform().position().z;
        const float its_speed = passed ? passed->speed_unit * UnitTraffic::FACTOR_LERP_ : 0.0f;
        wanted = ahead_of_it ? cruiseSpeed + 3.0f : std::max(its_speed - 5.0f, 0.0f);
    }
    if (ahead.gap < 150.0f) {
        const float lead = std::max(ahead.lead_vz, 0.0f);
        const float room = ahead.gap - (7.0f + 0.7f * lead);
        if (v > lead) decel = (v * v - lead * lead) / (2.0f * std::max(room, 1.0f));
        wanted = std::min(wanted, lead + std::max(room, 0.0f) * 0.35f);
    }
    bool brake = ahead.gap < 6.0f && v > 1.0f;
    if (pulling_out) {
        const float room = under.gap - CREEP_GAP;
        wanted = std::min({wanted, CREEP_SPEED, std::max(room, 0.0f) * 0.8f});
        brake = brake || (room < 0.5f && v > 0.3f);
    }
    // Standing behind something: hold the brake, a car's length back, with room to pull out.
    const bool hold = ahead.gap < HOLD_GAP && std::max(ahead.lead_vz, 0.0f) < 1.0f &&
                      wanted < 0.5f && !pulling_out;
    brake = brake || hold;
    bool throttle = !hold && v < wanted - 0.3f && decel < 1.0f;
    if (decel > HARD_BRAKE || v > wanted + 6.0f) {
        brake = true;
    } else if (decel > SOFT_BRAKE || v > wanted + 1.5f) {
        const float duty = std::clamp((decel - SOFT_BRAKE) / (HARD_BRAKE - SOFT_BRAKE), 0.3f, 1.0f);
        brake = brake || (scene().time.frameCount % 10) < duty * 10.0f;
    }
    // Standing nose to nose with something: back off a few metres, then go on.
    if (!backing_ && std::fabs(v) < 0.5f && std::min(ahead.gap, under.gap) < 3.0f) {
        if (blocked_since_ < 0) blocked_since_ = now;
        if (now - blocked_since_ > BLOCKED_SECONDS) {
            backing_ = true;
            backing_from_z_ = p.z;
            backing_since_ = now;
            blocked_since_ = -1.0;
        }
    } else if (!backing_) {
        blocked_since_ = -1.0;
    }
    if (backing_) {
        // Slowly, and only while nothing comes up close behind.
        const bool in_reverse = drivetrain->gear() == Gear::REVERSE;
        const float behind = Behind(traffic, p.x, p.z);
        throttle = in_reverse && std::fabs(v) < BACK_SPEED && behind > BACK_CLEARANCE;
        brake = behind <= BACK_CLEARANCE && std::fabs(v) > 0.3f;
        const bool backed = p.z < backing_from_z_ - BACK_OFF;
        if (backed || now - backing_since_ > BACKING_SECONDS) {
            // Boxed in front and behind: the driving screen's help button is the way out.
            const bool boxed = std::min(ahead.gap, under.gap) < 3.0f;
            if (!backed && boxed && p.z > backing_from_z_ - 1.0f) menu.OnClickGameHelp();
            backing_ = false;
            throttle = false;
            brake = true;
        }
    }
    // Time each launch held flat out from standing, to know what a pass can count on.
    const bool flat_out = throttle && !brake && !backing_ && !pulling_out;
    if (!flat_out) {
        launch_since_ = -1.0;
    } else if (v < 0.5f) {
        launch_since_ = now;
    } else if (launch_since_ >= 0 && v >= LAUNCH_SPEED) {
        launch_accel_ = LAUNCH_SPEED / static_cast<float>(std::max(now - launch_since_, 0.5));
        launch_since_ = -1.0;
    }
    // No progress for minutes, whatever the reason: the help button is the way out.
    if (progress_since_ < 0 || p.z > progress_z_ + PROGRESS) {
        progress_z_ = p.z;
        progress_since_ = now;
    } else if (now - progress_since_ > NO_PROGRESS_SECONDS) {
        progress_since_ = -1.0;
        menu.OnClickGameHelp();
    }
    Hold(throttle_, menu.button_game_throttle.Get(), &ManagerMenu::OnPointerDownGameThrottle,
         &ManagerMenu::OnPointerUpGameThrottle, throttle && !brake);
    Hold(brake_, menu.button_game_brake.Get(), &ManagerMenu::OnPointerDownGameBrake,
         &ManagerMenu::OnPointerUpGameBrake, brake);

    // Gears by engine speed; first gear from neutral at the start; reverse to back out of a
    // standoff.
    const int gear = drivetrain->gear();
    const CarSetup& setup = drivetrain->setup;
    if (tap_gear_ != 0) {
        Tap(tap_gear_ > 0 ? gear_up_ : gear_down_,
            tap_gear_ > 0 ? menu.button_game_gear_up.Get() : menu.button_game_gear_down.Get(),
            tap_gear_ > 0 ? &ManagerMenu::OnPointerDownGameGearUp
                          : &ManagerMenu::OnPointerDownGameGearDown,
            tap_gear_ > 0 ? &ManagerMenu::OnPointerUpGameGearUp
                          : &ManagerMenu::OnPointerUpGameGearDown);
        if (!gear_up_.down && !gear_down_.down) tap_gear_ = 0;
    } else if (now - last_shift_time_ > SHIFT_PAUSE && !drivetrain->shifting()) {
        const float rpm = drivetrain->rpm();
        int shift = 0;
        if (backing_)
            shift = gear > Gear::REVERSE ? -1 : 0;
        else if (gear < Gear::FIRST)
            shift = +1;
        else if (gear > Gear::FIRST && gear <= setup.topGear() && v < 4.0f)
            shift = -1;
        else if (rpm > setup.redLineRpm * shiftUpFraction && gear < setup.topGear())
            shift = +1;
        else if (rpm < setup.redLineRpm * shiftDownFraction && gear > Gear::FIRST)
            shift = -1;
        if (shift != 0) {
            tap_gear_ = shift;
            last_shift_time_ = now;
            Tap(shift > 0 ? gear_up_ : gear_down_,
                shift > 0 ? menu.button_game_gear_up.Get() : menu.button_game_gear_down.Get(),
                shift > 0 ? &ManagerMenu::OnPointerDownGameGearUp
                          : &ManagerMenu::OnPointerDownGameGearDown,
                shift > 0 ? &ManagerMenu::OnPointerUpGameGearUp
                          : &ManagerMenu::OnPointerUpGameGearDown);
        }
    }

    // Head lights on in the dark, off by day, with the display's light button.
    if (const GameStudio* studio = level.game_studio.Get()) {
        const int sky = studio->state;
        const bool dark = sky == Constants::Time::STATE_NIGHT ||
                          (sky == Constants::Time::STATE_SUNSET &&
                           studio->time > Constants::Time::SUNSET_START + DUSK_MINUTES) ||
                          (sky == Constants::Time::STATE_SUNRISE &&
                           studio->time < Constants::Time::SUNRISE_START + DUSK_MINUTES);
        if (dark != lights_on_) {
            menu.OnClickGameLight();
            lights_on_ = dark;
        }
    }

    // Steering: pure pursuit of a point ahead on the target lane's centre line.
    const Vec3 f = t.forward();
    const float heading = std::atan2(f.x, f.z);
    const float look = pulling_out ? CREEP_LOOK : std::clamp(std::fabs(v) * 0.9f, 7.0f, 30.0f);
    const float alpha = std::atan2(LaneX(lanes, target_lane_) - p.x, look) - heading;
    const float delta = std::atan(2.0f * WHEELBASE * std::sin(alpha) / look) * 180.0f / PI;
    const float lock = std::max(drivetrain->SteerLock(std::fabs(v)), 1.0f);
    Steer(backing_ ? 0.0f : std::clamp(delta / lock, -1.0f, 1.0f));

    // A car that stands with the throttle down for long is stuck: ask for help, as the
    // driving screen's help button would.
    if (throttle && std::fabs(v) < 0.5f) {
        if (stuck_since_ < 0) stuck_since_ = now;
        if (now - stuck_since_ > STUCK_SECONDS) {
            stuck_since_ = -1.0;
            menu.OnClickGameHelp();
        }
    } else {
        stuck_since_ = -1.0;
    }
}

// [SECTION] Fingers and tilt

void Autopilot::Hold(Finger& finger, Button* button, void (ManagerMenu::*press)(),
                     void (ManagerMenu::*release)(), bool hold) {
    ManagerMenu& menu = *manager_menu;
    UiSystem* ui = scene().GetService<UiSystem>();
    if (hold && !finger.down) {
        finger.via_ui = PressUi(finger, button);
        if (!finger.via_ui) (menu.*press)();
        finger.down = true;
    } else if (!hold && finger.down) {
        if (finger.via_ui && ui)
            ui->PointerUp(finger.id, finger.x, finger.y);
        else
            (menu.*release)();
        finger.down = false;
    }
}

// Down in one frame, up in the next: gear buttons act on release.
void Autopilot::Tap(Finger& finger, Button* button, void (ManagerMenu::*press)(),
                    void (ManagerMenu::*release)()) {
    Hold(finger, button, press, release, !finger.down);
}

// Tilt the phone so that the menu's filter settles on the shaped steering asked for.
void Autopilot::Steer(float steer) {
    ManagerMenu& menu = *manager_menu;
    const bool tilt =
        !menu.manager_prefs || menu.manager_prefs->input == Constants::Input::ACCELEROMETER;
    // The unshaped value whose shaped value is |steer|: the curve rises, so bisect.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (menu.curve_steer.Evaluate(mid) < std::fabs(steer) ? lo : hi) = mid;
    }
    const float x = std::copysign(lo, steer);
    if (tilt) {
        Input* input = scene().GetService<Input>();
        if (!input) return;
        const float filtered = menu.input_steer_x / 0.5f;
        const float target = x / 0.5f;
        // A quick turn of the wrists leads the filter; a phone tilts no further than on its side.
        const float a = std::clamp(target + (target - filtered) * 1.5f, -MAX_TILT, MAX_TILT);
        input->InjectAcceleration(Vec3(-a, 0.0f, 0.0f));
        return;
    }
    const float have = menu.input_steer_x;
    const bool right = have<x - 0.03f, left = have> x + 0.03f;
    Hold(right_, menu.button_game_right.Get(), &ManagerMenu::OnPointerDownGameRight,
         &ManagerMenu::OnPointerUpGameRight, right);
    Hold(left_, menu.button_game_left.Get(), &ManagerMenu::OnPointerDownGameLeft,
         &ManagerMenu::OnPointerUpGameLeft, left);
}

// Switched off or destroyed mid-drive: no pedal stays held and no tilt stays injected.
void Autopilot::OnDisable() {
    ReleaseAll();
}

void Autopilot::ReleaseAll() {
    if (!manager_menu) return;
    ManagerMenu& m = *manager_menu;
    Hold(throttle_, m.button_game_throttle.Get(), &ManagerMenu::OnPointerDownGameThrottle,
         &ManagerMenu::OnPointerUpGameThrottle, false);
    Hold(brake_, m.button_game_brake.Get(), &ManagerMenu::OnPointerDownGameBrake,
         &ManagerMenu::OnPointerUpGameBrake, false);
    Hold(left_, m.button_game_left.Get(), &ManagerMenu::OnPointerDownGameLeft,
         &ManagerMenu::OnPointerUpGameLeft, false);
    Hold(right_, m.button_game_right.Get(), &ManagerMenu::OnPointerDownGameRight,
         &ManagerMenu::OnPointerUpGameRight, false);
    if (Input* input = scene().GetService<Input>()) input->InjectAcceleration(Vec3(0.0f));
}

// [SECTION] Run and summary

std::string AutopilotSummary::ToJson() const {
    char line[320];
    std::snprintf(line, sizeof line,
                  "{\"level\":%d,\"finished\":%s,\"simulated_seconds\":%.2f,"
                  "\"wall_seconds\":%.3f,\"contacts\":%d,\"top_speed_kmh\":%.1f,"
                  "\"help_offers\":%d}",
                  level, finished ? "true" : "false", simulatedSeconds, wallSeconds, contacts,
                  topSpeed, helpOffers);
    return line;
}

Autopilot* StartAutopilot(Scene& scene, const AutopilotOptions& options) {
    scene.random.Seed(options.seed);
    if (Input* input = scene.GetService<Input>()) input->SetMobile(true);
    scene.Frame(Time::FIXED_DELTA_TIME);  // start-up: managers on, settings read, menus set

    ManagerMenu* menu = scene.FindObjectOfType<ManagerMenu>();
    ManagerPrefs* prefs = scene.FindObjectOfType<ManagerPrefs>();
    GameLevel* level = scene.FindObjectOfType<GameLevel>();
    if (!menu || !prefs || !level) {
        std::fprintf(stderr, "AUTOPILOT: the scene has no menu, settings or level\n");
        return nullptr;
    }
    if (options.time >= 0.0f) prefs->SetTime(options.time);
    prefs->SetAuto(options.car, options.driver);
    prefs->SetLevel(options.level);
    if (menu->canvas_main) menu->canvas_main->SetActive(false);  // as the map would have
    menu->OnClickTimeOk();

    GameObject& driver = scene.CreateObject("autopilot");
    Autopilot& pilot = driver.AddComponent<Autopilot>();
    pilot.manager_menu = menu;
    pilot.game_level = level;
    return &pilot;
}

AutopilotSummary DriveAutopilot(Scene& scene, Autopilot& pilot, const AutopilotOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto wall_start = Clock::now();
    const float dt = Time::FIXED_DELTA_TIME;
    const std::int64_t first_step = scene.time.fixedStepCount;
    const auto limit = static_cast<std::int64_t>(options.timeLimit / dt);
    // A game paused for this long (a help that cannot be given) makes no progress.
    constexpr int PAUSED_FRAMES = 500;
    int paused = 0;
    for (std::int64_t frames = 0; !pilot.done() && scene.time.fixedStepCount - first_step < limit &&
                                  !scene.quitRequested() && paused < PAUSED_FRAMES &&
                                  (options.frameLimit < 0 || frames < options.frameLimit);
         ++frames) {
        scene.Frame(dt);
        paused = scene.time.timeScale == 0.0f ? paused + 1 : 0;
    }
    AutopilotSummary summary = pilot.summary();
    summary.level = options.level;
    summary.simulatedSeconds = (scene.time.fixedStepCount - first_step) * dt;
    summary.wallSeconds = std::chrono::duration<double>(Clock::now() - wall_start).count();
    return summary;
}

AutopilotSummary RunAutopilot(Scene& scene, const AutopilotOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto wall_start = Clock::now();
    Autopilot* pilot = StartAutopilot(scene, options);
    if (!pilot) {
        AutopilotSummary failed;
        failed.level = options.level;
        return failed;
    }
    AutopilotSummary summary = DriveAutopilot(scene, *pilot, options);
    summary.wallSeconds = std::chrono::duration<double>(Clock::now() - wall_start).count();
    return summary;
}

}  // namespace tt
