// The player's car on a flat road: gearbox, engine speed, the listener hook, handling, the
// standing start to 100 km/h and the sounds' drivers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarSound.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {
namespace {

constexpr float DT = Time::FIXED_DELTA_TIME;
constexpr float KMH = 3.6f;
constexpr float PI = 3.14159265f;

// Inputs as the test sets them; the gear target only when given.
struct ScriptedController : CarController {
    CarInput script;
    std::optional<int> target;
    int calls = 0;
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                  bool& startEngine, int& targetGear) override {
        ++calls;
        throttle = script.throttle;
        brake = script.brake;
        steer = script.steer;
        handbrake = script.handbrake;
        clutch = script.clutch;
        startEngine = script.startEngine;
        SetSteerDigital(script.steerDigital);
        if (target) targetGear = *target;
    }
};

// The game's car component stands in here: it records the needles' values.
struct Needles : Component, DrivetrainListener {
    int calls = 0;
    float rpm = 0.0f, speed = 0.0f;
    std::vector<float> speeds;
    void SetArrows(float r, float s) override {
        ++calls;
        rpm = r;
        speed = s;
        speeds.push_back(s);
    }
};

class CarTest : public ::testing::Test {
  protected:
    CarTest() : world(scene.AddService<PhysicsWorld>(scene)) {
        // A straight road of 100 m tiles sharing one mesh, like the game's.
        road = std::make_shared<CollisionMesh>(
            std::vector<Vec3>{{-20, 0, 0}, {20, 0, 0}, {20, 0, 100}, {-20, 0, 100}},
            std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
        for (int i = -2; i < 60; ++i) {
            GameObject& tile = scene.CreateObject("tile");
            tile.transform().SetPosition({0, 0, 100.0f * i});
            tile.AddComponent<MeshCollider>().mesh = road;
        }
        Template t{"car", [](GameObject& root) {
                       root.AddComponent<Rigidbody>();
                       root.AddComponent<CompoundCollider>()
                           .AddBox({0, 0.65f, 0}, {1.6f, 0.7f, 4.1f})
                           .AddBox({0, 1.25f, -0.2f}, {1.4f, 0.55f, 2.2f});
                       root.AddComponent<Drivetrain>();
                       root.AddComponent<ScriptedController>();
                       root.AddComponent<Needles>();
                       root.AddComponent<CarSound>();
                   }};
        car = &scene.Instantiate(t, {0, 0.1f, 0}, IDENTITY_ROTATION);
        drive = car->GetComponent<Drivetrain>();
        pad = car->GetComponent<ScriptedController>();
        needles = car->GetComponent<Needles>();
        sound = car->GetComponent<CarSound>();
        body = car->GetComponent<Rigidbody>();
        Run(1.0f);  // settle on the springs
    }

    void Run(float seconds) {
        int frames = static_cast<int>(std::lround(seconds / DT));
        for (int i = 0; i < frames; ++i) scene.Frame(DT);
    }
    float Kmh() const { return drive->forwardSpeed() * KMH; }
    // Rpm per m/s of road speed in a gear with the clutch locked.
    float RpmPerSpeed(int gear) const {
        const CarSetup& s = drive->setup;
        return s.GearRatio(gear) * s.finalDrive / s.wheelRadius * 60.0f / (2.0f * PI);
    }
    // A driver who shifts up near the red line, as a player would.
    float DriveFlatOut(float targetKmh, float limit) {
        pad->script.throttle = 1.0f;
        float t = 0.0f;
        while (t < limit && Kmh() < targetKmh) {
            if (drive->rpm() > 5300.0f && !drive->shifting() &&
                drive->gear() < drive->setup.topGear())
                pad->target = drive->gear() + 1;
            scene.Frame(DT);
            pad->target.reset();
            t += DT;
        }
        return t;
    }

    Scene scene;
    PhysicsWorld& world;
    std::shared_ptr<CollisionMesh> road;
    GameObject* car = nullptr;
    Drivetrain* drive = nullptr;
    ScriptedController* pad = nullptr;
    Needles* needles = nullptr;
    CarSound* sound = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(CarTest, StandsOnItsWheelsIdlingInFirstGear) {
    EXPECT_NEAR(car->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.05f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(drive->wheelGrounded(i)) << i;
    EXPECT_EQ(drive->gear(), Gear::FIRST);
    EXPECT_FALSE(drive->usesHShifter());
    EXPECT_FLOAT_EQ(drive->rpm(), drive->setup.idleRpm);  // never stalls, never creeps
}

TEST_F(CarTest, GearboxShiftsOncePerDifferingTargetAndIgnoresGearsItLacks) {
    // Five forward gears: 0 R, 1 N, 2..6; frames with their target and the gear after them.
    struct Frame {
        int target, gear, shifts;
    };
    const Frame frames[] = {
        {2, 2, 0},  {3, 3, 1}, {3, 3, 1}, {3, 3, 1}, {2, 2, 2}, {7, 2, 2}, {99, 2, 2},
        {-1, 2, 2}, {6, 6, 3}, {0, 0, 4}, {1, 1, 5}, {1, 1, 5}, {2, 2, 6},
    };
    int calls = pad->calls;
    int clicks = sound->events(CarSound::SHIFT_TRIGGER);
    for (const Frame& f : frames) {
        pad->target = f.target;
        scene.Frame(DT);
        EXPECT_EQ(drive->gear(), f.gear) << "target " << f.target;
        EXPECT_EQ(drive->shiftCount(), f.shifts) << "target " << f.target;
    }
    EXPECT_EQ(pad->calls - calls, static_cast<int>(std::size(frames)));  // once per frame
    scene.Frame(DT);  // the last shift clicks in the next step
    EXPECT_EQ(sound->events(CarSound::SHIFT_TRIGGER) - clicks, 6);

    // Paused, the frame still asks for input but takes none of it: no shift until the world
    // runs again.
    scene.time.timeScale = 0.0f;
    pad->target = 3;
    scene.Frame(DT);
    EXPECT_EQ(drive->gear(), 2);
    EXPECT_EQ(pad->calls - calls, static_cast<int>(std::size(frames)) + 2);
    scene.time.timeScale = 1.0f;
    scene.Frame(DT);
    EXPECT_EQ(drive->gear(), 3);
    EXPECT_TRUE(drive->shifting());
}

TEST_F(CarTest, EngineSpeedFollowsRoadSpeedInGearWithTheClutchEngaged) {
    pad->target = 3;  // second gear
    pad->script.throttle = 0.7f;
    // Pulling away the clutch slips; past the launch speed it locks.
    for (int i = 0; i < 500 && drive->forwardSpeed() < 9.0f; ++i) scene.Frame(DT);
    std::vector<float> ratios;
    for (float throttle : {0.7f, 1.0f, 0.3f, 0.0f}) {
        pad->script.throttle = throttle;
        Run(0.5f);
        ASSERT_GT(drive->forwardSpeed(), 8.0f);
        EXPECT_EQ(drive->clutchEngagement(), 1.0f);
        ratios.push_back(drive->rpm() / drive->forwardSpeed());
    }
    for (float r : ratios) EXPECT_NEAR(r, RpmPerSpeed(3), RpmPerSpeed(3) * 1e-3f);

    // Clutch down: the engine runs free, off the wheels, toward its free revs.
    pad->script.clutch = 1.0f;
    pad->script.throttle = 0.0f;
    Run(1.0f);
    EXPECT_EQ(drive->clutchEngagement(), 0.0f);
    EXPECT_NEAR(drive->rpm(), drive->setup.idleRpm, 20.0f);
    EXPECT_GT(drive->forwardSpeed() * RpmPerSpeed(3), drive->rpm() * 1.5f);

    // Braked to a stand in gear with the clutch up: idles, does not stall.
    pad->script.clutch = 0.0f;
    pad->script.brake = 1.0f;
    Run(4.0f);
    EXPECT_NEAR(drive->forwardSpeed(), 0.0f, 0.05f);
    EXPECT_NEAR(drive->rpm(), drive->setup.idleRpm, 1.0f);
}

TEST_F(CarTest, SetArrowsOncePerPhysicsStepWithTheAbsoluteForwardSpeed) {
    EXPECT_GT(needles->calls, 0);  // found on its own object at creation
    pad->target = Gear::REVERSE;
    pad->script.throttle = 0.6f;
    Run(3.0f);
    ASSERT_LT(drive->forwardSpeed(), -2.0f);  // going backward

    const float frames[] = {0.02f, 0.05f, 0.01f, 0.01f, 0.1f, 0.0f};
    for (float f : frames) {
        int before = needles->calls;
        std::int64_t steps = scene.time.fixedStepCount;
        scene.Frame(f);
        EXPECT_EQ(needles->calls - before, scene.time.fixedStepCount - steps) << f;
    }
    Vec3 v = body->velocity();
    float forward = glm::dot(v, car->transform().forward());
    EXPECT_NEAR(needles->speed, -forward, 1e-3f);
    EXPECT_GT(needles->speed, 2.0f);
    EXPECT_FLOAT_EQ(needles->rpm, drive->rpm());

    scene.time.timeScale = 0.0f;
    int paused = needles->calls;
    Run(0.5f);
    EXPECT_EQ(needles->calls, paused);
}

TEST_F(CarTest, StandingStartToHundredAndTopSpeedAreThoseOfASmallSaloon) {
    float t100 = DriveFlatOut(100.0f, 40.0f);
    std::printf("0-100 km/h: %.2f s (gear %d, %.0f rpm)\n", t100, drive->gear(), drive->rpm());
    RecordProperty("zero_to_hundred_s", std::to_string(t100));
    EXPECT_GE(t100, 12.0f);
    EXPECT_LE(t100, 18.0f);
    EXPECT_GT(drive->shiftCount(), 1);

    DriveFlatOut(300.0f, 80.0f);  // flat out until it stops gaining
    float top = Kmh();
    std::printf("top speed: %.1f km/h in gear %d at %.0f rpm\n", top, drive->gear(), drive->rpm());
    RecordProperty("top_speed_kmh", std::to_string(top));
    EXPECT_GE(top, 140.0f);
    EXPECT_LE(top, 200.0f);
    EXPECT_NEAR(car->transform().position().x, 0.0f, 1.0f);  // straight on a flat road
    EXPECT_GT(sound->level(CarSound::WIND), 0.2f);
    EXPECT_GT(sound->level(CarSound::ENGINE_THROTTLE), 0.9f);

    // Full braking from top speed: ABS works, the car stops straight within a sane distance.
    float z0 = car->transform().position().z;
    pad->script.throttle = 0.0f;
    pad->script.brake = 1.0f;
    bool abs = false;
    for (int i = 0; i < 600 && drive->forwardSpeed() > 0.1f; ++i) {
        scene.Frame(DT);
        abs = abs || drive->absActive();
    }
    float distance = car->transform().position().z - z0;
    float v = top / KMH;
    EXPECT_TRUE(abs);
    EXPECT_GT(sound->events(CarSound::ABS_TRIGGER), 0);
    EXPECT_GT(distance, v * v / (2.0f * 1.3f * PhysicsWorld::GRAVITY));  // no better than 1.3 g
    EXPECT_LT(distance, v * v / (2.0f * 0.6f * PhysicsWorld::GRAVITY));  // no worse than 0.6 g
}

// The wheel models are placed from Bullet's wheels after every step; the wheels' ground
// contact, which the brakes and the sounds read, survives that.
TEST_F(CarTest, WheelModelsFollowTheWheelsAndKeepTheirContact) {
    for (int i = 0; i < 4; ++i) {
        GameObject& wheel = scene.CreateObject("wheel", &car->transform());
        drive->wheelObjects[i] = &wheel;
    }
    Run(0.2f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(drive->wheelGrounded(i)) << "wheel " << i;
        const Vec3 strut = car->transform().TransformPoint(drive->setup.wheels[i].position);
        const Vec3 at = drive->wheelObjects[i]->transform().position();
        EXPECT_NEAR(at.x, strut.x, 0.01f) << "wheel " << i;
        EXPECT_LT(at.y, strut.y) << "below its strut, wheel " << i;
    }
    body->SetVelocity(Vec3(0, 0, 25.0f));
    pad->script.brake = 1.0f;
    bool abs = false;
    for (int i = 0; i < 50; ++i) {
        scene.Frame(DT);
        abs = abs || drive->absActive();
    }
    EXPECT_TRUE(abs);
}

// Cornering that a wheel angle asks for at a speed, m/s².
float Cornering(float lockDegrees, float speed, float wheelbase) {
    return speed * speed * std::tan(lockDegrees * PI / 180.0f) / wheelbase;
}

TEST_F(CarTest, SteersRightWithLessLockAtSpeed) {
    const CarSetup& s = drive->setup;
    EXPECT_FLOAT_EQ(drive->SteerLock(0.0f), s.steerLock);
    EXPECT_LT(drive->SteerLock(15.0f), drive->SteerLock(5.0f));
    // At speed full lock asks for about the tyres' grip, a held key for much less.
    for (float speed : {17.0f, 25.0f, 33.0f}) {
        EXPECT_NEAR(Cornering(drive->SteerLock(speed), speed, s.Wheelbase()), s.steerGrip, 0.1f);
        EXPECT_NEAR(Cornering(drive->KeySteerLock(speed), speed, s.Wheelbase()), s.keySteerGrip,
                    0.1f);
    }
    EXPECT_LE(drive->KeySteerLock(2.0f), drive->SteerLock(2.0f));

    pad->script.throttle = 0.3f;
    pad->script.steer = 1.0f;
    Run(3.0f);
    EXPECT_GT(car->transform().position().x, 1.0f);  // turned toward +x, the driver's right
    float yaw = car->transform().eulerAngles().y;
    EXPECT_GT(yaw, 20.0f);
    EXPECT_LT(yaw, 180.0f);
    EXPECT_NEAR(drive->steerAngle(), drive->SteerLock(std::abs(drive->forwardSpeed())), 0.5f);
}

// A key is on or off: the car turns the wheel to its lock over half a second and back in a
// quarter. A stick is followed at the steering rate, straight to its own angle.
TEST_F(CarTest, KeySteeringEasesInAndOutAStickIsFollowedDirectly) {
    const CarSetup& s = drive->setup;
    body->SetVelocity(Vec3(0, 0, 20.0f));
    pad->script.steerDigital = true;
    pad->script.steer = -1.0f;
    Run(0.1f);
    const float lock = drive->KeySteerLock(std::abs(drive->forwardSpeed()));
    EXPECT_NEAR(drive->steerAngle(), -lock * s.keySteerRate * 0.1f, lock * 0.05f);
    Run(0.5f);
    const float full = drive->KeySteerLock(std::abs(drive->forwardSpeed()));
    EXPECT_NEAR(drive->steerAngle(), -full, full * 0.05f);
    pad->script.steer = 0.0f;
    Run(1.0f / s.keyReturnRate + DT);
    EXPECT_EQ(drive->steerAngle(), 0.0f);

    pad->script.steerDigital = false;
    pad->script.steer = 0.5f;
    Run(0.5f / s.steerRate + DT);
    const float half = 0.5f * drive->SteerLock(std::abs(drive->forwardSpeed()));
    EXPECT_NEAR(drive->steerAngle(), half, half * 0.05f);
    // The stick let go reads as keys at rest: the wheel still comes back as a stick's does.
    pad->script.steer = 0.0f;
    pad->script.steerDigital = true;
    Run(2 * DT);  // read in the first frame, applied in the second's step
    const float next =
        (0.5f - s.steerRate * DT) * drive->SteerLock(std::abs(drive->forwardSpeed()));
    EXPECT_NEAR(drive->steerAngle(), next, next * 0.05f);
}

TEST_F(CarTest, HandbrakeHoldsTheCarAgainstTheEngine) {
    pad->script.handbrake = 1.0f;
    pad->script.throttle = 1.0f;
    Run(2.0f);
    EXPECT_LT(std::abs(drive->forwardSpeed()), 0.3f);
}

TEST_F(CarTest, RollsOverWhenThrownAndStaysOnItsRoofOrSide) {
    // Thrown up with a spin about its length, as over a kerb: half a turn lands on the roof,
    // a quarter on its side. Either way it stays there until helped.
    struct Throw {
        float up, spin, rollMin, rollMax;
    };
    for (const Throw& t : {Throw{5.0f, 3.5f, 135.0f, 225.0f}, Throw{3.0f, 5.0f, 60.0f, 120.0f}}) {
        car->transform().SetPositionAndRotation({0, 0.01f, 0}, IDENTITY_ROTATION);
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        Run(1.0f);
        int crashes = sound->events(CarSound::CRASH_HIGH) + sound->events(CarSound::CRASH_LOW);
        body->SetVelocity({0, t.up, 0});
        body->SetAngularVelocity({0, 0, t.spin});
        Run(4.0f);
        float roll = car->transform().eulerAngles().z;
        EXPECT_GT(roll, t.rollMin) << t.spin;
        EXPECT_LT(roll, t.rollMax) << t.spin;
        EXPECT_GT(sound->events(CarSound::CRASH_HIGH) + sound->events(CarSound::CRASH_LOW),
                  crashes);
        pad->script.throttle = 1.0f;  // the engine cannot right it
        Run(5.0f);
        pad->script.throttle = 0.0f;
        EXPECT_NEAR(car->transform().eulerAngles().z, roll, 2.0f) << t.spin;
        EXPECT_LT(glm::length(body->velocity()), 0.1f);
    }
}

TEST_F(CarTest, SoundVolumesAreTheNamedFieldsAndCrashesVoiceTheirSpeed) {
    sound->volume(CarSound::WIND) = 0.25f;
    EXPECT_EQ(sound->windVolume, 0.25f);
    sound->ABSTriggerVolume = 0.0f;
    EXPECT_EQ(sound->gain(CarSound::ABS_TRIGGER), 0.0f);
    EXPECT_STREQ(CarSound::Name(CarSound::SCRAPE_NOISE), "scrape noise");
    EXPECT_EQ(sound->level(CarSound::START_ENGINE), 0.0f);  // the starter ran at creation
    EXPECT_EQ(sound->events(CarSound::START_ENGINE), 1);

    // A wall across the road, hit at about 50 km/h.
    GameObject& wall = scene.CreateObject("wall");
    wall.transform().SetPosition({0, 1, 60});
    wall.AddComponent<BoxCollider>().size = {30, 2, 1};
    float hitSpeed = 0.0f;
    pad->script.throttle = 1.0f;
    for (int i = 0; i < 1000 && sound->events(CarSound::CRASH_HIGH) == 0; ++i) {
        if (drive->rpm() > 5300.0f && !drive->shifting()) pad->target = drive->gear() + 1;
        hitSpeed = drive->forwardSpeed();
        scene.Frame(DT);
        pad->target.reset();
    }
    ASSERT_EQ(sound->events(CarSound::CRASH_HIGH), 1);
    EXPECT_GT(hitSpeed, CarSound::CRASH_HIGH_SPEED);
    EXPECT_NEAR(sound->level(CarSound::CRASH_HIGH), hitSpeed / 25.0f, 0.1f);
    EXPECT_EQ(sound->events(CarSound::CRASH_LOW), 0);
}

}  // namespace
}  // namespace tt
