// The route map, the time screen and the achievements list as the content builds them: every
// widget inside the screen on a 16:9 screen, a 20:9 phone and 4:3, nothing of the chooser
// overlapping the map, and each screen drawn offscreen in both languages. With TT_SCREENSHOTS
// set to a folder the frames are written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/screens/MenuScreens.h"
#include "game/data/Constants.h"
#include "platform/render/Window.h"
#include "platform/ui/Image.h"

namespace tt {
namespace {

bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(MapScreens, TheirWidgetsFitTheScreen) {
    for (Size size : {Size{1280, 720}, Size{2400, 1080}, Size{640, 480}}) {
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

struct Shot {
    Size size;
    int language;
};

std::string Name(const Shot& s, const char* screen) {
    return std::string(screen) + "-" + std::to_string(s.size.width) + "x" +
           std::to_string(s.size.height) +
           (s.language == Constants::Language::RUS ? "-ru" : "-en") + ".png";
}

class MapScreensDrawing : public ::testing::TestWithParam<Shot> {};

TEST_P(MapScreensDrawing, ScreensDrawTheirParts) {
    const Shot shot = GetParam();
    WindowOptions options;
    options.width = shot.size.width;
    options.height = shot.size.height;
    std::string error;
    auto window = Window::Create(options, &error);
    ASSERT_NE(window, nullptr) << error;
    MenuScreens s(shot.size, window.get());
    ASSERT_TRUE(s.renderer.ok()) << s.renderer.error();
    ManagerMenu& m = s.menu;
    ManagerPrefs& p = s.prefs;
    p.language = shot.language;
    m.InitMenu();
    s.ui.InitGraphics();
    ASSERT_TRUE(s.ui.graphicsReady());
    const Size size = s.renderer.screenSize();

    auto draw = [&] {
        s.renderer.DrawFrame();
        return s.renderer.ReadPixels();
    };
    const std::vector<std::uint8_t> blank = draw();
    auto pixel = [&](const std::vector<std::uint8_t>& with, Vec2 at) {
        const std::size_t i = (std::size_t(at.y) * std::size_t(size.width) + std::size_t(at.x)) * 4;
        return Vec3(with[i], with[i + 1], with[i + 2]);
    };
    auto changed = [&](const std::vector<std::uint8_t>& with, Vec2 at) {
        const Vec3 d = glm::abs(pixel(with, at) - pixel(blank, at));
        return d.x + d.y + d.z > 24;
    };
    auto save = [&](const std::vector<std::uint8_t>& pixels, const char* screen) {
        if (const char* dir = std::getenv("TT_SCREENSHOTS")) {
            EXPECT_TRUE(WritePng(std::string(dir) + "/" + Name(shot, screen), size.width,
                                 size.height, pixels));
        }
    };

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
    const std::vector<std::uint8_t> map = draw();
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
    const std::vector<std::uint8_t> time = draw();
    save(time, "time");
    for (const char* name : {"text_setting_time", "button_time_ok", "button_time_close"})
        EXPECT_TRUE(changed(time, s.PixelRect(name).center())) << name;
    m.OnClickTimeClose();

    m.OnClickMapAchievements();
    const std::vector<std::uint8_t> list = draw();
    save(list, "achievements");
    // Earned rows are gold, open ones dark.
    const Vec3 earned = pixel(list, s.PixelRect("image_achievement_panel_0").center());
    const Vec3 open = pixel(list, s.PixelRect("image_achievement_panel_6").center());
    EXPECT_GT(earned.r + earned.g, open.r + open.g + 200);
    s.ui.ShutdownGraphics();
}

INSTANTIATE_TEST_SUITE_P(SizesLanguages, MapScreensDrawing,
                         ::testing::Values(Shot{{1280, 720}, Constants::Language::ENG},
                                           Shot{{1280, 720}, Constants::Language::RUS},
                                           Shot{{2400, 1080}, Constants::Language::ENG},
                                           Shot{{2400, 1080}, Constants::Language::RUS}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             std::string n = Name(info.param, "map");
                             n = n.substr(0, n.size() - 4);
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace tt
