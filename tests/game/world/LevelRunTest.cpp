// A minute of level 4 with the game's real templates, physics and the headless renderer: the
// car is pushed along the road at 25 m/s and the window, its markers and traffic follow.
#include "game/world/WorldFixture.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace tt::testing {
namespace {

TEST(LevelRunTest, MinuteOfLevelFourWithRealContent) {
    Scene scene;
    scene.AddService<PrefsStore>();
    scene.AddService<PhysicsWorld>(scene);
    scene.AddService<Renderer>(scene, nullptr);
    scene.random.Seed(11);
    const GameSceneRefs refs = BuildGameScene(scene);
    scene.Frame(Time::FIXED_DELTA_TIME);
    // The push moves the car at 90 km/h: with the speed records already held, nothing is
    // announced and the level keeps running.
    for (int i : {0, 1, 2}) refs.manager_prefs->achievements[i] = Constants::Achievements::VALUE[i];
    refs.manager_prefs->SetAuto(0, 0);
    refs.manager_prefs->SetLevel(4);
    refs.manager_menu->OnClickTimeOk();
    GameLevel& level = *refs.game_level;
    ASSERT_TRUE(level.unit_auto);
    Rigidbody* body = level.unit_auto->GetComponent<Rigidbody>();

    constexpr float SPEED = 25.0f;  // m/s: 1500 m in the minute
    for (int frame = 0; frame < 60 * 50; ++frame) {
        const float z = GameLevel::POSITION_START_Z_ + SPEED * Time::FIXED_DELTA_TIME * frame;
        level.unit_auto->transform().SetPositionAndRotation(Vec3(1.875f, 0.8f, z),
                                                            IDENTITY_ROTATION);
        if (body) body->SetVelocity(Vec3(0.0f, 0.0f, SPEED));
        scene.Frame(Time::FIXED_DELTA_TIME);
        if (frame % 50 != 0) continue;
        // The seven tiles around the car, and every listed traffic car alive and near them.
        const int current = level.indexCurrent();
        int laid = 0;
        for (int i = 0; i < static_cast<int>(level.roads().size()); ++i) {
            const bool inWindow = i >= current - 3 && i <= current + 3;
            EXPECT_EQ(static_cast<bool>(level.roads()[i]), inWindow) << "tile " << i;
            laid += inWindow;
        }
        EXPECT_EQ(laid, 7);
        for (const auto& unit : level.traffic()) {
            ASSERT_TRUE(unit);
            const float unitZ = unit->transform().position().z;
            EXPECT_GT(unitZ, level.limit_backward - 150.0f);
            EXPECT_LT(unitZ, level.limit_forward + 150.0f);
        }
    }
    EXPECT_GT(level.position(), 1400.0f);  // the window crossed 14 tile boundaries
    EXPECT_FALSE(level.is_finish);
    EXPECT_EQ(refs.manager_menu->state(), Constants::Menu::GAME);
    // Only the window's objects are alive under the level: the car, 7 tiles, at most one marker
    // and background, and the traffic.
    EXPECT_LE(level.transform().childCount(),
              1 + 7 + 1 + 1 + static_cast<int>(level.traffic().size()));
}

}  // namespace
}  // namespace tt::testing
