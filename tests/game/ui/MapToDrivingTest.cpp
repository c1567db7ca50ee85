// From the route map to driving in the game's real scene, headless, every step a tap through
// the UI system: driver B's second car, Go!, the time screen's Ok.
#include "game/world/WorldFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tt::testing {
namespace {

class MapToDriving : public WorldFixture {
  protected:
    void Tap(const char* name) {
        GameObject* object = scene.Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->activeInHierarchy()) << name;
        const UiRect r = object->GetComponent<RectTransform>()->PixelRect(1280, 720);
        ui->PointerDown(1, r.center().x, r.center().y);
        ui->PointerUp(1, r.center().x, r.center().y);
    }
    UiSystem* ui = nullptr;
};

TEST_F(MapToDriving, DriverBsCarIsDriven) {
    GameLevel& g = level();
    Template* cars[] = {&g.prefab_unit_auto_a, &g.prefab_unit_auto_b, &g.prefab_unit_auto_c,
                        &g.prefab_unit_auto_d, &g.prefab_unit_auto_e, &g.prefab_unit_auto_f};
    for (int kind = 0; kind < 6; ++kind) cars[kind]->name = "car " + std::to_string(kind);
    prefs().level[1] = 2;  // driver B has come further
    ui = &scene.AddService<UiSystem>(scene);
    ui->SetScreenSize(1280, 720);
    // The map as the main menu opens it.
    menu().SetAuto();
    menu().SetMap();
    menu().SetAchievements();
    menu().canvas_main->SetActive(false);
    menu().canvas_map->SetActive(true);
    Frame();

    Tap("button_auto_b");
    scene.time.unscaledTime += 1.0;  // past a double tap's second press
    Tap("button_auto_5");
    EXPECT_EQ(menu().text_level->text(), "Level 3: <color=#FF9900>Leninskoye-Feodosia</color>");
    Tap("button_map_drive");
    EXPECT_EQ(menu().state(), Constants::Menu::TIME);
    EXPECT_EQ(menu().text_setting_time->text(), "12:00");
    Tap("button_time_ok");
    EXPECT_EQ(menu().state(), Constants::Menu::GAME);
    EXPECT_TRUE(menu().canvas_game->activeSelf());
    EXPECT_FALSE(menu().canvas_map->activeSelf());
    EXPECT_FALSE(menu().canvas_time->activeSelf());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(menu().state(), Constants::Menu::GAME);
    ASSERT_TRUE(g.unit_auto);
    EXPECT_EQ(g.unit_auto->name(), "car 3") << "driver B's LADA 4X4";
    EXPECT_EQ(prefs().auto_, 1);
    EXPECT_EQ(g.level, 2) << "driver B's level";
    EXPECT_EQ(scene.time.timeScale, 1.0f);
}

}  // namespace
}  // namespace tt::testing
