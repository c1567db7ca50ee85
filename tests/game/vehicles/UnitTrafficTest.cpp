// Traffic cars on the real templates and the real physics world: set-up by lane, the two forms,
// motion, head lights, the braking decisions, the weave, hazard lights and the contact stop.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "TrafficFixture.h"
#include "platform/render/MeshRenderer.h"

namespace tt {
namespace {

using testing::LaneX;
using testing::TrafficWorld;
using Move = UnitTraffic::TaskMove;
constexpr int FORWARD = Constants::Direction::FORWARD;
constexpr int BACKWARD = Constants::Direction::BACKWARD;
constexpr float SLOW = Constants::Speed::SLOW;
constexpr float FAST = Constants::Speed::FAST;

// A missing object counts as hidden, so a kind without a sign goes through the same check as one
// whose sign is switched off.
bool Shown(const Ref<GameObject>& o) {
    return o && o->activeSelf();
}

// [SECTION] Set-up

TEST(TrafficSetup, LaneGivesDirectionAndCruisingSpeed) {
    struct Case {
        int lanes, lane, direction;
        float base;
    };
    // The lanes next to an edge cruise at SLOW and the inner ones at FAST. With three lanes the
    // middle one runs FORWARD, and the BACKWARD side has a single SLOW lane.
    const Case cases[] = {
        {2, 0, FORWARD, SLOW},  {2, 1, BACKWARD, SLOW},                          //
        {3, 0, FORWARD, SLOW},  {3, 1, FORWARD, FAST},  {3, 2, BACKWARD, SLOW},  //
        {4, 0, FORWARD, SLOW},  {4, 1, FORWARD, FAST},  {4, 2, BACKWARD, FAST},
        {4, 3, BACKWARD, SLOW},
    };
    for (int level : {0, 5}) {
        TrafficWorld w(level);
        for (const Case& c : cases) {
            UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, c.lanes, c.lane, 1000.0f);
            SCOPED_TRACE(::testing::Message()
                         << "level " << level << ", " << c.lanes << " lanes, lane " << c.lane);
            EXPECT_EQ(car.direction(), c.direction);
            EXPECT_FLOAT_EQ(car.speedData(), Constants::Speed::FACTOR[level] * c.base);
            EXPECT_FLOAT_EQ(car.positionLane(), LaneX(c.lanes, c.lane));
            EXPECT_EQ(car.lane, c.lane);
            EXPECT_NEAR(car.transform().forward().z, c.direction == FORWARD ? 1.0f : -1.0f, 1e-5f);
            EXPECT_FLOAT_EQ(car.size, Constants::Auto::SIZE[UnitTraffic::Kind::A]);
        }
    }
}

TEST(TrafficSetup, DrawsStopDistanceTextureAndWeaveWithinTheirRanges) {
    TrafficWorld w;
    std::set<int> stops, textures;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        UnitTraffic& car = w.Spawn(UnitTraffic::Kind::B, 2, 0, 1000.0f, seed * 7);
        stops.insert(car.deltaDistanceStop());
        textures.insert(car.indexTexture());
        const float lane = car.positionLane();
        // A car starts out steering to one side, and just the limit on that side is checked. It
        // lies 0.1 to 0.5 from the lane's position; the steering speed has the sign of the side
        // and a size of 0.01 to 0.2.
        if (car.taskSteer() == UnitTraffic::TaskSteer::LEFT) {
            EXPECT_LT(car.steer(), 0.0f);
            EXPECT_GE(lane - car.limitRoadMin(), 0.1f - 1e-5f);
            EXPECT_LE(lane - car.limitRoadMin(), 0.5f + 1e-5f);
        } else {
            EXPECT_GT(car.steer(), 0.0f);
            EXPECT_GE(car.limitRoadMax() - lane, 0.1f - 1e-5f);
            EXPECT_LE(car.limitRoadMax() - lane, 0.5f + 1e-5f);
        }
        EXPECT_LE(std::abs(car.steer()), 0.2f + 1e-6f);
        EXPECT_GE(std::abs(car.steer()), 0.01f - 1e-6f);
    }
    // Equality instead of a range check: each of 5 to 9 must turn up, and 10 must not.
    EXPECT_EQ(stops, (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(*textures.begin(), 0);
    EXPECT_FALSE(textures.empty());
    // The last texture of the list is never drawn.
    GameObject& probe = w.scene.Instantiate(w.templates[UnitTraffic::Kind::B]);
    // The length of the texture list belongs to the template, so a plain instance is made just to
    // read it. With six textures, for example, last would be 5 and the highest index drawn 4.
    const int last = static_cast<int>(probe.GetComponent<UnitTraffic>()->texture.size()) - 1;
    EXPECT_EQ(*textures.rbegin(), last - 1);
}

TEST(TrafficSetup, PaintsItsOwnCopyAndOnlyKindDShowsTheTaxiSign) {
    TrafficWorld w;
    bool saw_taxi = false;
    for (int kind = 0; kind < Constants::Auto::COUNT; ++kind)
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            UnitTraffic& car = w.Spawn(kind, 2, 0, 1000.0f, seed * 13 + kind);
            // The sign goes with one texture of kind D, index 5, and not with the kind alone;
            // saw_taxi makes sure that the seeds reached that case.
            const bool taxi = kind == UnitTraffic::Kind::D && car.indexTexture() == 5;
            saw_taxi = saw_taxi || taxi;
            EXPECT_EQ(Shown(car.sign), taxi) << "kind " << kind;
            const Material* frame = car.frame->GetComponent<MeshRenderer>()->material();
            const Material* stop = car.light_stop->GetComponent<MeshRenderer>()->material();
            const bool painted = kind != UnitTraffic::Kind::F && kind != UnitTraffic::Kind::I &&
                                 kind != UnitTraffic::Kind::J;
            const auto& expected = painted ? car.texture[car.indexTexture()] : car.texture[0];
            EXPECT_EQ(frame->mainTexture(), expected) << "kind " << kind;
            EXPECT_EQ(stop->mainTexture(), expected) << "kind " << kind;
        }
    EXPECT_TRUE(saw_taxi);
    // Painting one car leaves the template's shared material alone.
    GameObject& fresh = w.scene.Instantiate(w.templates[UnitTraffic::Kind::A]);
    UnitTraffic* unit = fresh.GetComponent<UnitTraffic>();
    // Were the material shared, this fresh instance could show the paint of a car of the same kind
    // made in the loop above.
    EXPECT_EQ(unit->frame->GetComponent<MeshRenderer>()->material()->mainTexture(),
              unit->texture[0]);
}

TEST(TrafficSetup, EveryTemplateHasTheObjectsTheCarNeeds) {
    TrafficWorld w;
    ASSERT_EQ(w.templates.size(), 10u);
    for (int kind = 0; kind < 10; ++kind) {
        GameObject& car = w.scene.Instantiate(w.templates[kind]);
        UnitTraffic* u = car.GetComponent<UnitTraffic>();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->kind, kind);
        EXPECT_TRUE(car.CompareTag("Traffic"));
        EXPECT_TRUE(u->unit && u->data && u->frame && u->light_head && u->light_marker &&
                    u->light_stop && u->light_turn_left && u->light_turn_right)
            << kind;
        EXPECT_TRUE(u->transform_wheel_front_left && u->transform_wheel_front_right &&
                    u->transform_wheel_rear_left && u->transform_wheel_rear_right)
            << kind;
        const bool reverse_required = kind <= UnitTraffic::Kind::E || kind == UnitTraffic::Kind::H;
        if (reverse_required) {
            EXPECT_TRUE(u->light_reverse) << kind;
        }
        EXPECT_EQ(static_cast<bool>(u->sign), kind == UnitTraffic::Kind::D);
        // One texture would leave nothing to draw, since the last of the list is left out.
        EXPECT_GE(u->texture.size(), 2u);
        Rigidbody* body = car.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        std::vector<Collider*> colliders;
        car.GetComponentsInChildren<Collider>(colliders);
        int triggers = 0;
        // Adds 1 for a trigger and 0 for a solid collider; one trigger among two colliders leaves
        // exactly one solid.
        for (Collider* c : colliders) triggers += c->isTrigger;
        EXPECT_EQ(triggers, 1) << kind;
        EXPECT_EQ(colliders.size(), 2u) << kind;
    }
}

// [SECTION] Forms

TEST(TrafficForms, FullFormWithin200StandByBeyond220AndNoFlickerBetween) {
    TrafficWorld w;
    w.PlacePlayer(Vec3(LaneX(2, 0), TrafficWorld::CAR_Y, 0.0f));
    // Starting between the two limits, the car takes the stand-by form: the full form has to be
    // entered by coming within 200.
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::C, 2, 0, 210.0f);
    EXPECT_EQ(car.stateUnit(), UnitTraffic::State::DATA) << "spawned 210 away";
    EXPECT_FALSE(Shown(car.unit));
    EXPECT_TRUE(Shown(car.data));
    struct Step {
        float player_z;
        int state;
    };
    // Between 200 and 220 the form depends on what came before: 219 keeps the full form, while
    // 215, reached from stand-by, keeps stand-by. With a single limit, a car hovering around it
    // would keep switching back and forth.
    for (Step s : {Step{5.0f, UnitTraffic::State::DATA},      // 205
                   Step{10.5f, UnitTraffic::State::UNIT},     // 199.5: full form
                   Step{-9.0f, UnitTraffic::State::UNIT},     // 219: keeps it
                   Step{-10.0f, UnitTraffic::State::UNIT},    // exactly 220: keeps it
                   Step{-10.5f, UnitTraffic::State::DATA},    // 220.5: stand-by
                   Step{-5.0f, UnitTraffic::State::DATA}}) {  // 215: keeps it
        w.PlacePlayer(Vec3(LaneX(2, 0), TrafficWorld::CAR_Y, s.player_z));
        car.SetState();
        EXPECT_EQ(car.stateUnit(), s.state) << "player at " << s.player_z;
        EXPECT_EQ(Shown(car.unit), s.state == UnitTraffic::State::UNIT);
        EXPECT_EQ(Shown(car.data), s.state == UnitTraffic::State::DATA);
    }
}

TEST(TrafficForms, EnteringFullFormRestartsTheCruise) {
    TrafficWorld w;
    w.PlacePlayer(Vec3(0.0f, TrafficWorld::CAR_Y, 0.0f));
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, 0, 100.0f);
    ASSERT_EQ(car.stateUnit(), UnitTraffic::State::UNIT);
    // Entering the full form sets the speed to the cruising speed at once, then draws a target
    // offset from it by TARGET_MIN to TARGET_MAX and accelerates.
    EXPECT_FLOAT_EQ(car.speed_unit, car.speedData());
    EXPECT_GE(car.speedTarget(), car.speedData() + Constants::Speed::TARGET_MIN - 1e-4f);
    EXPECT_LE(car.speedTarget(), car.speedData() + Constants::Speed::TARGET_MAX + 1e-4f);
    EXPECT_EQ(car.taskMove(), Move::THROTTLE_UP);
}

// [SECTION] Motion

TEST(TrafficMotion, StandByMovesStraightAtHalfTheCruisingSpeed) {
    for (int lane : {0, 1}) {
        TrafficWorld w;
        UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, lane, 500.0f);
        ASSERT_EQ(car.stateUnit(), UnitTraffic::State::DATA);
        const Vec3 before = car.transform().position();
        w.SetDeltaTime(0.02f);
        car.Update();
        const Vec3 after = car.transform().position();
        const float sign = lane == 0 ? 1.0f : -1.0f;
        // At a cruising speed of 40, say, one frame covers 40 * 0.02 * 0.5 = 0.4. There is no
        // weave in this form, so x must not change.
        EXPECT_NEAR(after.z - before.z, sign * car.speedData() * 0.02f * 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(after.x, before.x);
    }
}

TEST(TrafficMotion, FullFormLerpsTowardItsTargetTurnsWheelsAndDriftsOnlyAboveTen) {
    struct Case {
        float speed;
        bool drifts, wheels_turn;
    };
    // 10.0 is the boundary case: the wheels turn but the car does not drift, so drifting takes
    // more than ten.
    for (Case c : {Case{0.0f, false, false}, Case{10.0f, false, true}, Case{30.0f, true, true}}) {
        TrafficWorld w;
        w.PlacePlayer(Vec3(0.0f, TrafficWorld::CAR_Y, 0.0f));
        UnitTraffic& car = w.Spawn(UnitTraffic::Kind::D, 2, 0, 50.0f);
        car.speed_unit = c.speed;
        const Vec3 before = car.transform().position();
        w.SetDeltaTime(0.02f);
        car.Update();
        const Vec3 after = car.transform().position();
        // Forward motion and drift share the factor of one half, the wheels do not. At 30 the car
        // moves 30 * 0.01 = 0.3.
        const float t = 0.02f * 0.5f;
        EXPECT_NEAR(after.z - before.z, c.speed * t, 1e-4f) << c.speed;
        if (c.drifts)
            EXPECT_NEAR(after.x - before.x, car.steer() * t, 1e-6f);
        else
            EXPECT_EQ(after.x, before.x) << "a slow car keeps its x exactly";
        // Degrees for one frame. With a radius of 0.3, a speed of 30 would give 0.02 * 30 / 0.3 *
        // 6 = 12.
        const float omega = 0.02f * c.speed / UnitTraffic::RADIUS_[UnitTraffic::Kind::D] * 6.0f;
        for (const auto& wheel : car.wheels()) {
            EXPECT_NEAR(wheel.rotation, c.wheels_turn ? omega : 0.0f, 1e-4f);
            EXPECT_NEAR(wheel.transform->localEulerAngles().x, c.wheels_turn ? omega : 0.0f, 1e-3f);
        }
    }
}

TEST(TrafficMotion, WheelAngleWrapsInto360) {
    TrafficWorld w;
    w.PlacePlayer(Vec3(0.0f, TrafficWorld::CAR_Y, 0.0f));
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::J, 2, 0, 50.0f);
    car.speed_unit = 60.0f;
    w.SetDeltaTime(0.05f);
    // One update turns a wheel by 0.05 * 60 / radius * 6 = 18 / radius degrees, so the loop adds
    // 3600 / radius: ten turns even at a radius of 1. The angle has to pass 360 many times.
    for (int i = 0; i < 200; ++i) {
        car.Update();
        for (const auto& wheel : car.wheels()) {
            ASSERT_GE(wheel.rotation, 0.0f);
            ASSERT_LE(wheel.rotation, 360.0f);
        }
    }
}

// [SECTION] Head lights

TEST(TrafficLights, NightOnDayOffAtSetUp) {
    for (int state : {Constants::Time::STATE_NIGHT, Constants::Time::STATE_DAY}) {
        TrafficWorld w;
        w.studio->state = state;
        w.studio->time = state == Constants::Time::STATE_NIGHT ? 60.0f : 720.0f;
        UnitTraffic& car = w.Spawn(UnitTraffic::Kind::G, 2, 0, 1000.0f);
        const bool on = state == Constants::Time::STATE_NIGHT;
        EXPECT_EQ(Shown(car.light_head), on);
        EXPECT_EQ(Shown(car.light_marker), on);
        EXPECT_EQ(Shown(car.light_fog), on);
        EXPECT_FALSE(Shown(car.light_stop));
        EXPECT_FALSE(Shown(car.light_turn_left));
        // Nothing is left pending: by day and by night the lights are set at once, with no minute
        // to wait for.
        EXPECT_EQ(car.taskLight(), UnitTraffic::TaskLight::IDLE);
    }
}

// At dusk each car draws a minute in [1200, 1260): one already passed lights up at once, one
// still to come waits for the clock to pass it. At dawn the same, the other way round.
TEST(TrafficLights, DuskAndDawnFollowEachCarsOwnMinute) {
    struct Case {
        int state;
        float clock;
        int minute_min, minute_max;
        bool on_when_passed;
    };
    // Each clock lies in the middle of its range of minutes, so the seeds give cars on both sides
    // of it.
    for (Case c : {Case{Constants::Time::STATE_SUNSET, 1230.0f, 1200, 1259, true},
                   Case{Constants::Time::STATE_SUNRISE, 300.0f, 270, 329, false}}) {
        TrafficWorld w;
        w.studio->state = c.state;
        w.studio->time = c.clock;
        bool saw_before = false, saw_after = false;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, 0, 1000.0f + seed * 10, seed);
            const int minute = car.timeSetLight();
            ASSERT_GE(minute, c.minute_min);
            ASSERT_LE(minute, c.minute_max);
            // Strictly later, as in the car itself: a minute equal to the clock is still to come.
            const bool passed = c.clock > minute;
            saw_before |= !passed;
            saw_after |= passed;
            // At sunset with the clock at 1230, a car that drew 1210 is lit and idle. One that
            // drew 1245 is dark with ON pending, and lights up at 1246.
            EXPECT_EQ(Shown(car.light_head), passed ? c.on_when_passed : !c.on_when_passed);
            EXPECT_EQ(car.taskLight(), passed ? UnitTraffic::TaskLight::IDLE
                                              : (c.on_when_passed ? UnitTraffic::TaskLight::ON
                                                                  : UnitTraffic::TaskLight::OFF));
            if (passed) continue;
            // The clock reaching the minute changes nothing; passing it switches.
            w.studio->time = static_cast<float>(minute);
            car.FixedUpdate();
            EXPECT_EQ(Shown(car.light_head), !c.on_when_passed);
            w.studio->time = minute + 1.0f;
            car.FixedUpdate();
            EXPECT_EQ(Shown(car.light_head), c.on_when_passed);
            EXPECT_EQ(car.taskLight(), UnitTraffic::TaskLight::IDLE);
            w.studio->time = c.clock;
        }
        EXPECT_TRUE(saw_before && saw_after);
    }
}

TEST(TrafficLights, DayTurningToSunsetDrawsTheDuskMinute) {
    TrafficWorld w;
    w.studio->state = Constants::Time::STATE_DAY;
    w.studio->time = 1199.0f;
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::B, 2, 0, 1000.0f);
    ASSERT_FALSE(Shown(car.light_head));
    w.studio->state = Constants::Time::STATE_SUNSET;
    w.studio->time = 1200.0f;
    // The step notices that the state has changed and plans the switch. With the clock at 1200 no
    // minute that can be drawn has passed yet.
    car.FixedUpdate();
    EXPECT_EQ(car.taskLight(), UnitTraffic::TaskLight::ON);
    // 1260 is past the latest minute that can be drawn, 1259, so the lights come on whichever it
    // was.
    w.studio->time = 1260.0f;
    car.FixedUpdate();
    EXPECT_TRUE(Shown(car.light_head));
    // Sunset turning to night changes nothing more: the lights stay on.
    w.studio->state = Constants::Time::STATE_NIGHT;
    car.FixedUpdate();
    EXPECT_TRUE(Shown(car.light_head));
    EXPECT_EQ(car.taskLight(), UnitTraffic::TaskLight::IDLE);
}

// [SECTION] Braking decisions

TEST(TrafficBraking, MuchFasterThanThePlayerAheadBrakesByTheSpeedOverTheDistance) {
    TrafficWorld w;
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, 0, 0.0f);
    w.PlacePlayerRearAt(LaneX(2, 0), 30.0f, Vec3(0, 0, 20));
    // The form was chosen when the car was spawned, before the player was put here, so it is
    // worked out again.
    car.SetState();
    ASSERT_EQ(car.stateUnit(), UnitTraffic::State::UNIT);
    car.speed_unit = 40.0f;
    TrafficWorld::Look(car);
    EXPECT_EQ(car.taskMove(), Move::BRAKE);
    // The car is 20 faster with 30 to go: 20 / 30 = 0.667 a step, which takes 40 to 39.333 in the
    // step that looked.
    EXPECT_NEAR(car.brakeAmount(), 20.0f / 30.0f, 1e-3f);
    EXPECT_NEAR(car.speed_unit, 40.0f - 20.0f / 30.0f, 1e-3f);
    EXPECT_TRUE(Shown(car.light_stop));
    car.FixedUpdate();  // no look: the decision stands
    EXPECT_NEAR(car.speed_unit, 40.0f - 2 * 20.0f / 30.0f, 1e-3f);
}

TEST(TrafficBraking, NearlyStandingPlayerCloseAheadByStopDistance) {
    struct Case {
        int stop_distance;
        int task;
    };
    // The player is 8 ahead. A stop distance of 9 covers that and the car brakes; one of 5 does
    // not, so the car just slows toward the player's speed.
    for (Case c : {Case{9, Move::BRAKE}, Case{5, Move::THROTTLE_DOWN}}) {
        TrafficWorld w;
        UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, 0, 0.0f);
        w.PlacePlayerRearAt(LaneX(2, 0), 8.0f, Vec3(0, 0, 2));
        car.SetState();
        car.SetDeltaDistanceStop(c.stop_distance);
        car.speed_unit = 12.0f;  // faster by 10, less than 15
        TrafficWorld::Look(car);
        EXPECT_EQ(car.taskMove(), c.task) << c.stop_distance;
        if (c.task == Move::BRAKE) {
            // 10 / 8 = 1.25, so 12 drops to 10.75.
            EXPECT_NEAR(car.brakeAmount(), (12.0f - 2.0f) / 8.0f, 1e-3f);
            EXPECT_NEAR(car.speed_unit, 12.0f - 10.0f / 8.0f, 1e-3f);
        } else {
            EXPECT_NEAR(car.speedTarget(), 2.0f, 1e-3f);
            EXPECT_NEAR(car.speed_unit, 12.0f - 0.02f, 1e-4f) << "slows by _speed_down";
        }
    }
}

TEST(TrafficBraking, FollowsASlowerTrafficCarThenCruisesAgain) {
    TrafficWorld w;
    // The player stands 50 to the side: out of the lane but well within 200, so both cars take the
    // full form.
    w.PlacePlayer(Vec3(-50.0f, TrafficWorld::CAR_Y, 0.0f));
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, 0, 0.0f);
    const float ahead_len = Constants::Auto::SIZE[UnitTraffic::Kind::B];
    UnitTraffic& ahead = w.Spawn(UnitTraffic::Kind::B, 2, 0, 20.0f + ahead_len * 0.5f, 5);
    // Just 3 faster, too little for braking here: the car takes the speed ahead as its target and
    // the stop light stays off.
    car.speed_unit = 40.0f;
    ahead.speed_unit = 37.0f;
    TrafficWorld::Look(car);
    ASSERT_EQ(car.taskMove(), Move::THROTTLE_DOWN);
    EXPECT_FLOAT_EQ(car.speedTarget(), 37.0f);
    EXPECT_NEAR(car.speed_unit, 40.0f - 0.02f, 1e-4f);
    EXPECT_FALSE(Shown(car.light_stop));
    // Down by 0.02 a step until no faster, then the cruise cycle from the cruising speed.
    int steps = 1;
    // The difference of 3 takes about 150 steps of 0.02. The limit of 1000 turns a car that never
    // gets there into a failure instead of an endless loop.
    while (car.taskMove() == Move::THROTTLE_DOWN && steps < 1000) {
        car.SetTimeRay(0);  // no look in between
        car.FixedUpdate();
        ++steps;
    }
    EXPECT_LE(car.speed_unit, 37.0f + 1e-3f);
    EXPECT_EQ(car.taskMove(), Move::THROTTLE_UP);
    EXPECT_GE(car.speedTarget(), car.speedData() + Constants::Speed::TARGET_MIN - 1e-4f);
}

TEST(TrafficBraking, TheSecondRayDecidesWhenTheFirstMisses) {
    TrafficWorld w;
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, 0, 0.0f);
    // A narrow obstacle covering x - 0.5 but not x + 0.5.
    auto& box = *w.player->GetComponent<BoxCollider>();
    // A width of 0.4 around x - 0.6 spans x - 0.8 to x - 0.4. The length is kept, so the rear
    // still ends up 30 ahead.
    box.size = Vec3(0.4f, 1.4f, TrafficWorld::PLAYER_LENGTH);
    box.Refresh();
    w.PlacePlayerRearAt(LaneX(2, 0) - 0.6f, 30.0f, Vec3(0, 0, 20));
    car.SetState();
    car.speed_unit = 40.0f;
    TrafficWorld::Look(car);
    EXPECT_EQ(car.taskMove(), Move::BRAKE);
    EXPECT_NEAR(car.brakeAmount(), 20.0f / 30.0f, 1e-3f);
}

TEST(TrafficBraking, RoadsideObjectsLeaveTheDecisionAndAFreeRoadEndsBraking) {
    TrafficWorld w;
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, 0, 0.0f);
    w.PlacePlayerRearAt(LaneX(2, 0), 30.0f, Vec3(0, 0, 20));
    car.SetState();
    car.speed_unit = 40.0f;
    TrafficWorld::Look(car);
    ASSERT_EQ(car.taskMove(), Move::BRAKE);

    // The player leaves; a static post stands in the lane instead.
    w.PlacePlayer(Vec3(-30.0f, TrafficWorld::CAR_Y, 0.0f));
    GameObject& post = w.scene.CreateObject("post");
    // At 3.0 wide the post covers both rays, 0.5 to either side of the lane, so neither of them
    // sees a free road.
    post.transform().SetPosition(Vec3(LaneX(2, 0), 1.0f, 15.0f));
    post.AddComponent<BoxCollider>().size = Vec3(3.0f, 2.0f, 0.3f);
    TrafficWorld::Look(car);
    EXPECT_EQ(car.taskMove(), Move::BRAKE) << "neither car: nothing changes";

    w.scene.Destroy(&post);
    w.scene.FlushDestroyed();
    TrafficWorld::Look(car);
    EXPECT_EQ(car.taskMove(), Move::THROTTLE_UP);
}

// A faster obstacle that still counts as standing would give a negative braking amount; it is
// clamped at 0, so the car does not speed up into it.
TEST(TrafficBraking, NegativeBrakingIsClampedAtZero) {
    TrafficWorld w;
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, 0, 0.0f);
    // Unclamped, the amount would be (2 - 4) / 3 = -0.667, which adds speed at each step. The
    // distance of 3 is below the stop distance of 5 set next, so the braking rule applies.
    w.PlacePlayerRearAt(LaneX(2, 0), 3.0f, Vec3(0, 0, 4));
    car.SetState();
    car.SetDeltaDistanceStop(5);
    car.speed_unit = 2.0f;
    TrafficWorld::Look(car);
    ASSERT_EQ(car.taskMove(), Move::BRAKE);
    EXPECT_EQ(car.brakeAmount(), 0.0f);
    for (int i = 0; i < 4; ++i) {
        // Resetting the timer holds off a new look, so the four steps run on the clamped amount.
        car.SetTimeRay(0);
        car.FixedUpdate();
    }
    EXPECT_FLOAT_EQ(car.speed_unit, 2.0f);
}

// [SECTION] Weave

TEST(TrafficWeave, AlternatesBetweenLimitsDrawnAroundTheLane) {
    TrafficWorld w;
    w.PlacePlayer(Vec3(-30.0f, TrafficWorld::CAR_Y, 0.0f));
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::C, 2, 0, 20.0f, 3);
    const float lane = car.positionLane();
    w.SetDeltaTime(0.02f);
    int turns = 0, last = car.taskSteer();
    // The slowest drift, 0.01 at half the frame time of 0.02, covers 0.0001 a frame. A crossing
    // between limits at most 1.0 apart then takes 10000 frames, so six turns fit well within
    // 100000.
    for (int frame = 0; frame < 100000 && turns < 6; ++frame) {
        car.speed_unit = 40.0f;  // keep it drifting, with the player alongside
        w.player->transform().SetPosition(car.transform().position() - Vec3(30.0f, 0, 0));
        car.Update();
        car.SetTimeRay(0);
        car.FixedUpdate();
        const float x = car.transform().position().x;
        // A limit is at most 0.5 away, and the car may pass it slightly before the step that turns
        // it. The drift is at most 0.002 a frame, so 0.2 leaves ample room.
        ASSERT_LT(std::abs(x - lane), 0.5f + 0.2f) << "stays within its lane";
        // A turn draws a new limit and a new steering speed for the side the car now heads to, so
        // just that side is checked.
        if (car.taskSteer() != last) {
            ++turns;
            last = car.taskSteer();
            if (last == UnitTraffic::TaskSteer::RIGHT) {
                EXPECT_GT(car.steer(), 0.0f);
                EXPECT_GE(car.limitRoadMax(), lane + 0.1f - 1e-5f);
                EXPECT_LE(car.limitRoadMax(), lane + 0.5f + 1e-5f);
            } else {
                EXPECT_LT(car.steer(), 0.0f);
                EXPECT_LE(car.limitRoadMin(), lane - 0.1f + 1e-5f);
                EXPECT_GE(car.limitRoadMin(), lane - 0.5f - 1e-5f);
            }
        }
    }
    EXPECT_GE(turns, 6);
}

// [SECTION] Hazard lights

TEST(TrafficHazard, ParksBesideItsLaneBlinksAndStandsStill) {
    for (int lane : {0, 1}) {
        TrafficWorld w;
        w.PlacePlayer(Vec3(-30.0f, TrafficWorld::CAR_Y, 0.0f));
        UnitTraffic& car = w.Spawn(UnitTraffic::Kind::E, 2, lane, 50.0f, 1, /*hazard=*/true);
        ASSERT_EQ(car.taskAlarm(), UnitTraffic::TaskAlarm::ON);
        // Beyond a weave limit that was drawn, on the road's edge side, never near the middle.
        const float off = car.transform().position().x - car.positionLane();
        // The car stands past the weave limit by another 0.2 to 0.8, which gives 0.3 to 1.3 from
        // the lane's position: toward +x from lane 0 and toward -x from lane 1.
        if (lane == 0) {
            EXPECT_GE(off, 0.1f + 0.2f - 1e-4f);
            EXPECT_LE(off, 0.5f + 0.8f + 1e-4f);
        } else {
            EXPECT_LE(off, -(0.1f + 0.2f) + 1e-4f);
            EXPECT_GE(off, -(0.5f + 0.8f) - 1e-4f);
        }
        // Taken before the state becomes night, to show afterwards that the head lights did not
        // follow it.
        const bool head = Shown(car.light_head);
        w.studio->state = Constants::Time::STATE_NIGHT;  // ignored while the hazard runs
        w.studio->time = 100.0f;
        for (int step = 1; step <= 130; ++step) {
            car.FixedUpdate();
            // The lights change at multiples of 31 steps: dark through step 61, lit from 62 to 92,
            // dark from 93 to 123, lit again from 124. The loop runs to 130 to see the second
            // flash begin.
            const bool on = (step >= 62 && step < 93) || step >= 124;
            ASSERT_EQ(Shown(car.light_turn_left), on) << "step " << step;
            ASSERT_EQ(Shown(car.light_turn_right), on) << "step " << step;
        }
        EXPECT_TRUE(Shown(car.light_stop));
        EXPECT_EQ(car.speed_unit, 0.0f);
        EXPECT_EQ(Shown(car.light_head), head);
    }
}

// [SECTION] Contact

TEST(TrafficContact, AnotherTrafficCarsTouchStopsItAtOnceOthersDoNot) {
    TrafficWorld w;
    w.PlacePlayer(Vec3(-30.0f, TrafficWorld::CAR_Y, 0.0f));
    UnitTraffic& car = w.Spawn(UnitTraffic::Kind::A, 2, 0, 10.0f);
    car.speed_unit = 45.0f;
    // The player's car touching the trigger changes nothing.
    w.PlacePlayer(Vec3(LaneX(2, 0), TrafficWorld::CAR_Y, 10.0f + 4.0f));
    w.scene.Frame(0.02f);
    EXPECT_GT(car.speed_unit, 40.0f);
    w.PlacePlayer(Vec3(-30.0f, TrafficWorld::CAR_Y, 0.0f));
    w.scene.Frame(0.02f);

    const float z = car.transform().position().z;
    const float len = Constants::Auto::SIZE[UnitTraffic::Kind::A];
    UnitTraffic& other = w.Spawn(UnitTraffic::Kind::B, 2, 0, z + len, 9);
    other.speed_unit = 0.0f;
    w.scene.Frame(0.02f);
    // Zero in the very frame of the touch, not through braking over several steps; the car is also
    // left braking, at the fixed amount BRAKE_STOP_.
    EXPECT_EQ(car.speed_unit, 0.0f);
    EXPECT_EQ(car.taskMove(), Move::BRAKE);
    EXPECT_EQ(car.brakeAmount(), UnitTraffic::BRAKE_STOP_);
}

// Full and stand-by cars meet only between 200 and 220 from the player, where a slow car in
// full form can be caught by one in stand-by form, which moves at its cruising speed. The
// stand-by car queues behind it rather than driving through it and on, merged with it.
TEST(TrafficContact, AStandByCarQueuesBehindASlowerCarAndNeverDrivesThroughIt) {
    for (int lane : {0, 1}) {
        TrafficWorld w;
        const float sign = lane == 0 ? 1.0f : -1.0f;  // lane 1 of two drives toward -z
        // The player stays ahead of the given z in the direction of travel, so the car behind is
        // the farther one. The 30 to the side hardly matters: 210 ahead makes 212.1 in a straight
        // line, still below 220.
        const auto keep_player = [&](float car_z, float distance) {
            w.PlacePlayer(Vec3(-30.0f, TrafficWorld::CAR_Y, car_z + sign * distance));
        };
        // At 150 the front car is spawned in full form. Moving the player to 210 then lets it keep
        // that form, while the second car, 40 further back, is about 250 away and starts in
        // stand-by.
        keep_player(0.0f, 150.0f);
        UnitTraffic& front = w.Spawn(UnitTraffic::Kind::A, 2, lane, 0.0f);
        ASSERT_EQ(front.stateUnit(), UnitTraffic::State::UNIT);
        front.speed_unit = 0.0f;  // pulling away from standing
        keep_player(0.0f, 210.0f);
        UnitTraffic& back = w.Spawn(UnitTraffic::Kind::C, 2, lane, -sign * 40.0f, 2);
        ASSERT_EQ(back.stateUnit(), UnitTraffic::State::DATA);
        const float apart = (front.size + back.size) * 0.5f;  // centres of cars nose to tail
        // Positive as long as the front car is ahead, in both lanes; driving through it would turn
        // the value negative.
        const auto gap = [&] {
            return sign * (front.transform().position().z - back.transform().position().z);
        };

        // The player drives away as fast as the front car: it stays in full form 210 away.
        const float back_start = back.transform().position().z;
        float closest = gap();
        for (int frame = 0; frame < 500; ++frame) {
            keep_player(front.transform().position().z, 210.0f);
            w.scene.Frame(0.02f);
            // The smallest gap of the whole run is kept, as the final one would not show cars that
            // overlapped for a while and came apart again.
            closest = std::min(closest, gap());
            ASSERT_EQ(front.stateUnit(), UnitTraffic::State::UNIT);
        }
        EXPECT_EQ(back.stateUnit(), UnitTraffic::State::DATA);
        // It is told of the touch after the physics step, by then at most one frame further on.
        const float frame_travel = back.speedData() * UnitTraffic::FACTOR_LERP_ * 0.02f;
        EXPECT_GE(closest, apart - frame_travel) << "lane " << lane;
        // Standing still behind the front car for good would satisfy the gap check as well; the
        // distance travelled rules that out.
        EXPECT_GT(sign * (back.transform().position().z - back_start), 60.0f)
            << "it follows the car ahead once that one moves on";

        // Both in stand-by form, at the same speed: the gap holds, clear of the triggers.
        keep_player(front.transform().position().z, 400.0f);
        // Four seconds with both at the cruising speed of their shared lane. The gap must exceed
        // the two bodies and both trigger margins, or a touch could stop the rear car again.
        for (int frame = 0; frame < 200; ++frame) w.scene.Frame(0.02f);
        ASSERT_EQ(front.stateUnit(), UnitTraffic::State::DATA);
        EXPECT_GT(gap(), apart + 2.0f * UnitTraffic::TRIGGER_MARGIN_) << "lane " << lane;
    }
}

}  // namespace
}  // namespace tt
