// The game's own cars on a straight road, driven headless with the keyboard through the input
// service and the input bridge: what a tap or a held steering key does at speed, and a hard
// stop from 100 km/h with a little steering.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cmath>
#include <string>

#include "content/cars/Cars.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {
namespace {

constexpr float DT = Time::FIXED_DELTA_TIME;
constexpr float KMH = 3.6f;
constexpr float LANE = 3.75f;

struct Road {
    Scene scene;
    Input& input;
    GameObject* car = nullptr;
    Drivetrain* drive = nullptr;
    Rigidbody* body = nullptr;

    explicit Road(int kind)
        : input((scene.AddService<PhysicsWorld>(scene),
                 scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false}))) {
        auto road = std::make_shared<CollisionMesh>(
            std::vector<Vec3>{{-40, 0, 0}, {40, 0, 0}, {40, 0, 100}, {-40, 0, 100}},
            std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
        for (int i = -2; i < 40; ++i) {
            GameObject& tile = scene.CreateObject("tile");
            tile.transform().SetPosition({0, 0, 100.0f * i});
            tile.AddComponent<MeshCollider>().mesh = road;
        }
        const auto cars = MakePlayerCarTemplates(scene);
        car = &scene.Instantiate(cars[kind], {0, 0.8f, 0}, IDENTITY_ROTATION);
        drive = car->GetComponent<Drivetrain>();
        body = car->GetComponent<Rigidbody>();
        Run(1.0f);  // settle on the springs
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / DT));
        for (int i = 0; i < frames; ++i) scene.Frame(DT);
    }
    void Key(SDL_Keycode key, bool held) { input.InjectKey(key, held); }
    // Rolling straight at a speed in a gear that suits it.
    void Cruise(float kmh) {
        const float v = kmh / KMH;
        drive->ShiftTo(kmh < 50 ? Gear::FIRST + 1 : kmh < 80 ? Gear::FIRST + 2 : Gear::FIRST + 3);
        Run(0.3f);
        body->SetVelocity(Vec3(0, 0, v));
        scene.Frame(DT);
    }
    float x() const { return car->transform().position().x; }
    float heading() const {  // degrees, right positive
        const Vec3 f = car->transform().forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
    float Kmh() const { return drive->forwardSpeed() * KMH; }
};

// Sideways offset a held steering key gives, metres, and the time it took to reach a lane.
struct Steered {
    float offset;
    float laneSeconds = -1.0f;  // below 0: never a lane's width
};

Steered HoldLeft(Road& r, float kmh, float hold, float watch) {
    r.Cruise(kmh);
    const float x0 = r.x();
    Steered s{0.0f};
    r.Key(SDLK_LEFT, true);
    for (float t = 0.0f; t < watch; t += DT) {
        if (t >= hold) r.Key(SDLK_LEFT, false);
        r.scene.Frame(DT);
        if (s.laneSeconds < 0.0f && std::fabs(r.x() - x0) >= LANE) s.laneSeconds = t + DT;
    }
    s.offset = x0 - r.x();
    return s;
}

// A beginner holds a lane with taps: 0.1 s at 70 km/h or 0.3 s at 60 km/h nudges the car
// well under a lane over the next two seconds, where it used to take it off the road.
TEST(KeyboardDriving, ATapNudgesTheCar) {
    struct Case {
        float kmh, tap, most;
    };
    for (const Case c : {Case{70, 0.1f, 0.5f}, Case{60, 0.3f, 1.5f}, Case{90, 0.1f, 0.5f}}) {
        Road r(0);
        const Steered s = HoldLeft(r, c.kmh, c.tap, 2.0f);
        EXPECT_GT(s.offset, 0.02f) << c.kmh << " km/h, " << c.tap << " s: to the left";
        EXPECT_LT(s.offset, c.most) << c.kmh << " km/h, " << c.tap << " s";
    }
}

TEST(KeyboardDriving, AHeldKeyChangesLaneInOneToTwoSeconds) {
    for (int kind = 0; kind < 6; ++kind)
        for (float kmh : {60.0f, 75.0f, 90.0f}) {
            Road r(kind);
            const Steered s = HoldLeft(r, kmh, 2.5f, 2.5f);
            EXPECT_GE(s.laneSeconds, 1.0f) << "kind " << kind << ", " << kmh << " km/h";
            EXPECT_LE(s.laneSeconds, 2.0f) << "kind " << kind << ", " << kmh << " km/h";
        }
}

// Full brakes from 100 km/h with a stick nudged or a steering key held for a moment: the car
// slows in a gentle curve with its nose where it goes (no spin), and stops within 45 m.
TEST(KeyboardDriving, AHardStopWithALittleSteeringDoesNotSpin) {
    struct Case {
        float stick;
        bool key;
    };
    for (int kind = 0; kind < 6; ++kind)
        for (const Case c : {Case{0.1f, false}, Case{0.25f, false}, Case{0.0f, true}}) {
            Road r(kind);
            r.Cruise(100.0f);
            const float z0 = r.car->transform().position().z;
            r.input.InjectAxis("Horizontal", c.stick);
            r.Key(SDLK_LEFT, c.key);
            r.Key(SDLK_DOWN, true);
            float slip = 0.0f;
            for (float t = 0.0f; t < 5.0f; t += DT) {
                if (t >= 0.5f) r.Key(SDLK_LEFT, false);
                r.scene.Frame(DT);
                const Vec3 v = r.body->velocity(), f = r.car->transform().forward();
                const Vec2 vh(v.x, v.z), fh(f.x, f.z);
                if (glm::length(vh) > 8.0f)  // slower, the geometry of a turn shows as slip
                    slip = std::max(
                        slip, glm::degrees(std::acos(std::clamp(
                                  glm::dot(glm::normalize(vh), glm::normalize(fh)), -1.0f, 1.0f))));
            }
            const std::string what = "kind " + std::to_string(kind) + ", stick " +
                                     std::to_string(c.stick) + (c.key ? ", key" : "");
            EXPECT_LT(slip, 5.0f) << what;
            EXPECT_LT(std::fabs(r.heading()), 25.0f) << what;
            EXPECT_LT(std::fabs(r.Kmh()), 1.0f) << what;
            EXPECT_LT(r.car->transform().position().z - z0, 45.0f) << what;
        }
}

}  // namespace
}  // namespace tt
