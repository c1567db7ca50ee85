// The ground holds the player's car: crushed into the road by two traffic cars it stands on
// its wheels again once they let go, and driven off the road into the side of a hill where
// one tile's flat field meets the next tile's hill it meets the hill instead of falling under
// it.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/cars/Cars.h"
#include "content/road/RoadTemplates.h"
#include "game/data/Constants.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"

namespace tt {
namespace {

constexpr float DT = Time::FIXED_DELTA_TIME;

struct Squeeze {
    float speed;  // m/s of the car behind; the one ahead comes at half that
    float rise;   // their bodies' centres above the player's car body, metres
};

void PrintTo(const Squeeze& s, std::ostream* os) {
    *os << s.speed << " m/s, " << s.rise << " m higher";
}

class RoadGroundTest : public ::testing::TestWithParam<Squeeze> {};

TEST_P(RoadGroundTest, CarCrushedBetweenTrafficCarsStaysOnTheRoad) {
    const Squeeze squeeze = GetParam();
    Scene scene;
    scene.AddService<PhysicsWorld>(scene);
    // The stretch of level 7 where the autopilot's car went through.
    const auto roads = MakeRoadTemplates(nullptr);
    const auto road = Constants::Level::Road(7);
    for (int i = 0; i < 3; ++i)
        scene.Instantiate(roads[7][road[58 + i]], Vec3(0, 0, 100.0f * i), IDENTITY_ROTATION);
    const auto cars = MakePlayerCarTemplates(scene);
    const Vec3 start(1.88f, 0.8f, 150.0f);
    GameObject& car = scene.Instantiate(cars[Constants::Auto::LADA_4X4], start, IDENTITY_ROTATION);
    for (int i = 0; i < 50; ++i) scene.Frame(DT);
    const float rest = car.transform().position().y;
    ASSERT_NEAR(rest, 0.73f, 0.1f) << "on its wheels before";

    auto traffic = [&](float dz) -> GameObject& {
        GameObject& o = scene.CreateObject("traffic");
        o.transform().SetPosition(start + Vec3(0, squeeze.rise - 0.05f, dz));
        o.AddComponent<Rigidbody>().isKinematic = true;
        o.AddComponent<BoxCollider>().size = Vec3(1.8f, 1.4f, 4.5f);
        return o;
    };
    GameObject& behind = traffic(-4.6f);
    GameObject& ahead = traffic(4.6f);
    // They close until 1 m of road is left between them, and hold.
    float lowest = rest;
    for (int i = 0; i < 100; ++i) {
        const float gap = ahead.transform().position().z - behind.transform().position().z;
        if (gap > 5.5f) {
            behind.transform().Translate(Vec3(0, 0, squeeze.speed * DT), Space::World);
            ahead.transform().Translate(Vec3(0, 0, -0.5f * squeeze.speed * DT), Space::World);
        }
        scene.Frame(DT);
        lowest = std::min(lowest, car.transform().position().y);
    }
    EXPECT_GT(lowest, -1.0f) << "pressed into the road, not through it";

    scene.Destroy(&behind);
    scene.Destroy(&ahead);
    for (int i = 0; i < 100; ++i) scene.Frame(DT);
    EXPECT_NEAR(car.transform().position().y, rest, 0.1f) << "back on its wheels";
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndHeights, RoadGroundTest,
                         ::testing::Values(Squeeze{2, 0.0f}, Squeeze{6, 0.0f}, Squeeze{6, 0.3f},
                                           Squeeze{10, 0.3f}, Squeeze{15, 0.0f},
                                           Squeeze{15, 0.6f}));

TEST(RoadGround, CarRunningIntoTheSideOfAHillStaysAboveTheGround) {
    Scene scene;
    scene.AddService<PhysicsWorld>(scene);
    const auto roads = MakeRoadTemplates(nullptr);
    // Level 7: template 1 has a hill on the right, template 0 a flat vineyard.
    scene.Instantiate(roads[7][1], Vec3(0, 0, -100), IDENTITY_ROTATION);
    scene.Instantiate(roads[7][0], Vec3(0, 0, 0), IDENTITY_ROTATION);
    const auto cars = MakePlayerCarTemplates(scene);
    GameObject& car = scene.Instantiate(cars[Constants::Auto::LADA_4X4], Vec3(20, 0.8f, 8),
                                        glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0)));
    for (int i = 0; i < 25; ++i) scene.Frame(DT);
    car.GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, -10));
    float lowest = 10.0f;
    for (int i = 0; i < 200; ++i) {
        scene.Frame(DT);
        lowest = std::min(lowest, car.transform().position().y);
    }
    EXPECT_GT(lowest, -0.5f);
    EXPECT_GT(car.transform().position().z, -5.0f) << "stopped by the hill's side";
}

}  // namespace
}  // namespace tt
