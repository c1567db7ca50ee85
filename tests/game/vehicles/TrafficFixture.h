// A small world for traffic cars: the real traffic templates, a level controller and a day
// clock that are not running (so the test sets their fields), a player's car body standing in
// for the car package, and the physics world for the look-ahead rays and the triggers.
#pragma once

#include <cstdint>
#include <vector>

#include "content/cars/Cars.h"
#include "game/data/Constants.h"
#include "game/vehicles/UnitAuto.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"

namespace tt::testing {

inline float LaneX(int lanes, int lane) {
    return Constants::Level::WIDTH_LANE * (lanes * 0.5f - lane) - Constants::Level::HALF_LANE;
}

struct TrafficWorld {
    static constexpr float CAR_Y = 0.74f;  // where the spawner puts traffic cars
    static constexpr float PLAYER_LENGTH = 4.2f;

    Scene scene;
    std::vector<Template> templates;
    GameLevel* level = nullptr;
    GameStudio* studio = nullptr;
    GameObject* player = nullptr;
    Rigidbody* player_body = nullptr;

    explicit TrafficWorld(int level_index = 0) {
        scene.AddService<PhysicsWorld>(scene);
        templates = MakeTrafficTemplates(scene);
        GameObject& studio_object = scene.CreateObject("game-studio");
        studio = &studio_object.AddComponent<GameStudio>();
        studio->state = Constants::Time::STATE_DAY;
        studio->time = 720.0f;
        GameObject& level_object = scene.CreateObject("game-level");
        level_object.SetActive(false);  // its frame would stream a road; only its fields count
        level = &level_object.AddComponent<GameLevel>();
        level->game_studio = studio;
        level->level = level_index;
        level->limit_forward = 100000;
        level->limit_backward = -100000;

        player = &scene.CreateObject("player");
        player->tag = std::string(Constants::Tags::AUTO);
        player->AddComponent<UnitAuto>();
        player_body = &player->AddComponent<Rigidbody>();
        player_body->useGravity = false;
        player_body->drag = 0.0f;
        player_body->angularDrag = 0.0f;
        auto& box = player->AddComponent<BoxCollider>();
        box.size = Vec3(1.7f, 1.4f, PLAYER_LENGTH);
        PlacePlayer(Vec3(LaneX(2, 0), CAR_Y, -300.0f));
        level->unit_auto = player;
    }

    // The player's car with its rear face at rear_z, moving at velocity.
    void PlacePlayer(const Vec3& center, const Vec3& velocity = Vec3(0.0f)) {
        // Out of the world and back, so that the body stands at once where the rays look.
        player->SetActive(false);
        player->transform().SetPosition(center);
        player->SetActive(true);
        PhysicsWorld::Of(scene).Flush();
        player_body->SetVelocity(velocity);
    }
    void PlacePlayerRearAt(float x, float rear_z, const Vec3& velocity = Vec3(0.0f)) {
        PlacePlayer(Vec3(x, CAR_Y, rear_z + PLAYER_LENGTH * 0.5f), velocity);
    }

    // A traffic car set up as the spawner does. Hazard cars are drawn again from the next
    // seed unless asked for, so that the tests of ordinary driving are not disturbed.
    UnitTraffic& Spawn(int kind, int lanes, int lane, float z, std::uint64_t seed = 1,
                       bool hazard_wanted = false) {
        for (;; ++seed) {
            scene.random.Seed(seed);
            GameObject& car = scene.Instantiate(templates[kind], Vec3(LaneX(lanes, lane), CAR_Y, z),
                                                IDENTITY_ROTATION, nullptr);
            UnitTraffic* unit = car.GetComponent<UnitTraffic>();
            unit->Setup(lanes, lane, level);
            const bool hazard = unit->taskAlarm() != UnitTraffic::TaskAlarm::IDLE;
            if (hazard == hazard_wanted) {
                PhysicsWorld::Of(scene).Flush();
                return *unit;
            }
            scene.Destroy(&car);
            scene.FlushDestroyed();
        }
    }

    // The next physics step decides from a look ahead.
    static void Look(UnitTraffic& car) {
        car.SetTimeRay(UnitTraffic::TIME_RAY_);
        car.FixedUpdate();
    }
    void SetDeltaTime(float dt) { scene.time.deltaTime = dt; }
};

}  // namespace tt::testing
