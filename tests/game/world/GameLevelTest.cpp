// Road streaming, the finish and its bookkeeping, through the real scene headless; the test of
// what a level readies for drawing adds an off-screen window.
#include "game/world/WorldFixture.h"

#include <algorithm>
#include <set>

#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace tt::testing {
namespace {

using Level = Constants::Level;

class GameLevelTest : public WorldFixture {};

std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

TEST_F(GameLevelTest, SetLevelLaysTilesSixToTwelveWithMarkerAOnNine) {
    StartLevel(3);
    EXPECT_TRUE(level().gameObject().activeSelf());
    EXPECT_TRUE(studio().gameObject().activeSelf());
    EXPECT_EQ(LaidTiles(), Range(6, 12));
    EXPECT_EQ(level().limit_forward, 290);
    EXPECT_EQ(level().limit_backward, -410);
    EXPECT_EQ(level().indexCurrent(), 9);
    EXPECT_EQ(level().position(), -10.0f);

    // Each tile stands at its near end and is the template its road entry names.
    const auto road = Level::Road(3);
    for (int i : LaidTiles()) {
        const GameObject& tile = *level().roads()[i];
        EXPECT_EQ(tile.transform().position().z, 100.0f * i - 1010.0f);
        EXPECT_EQ(TemplateOf(tile), road[i]);
        EXPECT_EQ(tile.transform().parent(), &level().transform());
    }
    ASSERT_TRUE(level().unitStop());
    EXPECT_EQ(level().unitStop()->kind, UnitStop::Kind::KIND_A);
    EXPECT_EQ(level().unitStop()->transform().position().z, 100.0f * 9 - 1010.0f);

    // The car of the driver's kind beside the right edge of a two-lane road.
    const Vec3 start = car().position();
    EXPECT_FLOAT_EQ(start.x, 4.3125f);
    EXPECT_FLOAT_EQ(start.y, GameLevel::POSITION_START_Y_[0]);
    EXPECT_FLOAT_EQ(start.z, -10.0f);
}

TEST_F(GameLevelTest, FirstFrameRemovesSixAndLaysThirteenWithTraffic) {
    StartLevel(8);  // four cars at most per tile: tile 13 surely gets some
    Frame();
    EXPECT_EQ(level().position(), 0.0f);
    EXPECT_EQ(level().indexCurrent(), 10);
    EXPECT_EQ(LaidTiles(), Range(7, 13));
    EXPECT_EQ(level().limit_forward, 390);
    EXPECT_EQ(level().limit_backward, -310);
    int onThirteen = 0;
    for (const auto& unit : level().traffic()) {
        ASSERT_TRUE(unit);
        const float z = unit->transform().position().z;
        EXPECT_GE(z, 100.0f * 7 - 1010.0f);
        if (z >= 100.0f * 13 - 1010.0f) ++onThirteen;
    }
    EXPECT_GE(onThirteen, 1);
}

TEST_F(GameLevelTest, WindowFollowsTheCarBothWaysOneTilePerFrame) {
    StartLevel(0);
    Frame();
    DriveTo(100.0f);  // index 11
    EXPECT_EQ(LaidTiles(), Range(8, 14));
    // Reversing across a boundary removes the tile four ahead and lays the one three behind.
    DriveTo(99.0f);  // index 10
    EXPECT_EQ(level().indexCurrent(), 10);
    EXPECT_EQ(LaidTiles(), Range(7, 13));
    EXPECT_EQ(level().limit_forward, 390);
    EXPECT_EQ(level().limit_backward, -310);
    // Marker A comes back with tile 9 and leaves with it.
    EXPECT_TRUE(level().unitStop());
    DriveTo(199.0f);
    DriveTo(299.0f);
    DriveTo(399.0f);  // index 13: tile 9 goes with its marker
    EXPECT_EQ(LaidTiles(), Range(10, 16));
    EXPECT_FALSE(level().unitStop());
}

TEST_F(GameLevelTest, MarkerBIsLaidTwoHundredMetresBeforeTheFinish) {
    StartLevel(0);  // 40 entries: marker B on tile 31, laid when the car reaches tile 28
    const int entries = static_cast<int>(Level::Road(0).size());
    for (float p = 0.0f; p < 100.0f * (entries - 12 - 10); p += 100.0f) DriveTo(p);
    EXPECT_FALSE(level().unitStop());
    DriveTo(100.0f * (entries - 12 - 10));
    ASSERT_TRUE(level().unitStop());
    EXPECT_EQ(level().unitStop()->kind, UnitStop::Kind::KIND_B);
    EXPECT_EQ(level().unitStop()->transform().position().z, 100.0f * (entries - 9) - 1010.0f);
}

// Far behind the start the window would reach before the road array: there is no tile.
TEST_F(GameLevelTest, WindowNeverLeavesTheRoadArray) {
    StartLevel(0);
    for (float p = -100.0f; p >= -1500.0f; p -= 100.0f) DriveTo(p);
    EXPECT_TRUE(LaidTiles().empty());
    for (const auto& unit : level().traffic()) EXPECT_GE(unit->transform().position().z, -1010.0f);
    // And back again, tile by tile, the window fills as before.
    for (float p = -1400.0f; p <= 0.0f; p += 100.0f) DriveTo(p);
    EXPECT_EQ(LaidTiles(), Range(7, 13));
}

TEST_F(GameLevelTest, TrafficOnABoundaryStaysAndTrafficInsideGoesWithItsTile) {
    StartLevel(0);
    level().HelpRemoveTraffic();
    level().AddTraffic(6, Constants::Direction::ANY);
    level().AddTraffic(12, Constants::Direction::ANY);
    ASSERT_EQ(level().traffic().size(), 2u);
    Ref<UnitTraffic> inside = level().traffic()[0];
    Ref<UnitTraffic> boundary = level().traffic()[1];
    inside->transform().SetPosition(Vec3(1.875f, 0.74f, 100.0f * 6 - 1010.0f + 50.0f));
    boundary->transform().SetPosition(Vec3(-1.875f, 0.74f, 100.0f * 7 - 1010.0f));
    Frame();  // index 10: tile 6 goes with the car inside it
    EXPECT_FALSE(inside);
    EXPECT_TRUE(boundary);
    DriveTo(100.0f);  // index 11: tile 7 goes; a car on its near end belongs to neither
    EXPECT_TRUE(boundary);
    EXPECT_EQ(level().traffic().size(), 3u);  // it, and the new cars of tiles 13 and 14
    for (const auto& unit : level().traffic()) EXPECT_TRUE(unit);
}

TEST_F(GameLevelTest, BackgroundOnlyOnLevelsTwoToSix) {
    for (int index = 0; index < Level::COUNT; ++index) {
        StartLevel(index);
        const bool expected = index >= 2 && index <= 6;
        EXPECT_EQ(static_cast<bool>(level().unitBackground()), expected) << "level " << index;
        menu().ClearLevel();
        Frame();
    }
}

TEST_F(GameLevelTest, ClearLevelDestroysEverythingAndSwitchesTheWorldOff) {
    StartLevel(4);
    Frame();
    Ref<GameObject> carObject = level().unit_auto;
    Ref<UnitBackground> background = level().unitBackground();
    ASSERT_TRUE(background);
    menu().ClearLevel();
    EXPECT_FALSE(carObject);
    EXPECT_FALSE(background);
    EXPECT_TRUE(LaidTiles().empty());
    EXPECT_TRUE(level().traffic().empty());
    EXPECT_FALSE(level().unitStop());
    EXPECT_FALSE(level().gameObject().activeSelf());
    EXPECT_FALSE(studio().gameObject().activeSelf());
    Frame();
    EXPECT_EQ(level().transform().childCount(), 0);
}

// [SECTION] Finish

TEST_F(GameLevelTest, FinishOnlyStrictlyAboveTheDistance) {
    StartLevel(0);
    const float distance = static_cast<float>(Level::DISTANCE[0]);
    for (float p = 0.0f; p < distance; p += 100.0f) DriveTo(p);
    DriveTo(distance);
    EXPECT_FALSE(level().is_finish);
    EXPECT_EQ(menu().state(), Constants::Menu::GAME);
    DriveTo(distance + 0.01f);
    EXPECT_TRUE(level().is_finish);
    EXPECT_EQ(prefs().level[0], 1);
    EXPECT_EQ(prefs().start, Constants::Start::FALSE);
    EXPECT_TRUE(menu().canvas_checkpoint->activeSelf());
    // The finish runs once: further frames change nothing more.
    const int driven = prefs().achievements[Constants::Achievements::INDEX_ENTHUSIAST];
    EXPECT_EQ(driven, Level::DISTANCE[0]);
    DriveTo(distance + 1.0f);
    EXPECT_EQ(prefs().achievements[Constants::Achievements::INDEX_ENTHUSIAST], driven);
}

TEST_F(GameLevelTest, FinishAdvancesTheLevelAndTheLastOneWrapsWithTheFinishFlag) {
    using A = Constants::Achievements;
    StartLevel(8, /*driver=*/1, /*car=*/2);
    DriveTo(static_cast<float>(Level::DISTANCE[8]) + 1.0f);
    EXPECT_TRUE(level().is_finish);
    EXPECT_EQ(prefs().level[1], 0);
    EXPECT_EQ(prefs().finish[1], 1);
    EXPECT_EQ(prefs().finish[0], 0);
    EXPECT_EQ(level().level, 0);
    EXPECT_TRUE(menu().canvas_congratulations->activeSelf());
    EXPECT_FALSE(menu().canvas_checkpoint->activeSelf());
    EXPECT_EQ(menu().state(), Constants::Menu::CONGRATULATIONS);
    EXPECT_EQ(prefs().achievements[A::INDEX_PRECISE], 1);
    EXPECT_EQ(prefs().achievements[A::INDEX_HAULIER], 1);

    // Once the route is finished, HAULIER no longer grows for that driver.
    menu().ClearLevel();
    StartLevel(8, 1, 2);
    DriveTo(static_cast<float>(Level::DISTANCE[8]) + 1.0f);
    EXPECT_EQ(prefs().achievements[A::INDEX_HAULIER], 1);
}

TEST_F(GameLevelTest, NightFinishCountsTheSleepwalker) {
    prefs().SetTime(0.0f);  // midnight
    StartLevel(0);
    Frame();
    ASSERT_EQ(studio().state, Constants::Time::STATE_NIGHT);
    DriveTo(static_cast<float>(Level::DISTANCE[0]) + 1.0f);
    EXPECT_EQ(prefs().achievements[Constants::Achievements::INDEX_SLEEPWALKER], 1);
}

// Everything a level can draw (each of its tile kinds, both stop markers, every traffic kind
// it sends) is readied for drawing in its set-up frame: readied again afterwards, none of it
// has a variant left to warm, so no later driving frame has the driver build one.
TEST_F(GameLevelTest, TheSetUpWarmsEveryVariantTheLevelCanDraw) {
    static const std::unique_ptr<Window> window =
        Window::Create(WindowOptions{.width = 320, .height = 180});
    ASSERT_TRUE(window);
    Renderer& renderer = scene.AddService<Renderer>(scene, window.get());
    ASSERT_TRUE(renderer.ok());

    // Each template draws with a texture of its own: every one needs a warm-up of its own.
    auto withBox = [](Template& t) {
        auto material = Material::Create("Unlit/Texture");
        material->SetMainTexture(Texture::Solid(WHITE));
        t = Template{t.name, [build = t.build, material](GameObject& root) {
                         build(root);
                         root.AddComponent<MeshRenderer>(MakeBox(Vec3(1.0f)), material);
                     }};
    };
    std::vector<Template>& tiles = level().prefabs_road_4;  // level index 3
    for (Template& t : tiles) withBox(t);
    withBox(level().prefab_unit_stop_a);
    withBox(level().prefab_unit_stop_b);
    for (Template& t : level().prefabs_unit_traffic) withBox(t);

    StartLevel(3);
    renderer.DrawFrame();
    EXPECT_GT(renderer.stats().warmUps, 0) << "warmed in the set-up frame";

    const auto road = Level::Road(3);
    for (int kind : std::set<int>(road.begin(), road.end())) renderer.Prepare(tiles[kind]);
    renderer.Prepare(level().prefab_unit_stop_a);
    renderer.Prepare(level().prefab_unit_stop_b);
    ASSERT_FALSE(level().trafficPipe().empty());
    for (int kind : level().trafficPipe()) renderer.Prepare(level().prefabs_unit_traffic[kind]);
    renderer.DrawFrame();
    EXPECT_EQ(renderer.stats().warmUps, 0) << "a variant was left for a driving frame";
}

struct UnlockCase {
    int level, driver, secretA, secretB;  // before
    int wantA, wantB;
    bool unlock;
};

class GameLevelUnlockTest : public GameLevelTest,
                            public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(GameLevelUnlockTest, HiddenCars) {
    const UnlockCase& c = GetParam();
    prefs().SetSecretA(c.secretA);
    prefs().SetSecretB(c.secretB);
    StartLevel(c.level, c.driver, 0);
    DriveTo(static_cast<float>(Level::DISTANCE[c.level]) + 1.0f);
    ASSERT_TRUE(level().is_finish);
    EXPECT_EQ(prefs().secret_a, c.wantA);
    EXPECT_EQ(prefs().secret_b, c.wantB);
    EXPECT_EQ(prefs().level[c.driver], c.level + 1);
    // The unlock shows on the checkpoint screen beneath the announcements.
    EXPECT_TRUE(menu().canvas_checkpoint->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Finish, GameLevelUnlockTest,
    ::testing::Values(
        // Level 2 with both slots empty: the Gazelle goes to the driver's own slot.
        UnlockCase{2, 0, -1, -1, 4, -1, true}, UnlockCase{2, 1, -1, -1, -1, 4, true},
        // Level 2 with a slot filled: nothing.
        UnlockCase{2, 0, 5, -1, 5, -1, false},
        // Level 5: the G-Class into the first empty slot, whoever drives.
        UnlockCase{5, 1, -1, 4, 5, 4, true}, UnlockCase{5, 0, 4, -1, 4, 5, true},
        UnlockCase{5, 0, 4, 5, 4, 5, false},
        // Other levels never unlock.
        UnlockCase{3, 0, -1, -1, -1, -1, false}));

}  // namespace
}  // namespace tt::testing
