// Scene start-up: the "debug" object, which managers are live, the menu's first frame before
// the settings manager's.
#include <future>
#include <string>

#include "game/world/WorldFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace tt::testing {
namespace {

TEST(StartUpTest, DebugObjectIsGoneBeforeTheFirstFrame) {
    Scene scene;
    scene.AddService<PrefsStore>();
    BuildGameScene(scene, GameSceneOptions{.templates = false});
    EXPECT_EQ(scene.Find("debug"), nullptr);
    EXPECT_EQ(scene.time.frameCount, 0);
}

// The content a program starts making before it opens its window is what the level lays.
TEST(StartUpTest, ContentMadeAheadIsWhatTheLevelLays) {
    GameContent ahead;
    for (std::size_t i = 0; i < ahead.roads.size(); ++i)
        ahead.roads[i].push_back({"ahead-road-" + std::to_string(i), [](GameObject&) {}});
    ahead.background = {"ahead-background", [](GameObject&) {}};
    std::promise<GameContent> made;
    made.set_value(ahead);
    Scene scene;
    scene.AddService<PrefsStore>();
    const GameSceneRefs refs = BuildGameScene(scene, {.content = made.get_future().share()});
    const GameLevel& level = *refs.game_level;
    EXPECT_EQ(level.prefab_background.name, "ahead-background");
    ASSERT_EQ(level.prefabs_road_1.size(), 1u);
    EXPECT_EQ(level.prefabs_road_1[0].name, "ahead-road-0");
    ASSERT_EQ(level.prefabs_road_9.size(), 1u);
    EXPECT_EQ(level.prefabs_road_9[0].name, "ahead-road-8");
    EXPECT_TRUE(level.prefab_unit_auto_a);  // the cars are made here all the same
}

class StartUp : public WorldFixture {};

TEST_F(StartUp, FirstFrameSwitchesTheManagersOnAndTheWorldOff) {
    for (const char* name :
         {"manager-prefs", "manager-menu", "manager-audio", "manager-ads", "game-menu"}) {
        GameObject* o = scene.Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(o->activeSelf()) << name;
    }
    for (const char* name : {"game-level", "game-studio"}) {
        GameObject* o = scene.Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_FALSE(o->activeSelf()) << name;
    }
    // Only the main menu is shown, in state MAIN, with Start for a first start.
    EXPECT_EQ(menu().state(), Constants::Menu::MAIN);
    EXPECT_TRUE(menu().canvas_main->activeSelf());
    for (const Ref<GameObject>* screen :
         {&menu().canvas_exit, &menu().canvas_map, &menu().canvas_game, &menu().canvas_menu,
          &menu().canvas_checkpoint, &menu().canvas_congratulations, &menu().canvas_achievement})
        EXPECT_FALSE((*screen)->activeSelf());
    EXPECT_TRUE(menu().button_main_start->activeSelf());
    EXPECT_FALSE(menu().button_main_new_game->activeSelf());
    EXPECT_FALSE(menu().button_main_continue->activeSelf());
    EXPECT_TRUE(menu().started());
    EXPECT_TRUE(prefs().started());
    // The settings were read and written back with their defaults.
    EXPECT_TRUE(scene.GetService<PrefsStore>()->HasKey("level_1"));
}

// InitMenu's input set-up moves the brake button through the handle that the menu caches on
// its own first frame: a button put anywhere before the first frame lands where tilt steering
// wants it only if the menu's set-up ran first.
TEST(StartUpOrder, MenuSetUpRunsBeforeInitMenu) {
    Scene scene;
    scene.AddService<PrefsStore>();
    const GameSceneRefs refs = BuildGameScene(scene, GameSceneOptions{.templates = false});
    RectTransform* brake =
        refs.manager_menu->button_game_brake->gameObject().GetComponent<RectTransform>();
    ASSERT_NE(brake, nullptr);
    brake->SetAnchor(Vec2(0.5f, 0.5f));
    brake->anchoredPosition = Vec2(999.0f, 999.0f);
    scene.Frame(Time::FIXED_DELTA_TIME);
    EXPECT_EQ(brake->anchoredPosition, Vec2(30.0f, 20.0f));  // tilt steering: bottom left
    EXPECT_EQ(brake->anchorMin, Vec2(0.0f, 0.0f));
}

TEST_F(StartUp, SecondStartWithProgressShowsNewGameAndContinue) {
    prefs().SetStart();
    menu().InitMenu();
    EXPECT_FALSE(menu().button_main_start->activeSelf());
    EXPECT_TRUE(menu().button_main_new_game->activeSelf());
    EXPECT_TRUE(menu().button_main_continue->activeSelf());
}

}  // namespace
}  // namespace tt::testing
