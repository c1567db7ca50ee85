// The rewarded help through the real scene: the car on its roof asks for help, a video watched
// to its end clears the traffic, stands the car on the road and lays new traffic; No, a video
// closed early and every fault of the network leave a game that goes on.
#include <cmath>

#include "game/ads/AdsFixture.h"
#include "game/ads/ManagerAds.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarSound.h"

namespace tt::testing {
namespace {

using M = Constants::Menu;
constexpr int REWARDED = AdType::REWARDED_VIDEO;

float Roll(Transform& t) {
    const float z = t.eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

class RewardedHelpTest : public AdsFixture {
  protected:
    // The level started as from the map: the main menu was left before.
    void Drive(int index) {
        menu().canvas_main->SetActive(false);
        StartLevel(index);
    }
    std::vector<Ref<UnitTraffic>> TrafficRefs() {
        std::vector<Ref<UnitTraffic>> cars;
        for (UnitTraffic* unit : Traffic()) cars.push_back(unit);
        return cars;
    }
};

TEST_F(RewardedHelpTest, ACarOnItsRoofWatchesTheVideoToItsEndAndDrivesOnWithFreshTraffic) {
    Drive(1);
    ASSERT_TRUE(VideoLoaded()) << "the level set-up asked for one";
    const auto before = TrafficRefs();
    ASSERT_FALSE(before.empty());
    Overturn();
    ASSERT_EQ(menu().state(), M::HELP) << "the car asked for help itself";
    Frame();
    EXPECT_EQ(timeScale(), 0.0f);

    Tap("button_help_yes");
    EXPECT_TRUE(network().showing());
    Watch(10.5f);
    EXPECT_EQ(menu().state(), M::HELP) << "nothing before the player closes the video";
    Tap("ads_close");
    Frame();  // the finished notification arrives through the main-thread queue
    Frame();
    EXPECT_EQ(menu().state(), M::GAME);
    EXPECT_TRUE(menu().canvas_game->activeSelf());
    EXPECT_FALSE(menu().canvas_help->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_NEAR(Roll(car()), 0.0f, 1e-3f) << "upright";
    for (const auto& old : before) EXPECT_FALSE(old) << "the old traffic is gone";
    EXPECT_FALSE(Traffic().empty()) << "new traffic is laid";

    // The help bought, no other video is asked for until the next level set-up.
    Wait(std::chrono::milliseconds(60));
    EXPECT_FALSE(network().IsLoaded(REWARDED));
    menu().OnClickGameHelp();
    Tap("button_help_yes");
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(menu().state(), M::HELP);
    menu().OnClickHelpNo();
    menu().OnClickGameMenu();
    menu().OnClickMenuRestart();
    menu().OnClickRestartYes();
    EXPECT_TRUE(VideoLoaded());
}

TEST_F(RewardedHelpTest, TheHelpButtonOpensItAndNoOrTheBackKeyLeaveTheCarAsItLies) {
    Drive(0);
    ASSERT_TRUE(VideoLoaded());
    Tap("button_game_help");
    ASSERT_EQ(menu().state(), M::HELP);
    Back();
    EXPECT_EQ(menu().state(), M::GAME);

    Overturn();
    ASSERT_EQ(menu().state(), M::HELP);
    const Vec3 lies = car().position();
    const auto traffic = TrafficRefs();
    Tap("button_help_no");
    EXPECT_EQ(menu().state(), M::GAME);
    Frame();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(car().position(), lies);
    EXPECT_NEAR(std::fabs(Roll(car())), 180.0f, 1e-3f);
    for (const auto& unit : traffic) EXPECT_TRUE(unit);
    EXPECT_TRUE(network().IsLoaded(REWARDED)) << "the video is kept for later";

    // Still on its roof: no second offer until it has been upright once.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(menu().state(), M::GAME);
    car().SetEulerAngles(Vec3(0.0f));
    Frame();
    Overturn();
    EXPECT_EQ(menu().state(), M::HELP);
}

TEST_F(RewardedHelpTest, AVideoClosedEarlyGivesNoRewardAndTheHelpScreenStaysOpen) {
    Drive(0);
    ASSERT_TRUE(VideoLoaded());
    Overturn();
    ASSERT_EQ(menu().state(), M::HELP);
    const auto traffic = TrafficRefs();
    menu().OnClickHelpYes();
    ASSERT_TRUE(network().showing());
    Watch(4.0f);
    Tap("ads_close");
    Frame();
    Frame();
    EXPECT_EQ(menu().state(), M::HELP);
    EXPECT_TRUE(menu().canvas_help->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f) << "the help screen's pause holds";
    EXPECT_NEAR(std::fabs(Roll(car())), 180.0f, 1e-3f);
    for (const auto& unit : traffic) EXPECT_TRUE(unit);
    menu().OnClickHelpNo();
    EXPECT_EQ(menu().state(), M::GAME);
}

// A video offered at a screen change is the help's own video: watched to its end there, it
// changes nothing in the level, and the help then has none.
TEST_F(RewardedHelpTest, AnAdvertAtAScreenChangeFreezesTheGameAndItsVideoBuysNoHelp) {
    Drive(0);
    ASSERT_TRUE(RunUntil(
        [&] { return network().IsLoaded(REWARDED) && network().IsLoaded(AdType::INTERSTITIAL); }));
    Frame();
    ASSERT_EQ(timeScale(), 1.0f);
    CarSound& sound = *level().unit_auto->GetComponentInChildren<CarSound>(true);
    const float engine = sound.volume(CarSound::Id(0));
    ASSERT_GT(engine, 0.0f);
    // Draws that offer an advert and pick the video.
    for (;;) {
        Random probe = scene.random;
        probe.Value();
        if (ManagerAds::AdvertType(probe.Value()) == REWARDED) break;
        scene.random.Value();
    }
    refs.manager_ads->Show(Constants::Ads::PROBABILITY_B);
    ASSERT_TRUE(network().showing());
    EXPECT_EQ(timeScale(), 0.0f) << "at once, not at the next physics step";
    EXPECT_EQ(sound.volume(CarSound::Id(0)), 0.0f);
    EXPECT_TRUE(audio().allPaused()) << "the music and every sound";
    const Vec3 at = car().position();
    const auto traffic = TrafficRefs();
    Watch(10.5f);
    EXPECT_EQ(menu().state(), M::GAME) << "the back key is the advert's while it shows";
    input().InjectKey(KeyCode::Escape, true);
    Frame();
    input().InjectKey(KeyCode::Escape, false);
    EXPECT_FALSE(network().showing());
    Frame();
    Frame();
    EXPECT_EQ(menu().state(), M::GAME) << "the key closed the advert only";
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(sound.volume(CarSound::Id(0)), engine);
    EXPECT_FALSE(audio().allPaused());
    EXPECT_EQ(car().position(), at);
    for (const auto& unit : traffic) EXPECT_TRUE(unit) << "no help outside the help screen";
    EXPECT_FALSE(network().IsLoaded(REWARDED));
    menu().OnClickGameHelp();
    menu().OnClickHelpYes();
    EXPECT_FALSE(network().showing()) << "no replacement before the next level set-up";
}

// Show's two draws at their edges, through the scene's own generator.
TEST_F(RewardedHelpTest, ShowDrawsTheChanceThenTheTypeAndTriesNoOther) {
    const struct {
        float value, draw;
        bool offers;
    } chances[] = {{0.8f, 0.8f, false}, {0.8f, 0.79f, true}, {0.8f, 1.0f, false},
                   {0.8f, 0.0f, true},  {0.0f, 0.0f, false}, {1.0f, 1.0f, false}};
    for (const auto& c : chances)
        EXPECT_EQ(ManagerAds::OffersAdvert(c.value, c.draw), c.offers) << c.value << " " << c.draw;
    EXPECT_EQ(ManagerAds::AdvertType(0.7f), REWARDED);
    EXPECT_EQ(ManagerAds::AdvertType(0.69f), AdType::INTERSTITIAL);
    EXPECT_EQ(ManagerAds::AdvertType(0.0f), AdType::INTERSTITIAL);
    EXPECT_EQ(ManagerAds::AdvertType(1.0f), REWARDED);

    ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(AdType::INTERSTITIAL); }));
    ASSERT_TRUE(VideoLoaded());
    // A chance equal to the coming draw: nothing, and the type is never drawn.
    Random probe = scene.random;
    const float draw = probe.Value();
    refs.manager_ads->Show(draw);
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(scene.random.Value(), probe.Value()) << "one draw only";

    // Just above it: the type draw decides.
    probe = scene.random;
    const float next = probe.Value();
    const int type = ManagerAds::AdvertType(probe.Value());
    refs.manager_ads->Show(std::nextafter(next, 2.0f));
    ASSERT_TRUE(network().showing());
    EXPECT_EQ(network().overlay().rewarded(), type == REWARDED);
    Watch(10.5f);
    network().Close();
    Wait(std::chrono::milliseconds(30));

    // The chosen type not loaded: the other is not tried.
    const int missing = type == REWARDED ? REWARDED : AdType::INTERSTITIAL;
    if (missing == AdType::INTERSTITIAL) network().SetAutoCache(AdType::INTERSTITIAL, false);
    Wait(std::chrono::milliseconds(30));
    ASSERT_FALSE(network().IsLoaded(missing));
    for (;;) {
        Random p = scene.random;
        p.Value();
        if (ManagerAds::AdvertType(p.Value()) == missing) break;
        scene.random.Value();
    }
    refs.manager_ads->Show(1.0f);
    EXPECT_FALSE(network().showing());
}

// Nothing configured, as on a fresh machine: the house video buys the help all the same, and
// the car is set down where the rules put it: upright beside the right edge of the road, at
// the route position it had reached (10 m ahead of where it lay).
class UnconfiguredHelpTest : public RewardedHelpTest {
  protected:
    void SetUp() override {
        config_.clear();
        RewardedHelpTest::SetUp();
    }
};

TEST_F(UnconfiguredHelpTest, TheHouseVideoRescuesTheCarWithoutAKey) {
    menu().canvas_main->SetActive(false);
    StartLevel(1, 0, Constants::Auto::LADA_4X4);  // four lanes; a car that starts at 0.8 m
    ASSERT_TRUE(VideoLoaded()) << "the house network fills without a key";
    EXPECT_FALSE(network().keyed());
    DriveTo(120.0f);
    car().SetPosition(car().position() + Vec3(-3.0f, 0.0f, 0.0f));  // lying across the road
    Overturn();
    ASSERT_EQ(menu().state(), M::HELP);
    const float route = level().position();
    ASSERT_NEAR(route, 120.0f, 1.0f);
    Tap("button_help_yes");
    ASSERT_TRUE(network().showing());
    Watch(10.5f);
    Tap("ads_close");
    Frame();  // the finished notification: the help runs at the start of this frame
    EXPECT_EQ(menu().state(), M::GAME);
    const float lanes = float(Constants::Level::LANES[1]);
    EXPECT_FLOAT_EQ(car().position().x,
                    Constants::Level::WIDTH_SIDE + Constants::Level::WIDTH_LANE * lanes * 0.5f);
    EXPECT_NEAR(car().position().y, 0.8f, 0.05f) << "the start height of car kinds 1 to 5";
    EXPECT_NEAR(car().position().z, route, 0.05f);
    EXPECT_NEAR(Roll(car()), 0.0f, 1e-3f);
}

// The faults of a real network each end on the help screen with its explanation, and No
// drives on.
class NetworkFaultTest : public RewardedHelpTest,
                         public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        const std::string fault = GetParam();
        if (fault == "offline") options_.mode = AdNetworkMode::Offline;
        if (fault == "nofill") options_.mode = AdNetworkMode::NoFill;
        if (fault == "slow") options_.faults.slowLoad = std::chrono::seconds(30);
        if (fault == "expired") options_.faults.videoExpiry = std::chrono::milliseconds(10);
        ::testing::internal::CaptureStderr();
        RewardedHelpTest::SetUp();
        ::testing::internal::GetCapturedStderr();
    }
};

TEST_P(NetworkFaultTest, EndsInAUsableGame) {
    Drive(0);
    Wait(std::chrono::milliseconds(80));
    EXPECT_FALSE(network().IsLoaded(REWARDED));
    Overturn();
    ASSERT_EQ(menu().state(), M::HELP);
    EXPECT_TRUE(menu().text_report_help_b->gameObject().activeInHierarchy());
    EXPECT_NE(menu().text_report_help_b->text().find("internet"), std::string::npos);
    Tap("button_help_yes");
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(menu().state(), M::HELP);
    Tap("button_help_no");
    Frame();
    EXPECT_EQ(menu().state(), M::GAME);
    EXPECT_EQ(timeScale(), 1.0f);
    // The screen changes that offer adverts: only a network that fills can show one (a
    // video that has not expired yet, too); the player closes it and goes on.
    const bool fills = std::string(GetParam()) == "expired";
    auto pass = [&](int state) {
        if (network().showing()) {
            EXPECT_TRUE(fills);
            Watch(10.5f);
            Tap("ads_close");
        }
        Frame();
        EXPECT_FALSE(network().showing());
        EXPECT_EQ(menu().state(), state);
        EXPECT_EQ(timeScale(), 1.0f);
    };
    menu().OnClickGameMenu();
    Frame();
    menu().OnClickMenuQuit();
    for (int i = 0; i < 20; ++i) {
        menu().OnClickQuitYes();
        pass(M::MAP);
        menu().OnClickMapDrive();
        pass(M::TIME);
        menu().OnClickTimeOk();
        pass(M::GAME);
        menu().OnClickGameMenu();
        Frame();
        menu().OnClickMenuQuit();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, NetworkFaultTest,
                         ::testing::Values("offline", "nofill", "slow", "expired"),
                         [](const auto& test) {
                             std::string name = test.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace tt::testing
