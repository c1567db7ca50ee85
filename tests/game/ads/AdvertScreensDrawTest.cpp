// The main menu, the rating request over the map and a shown advert, drawn offscreen on a 16:9
// screen and a 20:9 phone in both languages: the advert covers every screen beneath it and its
// countdown bar grows. With TT_SCREENSHOTS set to a folder the frames are written there.
#include <gtest/gtest.h>

#include "content/screens/MenuScreens.h"
#include "content/screens/ScreenShots.h"
#include "game/ads/ManagerAds.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ui/RectTransform.h"

namespace tt {
namespace {

using namespace std::chrono_literals;  // the network's load delay

// Each Shot supplies the screen size and language for one run. The run takes a single scene
// through the main menu, the feedback screen over the map, a rewarded video and an interstitial,
// reading the pixels back at each stage and comparing frames at chosen points. The first menu
// frame is the reference for the later checks, so the main canvas has to be active again before an
// advert is shown.
class AdvertScreensDrawing : public ::testing::TestWithParam<Shot> {};

TEST_P(AdvertScreensDrawing, MenuFeedbackAndAdvertsDraw) {
    const Shot shot = GetParam();
    auto window = OpenWindow(shot.size);
    ASSERT_NE(window, nullptr);
    MenuScreens s(shot.size, window.get());
    ASSERT_TRUE(s.renderer.ok()) << s.renderer.error();
    s.ui.InitGraphics();
    AdNetworkOptions options;
    options.loadDelay = 1ms;
    auto& ads = s.scene.AddService<AdNetwork>(s.scene, options);
    s.prefs.language = shot.language;
    s.menu.InitMenu();
    s.menu.canvas_main->SetActive(true);
    const Pixels menu = DrawAndRead(s.renderer);
    Save(menu, shot.size, shot, "main");

    s.menu.canvas_main->SetActive(false);
    s.menu.canvas_map->SetActive(true);
    s.menu.canvas_feedback->SetActive(true);
    Save(DrawAndRead(s.renderer), shot.size, shot, "feedback");
    s.menu.canvas_map->SetActive(false);
    s.menu.canvas_feedback->SetActive(false);
    s.menu.canvas_main->SetActive(true);

    ads.Initialize("0123456789abcdef0123456789abcdef0123456789abcdef", 131, true);
    for (int i = 0; i < 3; ++i) {  // the delay on the game's clock, the drawing on the worker
        s.scene.Frame(0.02f);
        ads.WaitForLoads();
    }
    ASSERT_TRUE(ads.IsLoaded(3) && ads.IsLoaded(128));

    ads.SetCloseLabel(std::string(ManagerAds::TEXT_ADS_CLOSE[shot.language]));
    ASSERT_TRUE(ads.Show(AdType::REWARDED_VIDEO));
    s.scene.Frame(1.0f);
    const Pixels early = DrawAndRead(s.renderer);
    for (int i = 0; i < 8; ++i) s.scene.Frame(0.5f);
    const Pixels later = DrawAndRead(s.renderer);
    Save(later, shot.size, shot, "advert-video");
    const Vec2 start = s.PixelRect("button_main_start").center();
    EXPECT_TRUE(Changed(later, menu, shot.size, start)) << "the advert covers the main menu";
    const UiRect bar = s.PixelRect("ads_progress");
    EXPECT_TRUE(Changed(later, early, shot.size, {bar.x + bar.width * 0.75f, bar.center().y}))
        << "the countdown bar has grown";
    // Run to its end: the countdown gives way to a close button that says so in words.
    for (int i = 0; i < 24; ++i) s.scene.Frame(0.5f);
    ASSERT_TRUE(ads.overlay().finished());
    const Pixels over = DrawAndRead(s.renderer);
    Save(over, shot.size, shot, "advert-video-over");
    const UiRect words = s.PixelRect("ads_close_text");
    EXPECT_GT(words.width, 4 * s.PixelRect("ads_close_cross").width) << "room for the words";
    EXPECT_TRUE(Changed(over, later, shot.size, {words.x + words.width * 0.3f, words.center().y}))
        << "the words are drawn";
    ads.Close();

    ASSERT_TRUE(ads.Show(AdType::INTERSTITIAL));
    for (int i = 0; i < 8; ++i) s.scene.Frame(0.5f);
    const Pixels interstitial = DrawAndRead(s.renderer);
    Save(interstitial, shot.size, shot, "advert-interstitial");
    const Vec2 close = s.PixelRect("ads_close").center();
    EXPECT_TRUE(Changed(interstitial, menu, shot.size, close)) << "its close button";
    ads.Close();
    EXPECT_FALSE(Changed(DrawAndRead(s.renderer), menu, shot.size, start)) << "gone again";
}

INSTANTIATE_TEST_SUITE_P(SizesLanguages, AdvertScreensDrawing, ::testing::ValuesIn(WIDE_SHOTS),
                         ShotTestName{"adverts"});

}  // namespace
}  // namespace tt
