// The route map, the time screen and the achievements list as the content builds them: every
// widget inside the screen on a 16:9 screen, a 20:9 phone and 4:3, nothing of the chooser
// overlapping the map, and each screen drawn offscreen in both languages. With TT_SCREENSHOTS
// set to a folder the frames are written there.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "content/screens/MenuScreens.h"
#include "content/screens/ScreenShots.h"
#include "game/data/Constants.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tt {
namespace {

TEST(MapScreens, TheirWidgetsFitTheScreen) {
    for (Size size : LAYOUT_SHAPES) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        MenuScreens s(size);
        const UiRect screen{0, 0, float(size.width), float(size.height)};
        const UiRect map = s.PixelRect("image_map");
        EXPECT_TRUE(Inside(map, screen));
        for (const char* name :
             {"text_title_map", "text_level", "button_map_close", "button_map_achievements",
              "button_auto_a", "button_auto_b", "button_auto_1", "button_auto_3", "button_auto_4",
              "button_auto_6", "button_map_drive"}) {
            EXPECT_TRUE(Inside(s.PixelRect(name), screen)) << name;
            if (std::string(name).rfind("text_", 0) != 0) {
                EXPECT_FALSE(Overlap(s.PixelRect(name), map)) << name;
            }
        }
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(Inside(s.PixelRect("image_point_" + std::to_string(i)), map)) << i;

        const UiRect list = s.PixelRect("image_achievements_window");
        EXPECT_TRUE(Inside(list, screen));
        for (int i = 0; i < Constants::Achievements::COUNT; ++i)
            EXPECT_TRUE(Inside(s.PixelRect("image_achievement_panel_" + std::to_string(i)), list))
                << i;
        EXPECT_TRUE(Inside(s.PixelRect("button_achievements_close"), list));

        const UiRect time = s.PixelRect("image_time_window");
        EXPECT_TRUE(Inside(time, screen));
        for (const char* name : {"text_title_time", "text_setting_time", "slider_time",
                                 "button_time_close", "button_time_ok"})
            EXPECT_TRUE(Inside(s.PixelRect(name), time)) << name;
    }
}

// A driver's pin stands on its town with its head 12 to 32 units above the point and 26 wide,
// on the point or 22 units to either side when both drivers share the town. No town's name
// may lie under its own town's pins, in either language.
// The two driver buttons say they are drivers, in the player's language, inside the button
// and clear of the car's name.
TEST(MapScreens, TheDriverButtonsAreCaptionedAsDrivers) {
    MenuScreens s;
    ManagerMenu& m = s.menu;
    for (int language : {Constants::Language::ENG, Constants::Language::RUS}) {
        s.prefs.language = language;
        m.SetLanguage();
        const bool ru = language == Constants::Language::RUS;
        EXPECT_EQ(m.text_caption_auto_a->text(), ru ? "Водитель A" : "Driver A");
        EXPECT_EQ(m.text_caption_auto_b->text(), ru ? "Водитель B" : "Driver B");
    }
    for (const char* side : {"a", "b"}) {
        const std::string n = side;
        const UiRect button = s.PixelRect("button_auto_" + n);
        const UiRect caption = s.PixelRect("text_caption_auto_" + n);
        EXPECT_TRUE(Inside(caption, button)) << n;
        EXPECT_FALSE(Overlap(caption, s.PixelRect("text_button_auto_" + n))) << n;
    }
}

// A double tap on a driver's button opens the row and picks no car: the car under the finger
// takes presses only once a double tap is over.
TEST(MapScreens, ADoubleTapOnADriverPicksNoCar) {
    for (const char* driver : {"button_auto_a", "button_auto_b"}) {
        MenuScreens s;
        ManagerMenu& m = s.menu;
        m.InitMenu();
        m.OnClickMainStart();
        const int before = s.prefs.auto_a;
        const UiRect r = s.PixelRect(driver);
        s.Tap(driver);
        const std::string middle =
            driver == std::string("button_auto_a") ? "button_auto_2" : "button_auto_5";
        ASSERT_TRUE(s.Named(middle).activeInHierarchy()) << driver;
        ASSERT_TRUE(s.PixelRect(middle).x < r.center().x &&
                    s.PixelRect(middle).xMax() > r.center().x)
            << "the middle car unfolds under the finger";
        s.scene.time.unscaledTime += 0.2;  // the second tap of a double tap
        s.ui.PointerDown(1, r.center().x, r.center().y);
        s.ui.PointerUp(1, r.center().x, r.center().y);
        EXPECT_TRUE(s.Named(middle).activeInHierarchy()) << driver << ": the row stays open";
        EXPECT_EQ(s.prefs.auto_a, before) << driver;
        s.scene.time.unscaledTime += 0.3;  // a deliberate tap, later
        s.Tap(middle);
        EXPECT_FALSE(s.Named(middle).activeInHierarchy()) << driver << ": a car picked";
    }
}

// The achievements window's Close button has room under the last rows of both columns.
TEST(MapScreens, TheAchievementsCloseButtonStandsClearOfTheRows) {
    for (Size size : {Size{1280, 720}, Size{2400, 1080}, Size{1024, 768}}) {
        MenuScreens s(size);
        const UiRect close = s.PixelRect("button_achievements_close");
        for (const char* row : {"image_achievement_panel_5", "image_achievement_panel_11"})
            EXPECT_GE(close.y - s.PixelRect(row).yMax(), 6.0f * s.ui.scale())
                << size.width << " " << row;
        EXPECT_TRUE(Inside(close, s.PixelRect("image_achievements_window"))) << size.width;
    }
}

TEST(MapScreens, TownNamesStayClearOfTheDriversPins) {
    MenuScreens s;
    ManagerMenu& m = s.menu;
    m.canvas_map->SetActive(true);
    for (Transform* child : m.canvas_map->transform().children())
        child->gameObject().SetActive(child->gameObject().name() == "image_map");
    GameObject& map = s.Named("image_map");
    map.GetComponent<Image>()->SetEnabled(false);
    const float k = s.ui.scale();
    for (int language : {Constants::Language::ENG, Constants::Language::RUS}) {
        s.prefs.language = language;
        m.SetLanguage();
        for (int i = 0; i < 10; ++i) {
            const std::string label = "text_point_" + std::to_string(i);
            for (Transform* child : map.transform().children())
                child->gameObject().SetActive(child->gameObject().name() == label);
            // The name's drawn extent.
            const ImDrawData* d = s.ui.BuildDrawData(1280, 720);
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int l = 0; l < d->CmdListsCount; ++l)
                for (const ImDrawVert& v : d->CmdLists[l]->VtxBuffer) {
                    x0 = std::min(x0, v.pos.x);
                    y0 = std::min(y0, v.pos.y);
                    x1 = std::max(x1, v.pos.x);
                    y1 = std::max(y1, v.pos.y);
                }
            ASSERT_GT(x1, x0) << label;
            const UiRect text{x0, y0, x1 - x0, y1 - y0};
            const Vec2 point = s.PixelRect("image_point_" + std::to_string(i)).center();
            for (float side : {-1.0f, 0.0f, 1.0f}) {
                const UiRect pin{point.x + (22 * side - 13) * k, point.y - 32 * k, 26 * k, 20 * k};
                EXPECT_FALSE(Overlap(text, pin))
                    << m.texts_point[std::size_t(i)]->text() << " under the pin at side " << side;
            }
        }
    }
}

class MapScreensDrawing : public ::testing::TestWithParam<Shot> {};

TEST_P(MapScreensDrawing, ScreensDrawTheirParts) {
    const Shot shot = GetParam();
    auto window = OpenWindow(shot.size);
    ASSERT_NE(window, nullptr);
    MenuScreens s(shot.size, window.get());
    ASSERT_TRUE(s.renderer.ok()) << s.renderer.error();
    ManagerMenu& m = s.menu;
    ManagerPrefs& p = s.prefs;
    p.language = shot.language;
    m.InitMenu();
    s.ui.InitGraphics();
    ASSERT_TRUE(s.ui.graphicsReady());
    const Size size = s.renderer.screenSize();

    auto draw = [&] { return DrawAndRead(s.renderer); };
    const Pixels blank = draw();
    auto pixel = [&](const Pixels& with, Vec2 at) { return PixelAt(with, size, at); };
    auto changed = [&](const Pixels& with, Vec2 at) { return Changed(with, blank, size, at); };
    auto save = [&](const Pixels& pixels, const char* screen) { Save(pixels, size, shot, screen); };

    // A game under way: B at Yalta beside the hidden G-Class, A current at Sudak with the
    // Gazelle found; A's row open.
    p.SetSecretA(Constants::Auto::GAZELLE);
    p.SetAuto(Constants::Auto::GAZELLE, 0);
    p.level = {4, 6};
    for (int i = 0; i < 5; ++i) p.achievements[i] = Constants::Achievements::VALUE[i];
    p.achievements[Constants::Achievements::INDEX_ENTHUSIAST] = 62000;
    m.SetAuto();
    m.SetMap();
    m.SetAchievements();
    m.canvas_map->SetActive(true);
    const Pixels map = draw();
    save(map, "map");
    for (const char* name : {"button_auto_a", "button_auto_b", "button_map_drive",
                             "button_map_close", "button_map_achievements"})
        EXPECT_TRUE(changed(map, s.PixelRect(name).center())) << name;
    // The route's next level is drawn orange between Sudak and Alushta.
    const Vec2 sudak = s.PixelRect("image_point_4").center();
    const Vec2 alushta = s.PixelRect("image_point_5").center();
    const Vec3 route = pixel(map, (sudak + alushta) * 0.5f);
    EXPECT_GT(route.r, 200);
    EXPECT_LT(route.b, 90);
    s.Tap("button_auto_a");
    save(draw(), "map-row");

    m.OnClickMapDrive();
    const Pixels time = draw();
    save(time, "time");
    for (const char* name : {"text_setting_time", "button_time_ok", "button_time_close"})
        EXPECT_TRUE(changed(time, s.PixelRect(name).center())) << name;
    m.OnClickTimeClose();

    m.OnClickMapAchievements();
    const Pixels list = draw();
    save(list, "achievements");
    // Earned rows are gold, open ones dark.
    const Vec3 earned = pixel(list, s.PixelRect("image_achievement_panel_0").center());
    const Vec3 open = pixel(list, s.PixelRect("image_achievement_panel_6").center());
    EXPECT_GT(earned.r + earned.g, open.r + open.g + 200);
    s.ui.ShutdownGraphics();
}

INSTANTIATE_TEST_SUITE_P(SizesLanguages, MapScreensDrawing, ::testing::ValuesIn(WIDE_SHOTS),
                         ShotTestName{"map"});

}  // namespace
}  // namespace tt
