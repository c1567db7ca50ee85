// One physics step of a level in play: the player's car driving, 60 kinematic traffic cars
// (each a body with a trigger) moving along their lanes, and seven 100 m road tiles of static
// meshes with scenery and a row of walls and buildings either side in one compound.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarSound.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {
namespace {

// BuildLevel offsets the tiles by t - 3, so seven of them cover z from -300 to 400. The traffic
// spacing and the player's wrap use literal metres, so recheck both when this or TILE_LENGTH
// changes.
constexpr int TILES = 7;
constexpr int TRAFFIC = 60;
constexpr float TILE_LENGTH = 100.0f;
constexpr float DT = Time::FIXED_DELTA_TIME;

// Feeds the drivetrain a constant 0.6 throttle with no steering, so the load repeats without an
// input device; targetGear keeps the value the caller passed in.
struct FullThrottle : CarController {
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                  bool& startEngine, int& targetGear) override {
        throttle = 0.6f;
        brake = steer = handbrake = clutch = 0.0f;
        startEngine = false;
        (void)targetGear;
    }
};

// Moves its object along world z in Update, not FixedUpdate, so BM_PhysicsStep leaves this motion
// out of the timed part.
struct Lane : Component {
    float speed = 15.0f;
    void Update() override {
        transform().Translate({0, 0, speed * scene().time.deltaTime}, Space::World);
    }
};

// A road tile: 16 m of road and shoulders in 2 m cells, plus banks either side.
std::shared_ptr<CollisionMesh> TileMesh() {
    std::vector<Vec3> v;
    std::vector<std::uint32_t> idx;
    const int across = 12, along = 50;
    for (int j = 0; j <= along; ++j)
        for (int i = 0; i <= across; ++i) {
            float x = -12.0f + 2.0f * i;
            // Flat up to 8 m from the centre line, then rising 0.3 m per metre: the edge at x = 12
            // is 1.2 m high.
            float y = std::abs(x) > 8.0f ? (std::abs(x) - 8.0f) * 0.3f : 0.0f;
            v.push_back({x, y, TILE_LENGTH * j / along});
        }
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            // Vertices lie row by row, 13 to a row, so the loops above must keep that order. For j
            // = 1, i = 2: a = 15, b = 16, c = 28, d = 29.
            std::uint32_t a = j * (across + 1) + i, b = a + 1, c = a + across + 1, d = c + 1;
            // Both triangles wind the same way, with their normals pointing up (+y).
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    return std::make_shared<CollisionMesh>(std::move(v), std::move(idx));
}

// Fills the scene and hands back the player through the reference; the scene must outlive that
// pointer.
void BuildLevel(Scene& scene, GameObject*& player) {
    scene.AddService<PhysicsWorld>(scene);
    auto mesh = TileMesh();
    for (int t = 0; t < TILES; ++t) {
        GameObject& tile = scene.CreateObject("tile");
        tile.transform().SetPosition({0, 0, TILE_LENGTH * (t - 3)});
        // The tiles share one mesh, built once in tile-local coordinates.
        tile.AddComponent<MeshCollider>().mesh = mesh;
        for (int k = 0; k < 4; ++k) {  // street lights and billboards
            GameObject& post = scene.CreateObject("post", &tile.transform());
            post.transform().SetLocalPosition({k % 2 ? 11.0f : -11.0f, 3.0f, 25.0f * k});
            post.AddComponent<BoxCollider>().size = {0.3f, 6.0f, 0.3f};
        }
        auto& solids = tile.AddComponent<CompoundCollider>();
        for (int k = 0; k < 8; ++k) {
            // Centres run from 6.25 to 93.75, spreading eight pairs evenly over the tile.
            const float z = 6.25f + 12.5f * k;
            solids.AddBox({-16.0f, 4.0f, z}, {6.0f, 8.0f, 10.0f});
            solids.AddBox({16.0f, 4.0f, z}, {6.0f, 8.0f, 10.0f});
        }
    }
    Template traffic{"traffic", [](GameObject& root) {
                         root.tag = "Traffic";
                         root.AddComponent<Rigidbody>().isKinematic = true;
                         root.AddComponent<BoxCollider>().size = {1.8f, 1.5f, 4.2f};
                         GameObject& sensor =
                             root.scene().CreateObject("sensor", &root.transform());
                         sensor.tag = "Traffic";
                         auto& trig = sensor.AddComponent<BoxCollider>();
                         trig.isTrigger = true;
                         trig.center = {0, 0.75f, 0};
                         // Slightly larger than the body's box, by 0.1 m in width and 0.2 m in
                         // length.
                         trig.size = {1.9f, 1.5f, 4.4f};
                         root.AddComponent<Lane>();
                     }};
    for (int i = 0; i < TRAFFIC; ++i) {
        int lane = i % 4;
        float x = -5.625f + 3.75f * lane;
        // i / 4 is an integer row from 0 to 14, so rows stand 40 m apart and each lane is shifted
        // 7 m more. Car 59 (row 14, lane 3) starts at -300 + 560 + 21 = 281.
        float z = -300.0f + 600.0f * (i / 4) / (TRAFFIC / 4) + 7.0f * lane;
        GameObject& car = scene.Instantiate(traffic, {x, 0.75f, z}, IDENTITY_ROTATION);
        // Lanes 0 and 1, at negative x, drive towards -z; the other two go the player's way.
        car.GetComponent<Lane>()->speed = lane < 2 ? -15.0f : 15.0f;
    }
    Template car{"player", [](GameObject& root) {
                     root.AddComponent<Rigidbody>();
                     root.AddComponent<CompoundCollider>()
                         .AddBox({0, 0.65f, 0}, {1.6f, 0.7f, 4.1f})
                         .AddBox({0, 1.25f, -0.2f}, {1.4f, 0.55f, 2.2f});
                     root.AddComponent<Drivetrain>();
                     root.AddComponent<FullThrottle>();
                     root.AddComponent<CarSound>();
                 }};
    player = &scene.Instantiate(car, {1.875f, 0.05f, 0}, IDENTITY_ROTATION);
    for (int i = 0; i < 100; ++i) scene.Frame(DT);  // under way
}

// One fixed step as the engine runs it: every component's FixedUpdate (the drivetrain's
// forces and wheels) and the physics step with its callbacks.
void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    GameObject* player = nullptr;
    BuildLevel(scene, player);
    for (auto _ : state) {
        scene.RunFixedStep();
        state.PauseTiming();
        // Moves the traffic between steps, with the clock stopped.
        scene.RunUpdate();
        // Keeps the player on the laid road: from just past 250 it returns to about -150. The jump
        // is four whole tiles, so the car meets the same place in the tile pattern.
        if (player->transform().position().z > 250.0f)
            player->transform().Translate({0, 0, -400.0f}, Space::World);
        state.ResumeTiming();
    }
    state.counters["bodies"] = scene.GetService<PhysicsWorld>()->bodyCount();
    state.counters["kmh"] = player->GetComponent<Drivetrain>()->forwardSpeed() * 3.6f;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tt
