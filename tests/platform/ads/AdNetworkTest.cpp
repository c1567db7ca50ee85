// The house-advert network: loads on its worker thread end as notifications on the main
// thread, the faults a real network has end in no advert, and a shown advert holds the screen
// and its input until the player closes it, rewarding only a video watched to its end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

using namespace std::chrono_literals;
// Plain ints because the types are combined as bit flags: Initialize takes INTERSTITIAL |
// REWARDED, and IsLoaded accepts such a mask too.
constexpr int REWARDED = AdType::REWARDED_VIDEO;
constexpr int INTERSTITIAL = AdType::INTERSTITIAL;
// Forty-eight lower-case hex digits, a form the network accepts; changing the case or cutting two
// digits makes it refuse to load.
const std::string KEY = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Writes down every notification and the thread it came on.
struct Recorder : RewardedVideoListener {
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    // Keeps heard and threads growing together, one entry each per notification. It takes no lock
    // and so relies on the network to notify on the main thread only.
    void Note(std::string what) {
        heard.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    void onRewardedVideoLoaded(bool isPrecache) override {
        Note(isPrecache ? "loaded precache" : "loaded");
    }
    void onRewardedVideoFailedToLoad() override { Note("failed"); }
    void onRewardedVideoShowFailed() override { Note("show failed"); }
    void onRewardedVideoShown() override { Note("shown"); }
    void onRewardedVideoClosed(bool finished) override {
        Note(finished ? "closed finished" : "closed early");
    }
    void onRewardedVideoFinished(double amount, std::string name) override {
        // The cast drops any fraction, so an amount of 1 reads "finished 1 help".
        Note("finished " + std::to_string(int(amount)) + " " + name);
    }
    void onRewardedVideoExpired() override { Note("expired"); }
    void onRewardedVideoClicked() override { Note("clicked"); }
};

AdNetworkOptions Quick(AdNetworkMode mode = AdNetworkMode::Online) {
    AdNetworkOptions o;
    o.mode = mode;
    // The two delays pass in real time, while the timing below counts scene seconds advanced by
    // Frame(dt); the tests depend on the two clocks being separate.
    o.loadDelay = 5ms;
    o.offlineTimeout = 5ms;
    o.timing = {.interstitialCloseDelay = 3.0f, .videoSeconds = 10.0f};
    return o;
}

struct Network {
    explicit Network(AdNetworkOptions options = Quick())
        : input(scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false})),
          ui(scene.AddService<UiSystem>(scene)),
          ads(scene.AddService<AdNetwork>(scene, options)) {
        ui.SetScreenSize(1280, 720);
        ads.SetRewardedVideoCallbacks(&heard);
        ads.SetPresentationHooks([this] { ++shown; }, [this] { ++hidden; });
    }
    // Frames of dt seconds until done() holds, for at most two seconds of real time.
    template <class F>
    bool RunUntil(F done, float dt = 0.02f) {
        // Loading takes real time, so the limit is measured on the steady clock and the short
        // sleep lets the worker get on; a timeout returns false without the two closing frames.
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            scene.Frame(dt);
            std::this_thread::sleep_for(1ms);
        }
        scene.Frame(dt);  // the notifications posted meanwhile
        scene.Frame(dt);
        return true;
    }
    void Start(std::string_view key = KEY) {
        // Auto-cache for videos goes off before the one Cache call, so a single video is asked
        // for; interstitials keep auto-cache and load without a call.
        ads.Initialize(key, INTERSTITIAL | REWARDED, true);
        ads.SetAutoCache(REWARDED, false);
        ads.Cache(REWARDED);
    }
    bool Loaded(int type) {
        return RunUntil([&] { return ads.IsLoaded(type); });
    }
    void Seconds(float s) {
        // Half-second steps with the remainder dropped: 10.5 gives 21 frames, 0.3 gives none. The
        // last frame has dt 0 and delivers posted notifications without moving the clock.
        for (int i = 0; i < int(s / 0.5f); ++i) scene.Frame(0.5f);
        scene.Frame(0.0f);
    }
    void Tap(const char* name) {
        GameObject* object = scene.Find(name);
        ASSERT_NE(object, nullptr) << name;
        // The tap goes to a point on the screen, not to the object, so whatever lies on top there
        // receives it; the size must match SetScreenSize.
        const Vec2 c = object->GetComponent<RectTransform>()->PixelRect(1280, 720).center();
        ui.PointerDown(1, c.x, c.y);
        ui.PointerUp(1, c.x, c.y);
    }

    // Must stay ahead of the references below: members are built in declaration order, and each
    // reference is bound to a service added to this scene.
    Scene scene;
    Input& input;
    UiSystem& ui;
    AdNetwork& ads;
    Recorder heard;
    int shown = 0, hidden = 0;
};

TEST(AdNetwork, LoadsOnItsThreadAndNotifiesOnTheMainThreadOnly) {
    Network n;
    EXPECT_FALSE(n.ads.IsLoaded(REWARDED));
    n.Start();
    EXPECT_FALSE(n.ads.IsLoaded(REWARDED)) << "a load takes the network's time";
    ASSERT_TRUE(n.Loaded(REWARDED));
    ASSERT_TRUE(n.Loaded(INTERSTITIAL)) << "auto-cache is on for interstitials";
    EXPECT_EQ(n.heard.heard, std::vector<std::string>{"loaded"}) << "one video asked, one loaded";
    for (auto id : n.heard.threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(n.ads.hasConsent());
    n.ads.Initialize(KEY, INTERSTITIAL | REWARDED, false);
    EXPECT_FALSE(n.ads.hasConsent());
    EXPECT_TRUE(n.ads.IsLoaded(REWARDED)) << "a new consent keeps what is loaded";
}

TEST(AdNetwork, FaultsEndInNoAdvertAndABadKeyIsReportedOnceWithoutItself) {
    struct Case {
        const char* name;
        AdNetworkMode mode;
        std::string key;
        bool reported;
    } cases[] = {
        {"offline", AdNetworkMode::Offline, KEY, false},
        {"no fill", AdNetworkMode::NoFill, KEY, false},
        {"no key", AdNetworkMode::Online, "", true},
        {"upper-case key", AdNetworkMode::Online,
         "0123456789ABCDEF0123456789abcdef0123456789abcdef", true},
        {"short key", AdNetworkMode::Online, KEY.substr(2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network n(Quick(c.mode));
        // Capturing begins before the first Start, so a report made during Initialize is caught,
        // and it covers the second Start, which must add no line.
        testing::internal::CaptureStderr();
        n.Start(c.key);
        n.Start(c.key);  // a consent change initialises again
        // RunUntil's two extra frames would also bring a second "failed" if the repeated Start
        // caused one, which the exact comparison below would catch.
        ASSERT_TRUE(n.RunUntil([&] { return !n.heard.heard.empty(); }));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(n.heard.heard, std::vector<std::string>{"failed"});
        EXPECT_FALSE(n.ads.IsLoaded(REWARDED | INTERSTITIAL));
        EXPECT_FALSE(n.ads.Show(REWARDED));
        EXPECT_FALSE(n.ads.showing());
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.reported ? 1 : 0) << err;
        EXPECT_EQ(err.starts_with("ADS: "), c.reported) << err;
        // An empty needle is found at position 0 of any text, so the search makes sense only for a
        // key that has characters.
        if (!c.key.empty()) {
            EXPECT_EQ(err.find(c.key), std::string::npos) << "the key is secret";
        }
    }
}

TEST(AdNetwork, SlowLoadAndExpiredVideo) {
    AdNetworkOptions slow = Quick();
    slow.faults.slowLoad = 300ms;
    Network late(slow);
    late.Start();
    // Four frames of 0.5 and one of 0, run without sleeping, so the 300 ms of real delay are not
    // over yet.
    late.Seconds(2.0f);  // two seconds of game frames pass in far less real time
    EXPECT_FALSE(late.ads.IsLoaded(REWARDED));
    EXPECT_TRUE(late.heard.heard.empty());
    ASSERT_TRUE(late.Loaded(REWARDED)) << "it comes, late";

    AdNetworkOptions expiring = Quick();
    expiring.faults.videoExpiry = 20ms;
    Network stale(expiring);
    stale.Start();
    // Waiting on IsLoaded could miss the 20 ms in which the video is there, so the wait counts
    // notifications.
    ASSERT_TRUE(stale.RunUntil([&] { return stale.heard.heard.size() >= 2; }));
    EXPECT_EQ(stale.heard.heard, (std::vector<std::string>{"loaded", "expired"}));
    EXPECT_FALSE(stale.ads.IsLoaded(REWARDED)) << "and no other is asked for";
    EXPECT_FALSE(stale.ads.Show(REWARDED));
}

TEST(AdNetwork, AVideoClosedEarlyGivesNoRewardAndOneWatchedToItsEndDoes) {
    Network n;
    n.Start();
    ASSERT_TRUE(n.Loaded(REWARDED));
    ASSERT_TRUE(n.ads.Show(REWARDED));
    EXPECT_TRUE(n.ads.showing());
    EXPECT_EQ(n.shown, 1);
    EXPECT_FALSE(n.ads.IsLoaded(REWARDED)) << "auto-cache is off: no replacement";
    n.Seconds(5.0f);
    // Ten frames of 0.5 taken from videoSeconds 10 leave 5.
    EXPECT_FLOAT_EQ(n.ads.overlay().secondsLeft(), 5.0f);
    n.Tap("ads_close");
    EXPECT_FALSE(n.ads.showing());
    EXPECT_EQ(n.hidden, 1);
    // The tap has closed the advert and called the hidden hook at once; the closing notification
    // is read after a frame, since notifications are posted and delivered by frames.
    n.scene.Frame(0.02f);
    EXPECT_EQ(n.heard.heard, (std::vector<std::string>{"loaded", "shown", "closed early"}));

    n.ads.Cache(REWARDED);
    ASSERT_TRUE(n.Loaded(REWARDED));
    n.heard.heard.clear();
    ASSERT_TRUE(n.ads.Show(REWARDED));
    // Half a second past the video's 10: the reward is earned by now but told only when the advert
    // closes, ahead of the closing notification.
    n.Seconds(10.5f);
    EXPECT_TRUE(n.ads.overlay().finished());
    EXPECT_TRUE(n.ads.showing()) << "the player closes it";
    EXPECT_TRUE(n.heard.heard == std::vector<std::string>{"shown"});
    n.Tap("ads_close");
    n.scene.Frame(0.02f);
    EXPECT_EQ(n.heard.heard,
              (std::vector<std::string>{"shown", "finished 1 help", "closed finished"}));
}

TEST(AdNetwork, AnInterstitialHoldsThePointerAndTheBackKeyUntilItMayBeClosed) {
    Network n;
    // A game button under the advert.
    GameObject& screen = n.scene.CreateObject("game_screen");
    screen.AddComponent<RectTransform>().Stretch();
    screen.AddComponent<Canvas>();
    GameObject& under = n.scene.CreateObject("game_button", &screen.transform());
    under.AddComponent<RectTransform>().Stretch();
    under.AddComponent<Image>();
    int pressed = 0;
    under.AddComponent<Button>().onClick.AddListener([&] { ++pressed; });

    n.Start();
    ASSERT_TRUE(n.Loaded(INTERSTITIAL));
    ASSERT_TRUE(n.ads.Show(INTERSTITIAL));
    EXPECT_TRUE(n.ads.capturesInput());
    n.Tap("game_button");
    EXPECT_EQ(pressed, 0) << "the advert covers the screen";
    EXPECT_FALSE(n.scene.Find("ads_close")->activeSelf());
    // Neither Close nor Escape works before the three seconds of interstitialCloseDelay; the 0.5
    // frame already counts towards them, so the 3.0 that follow reach 3.5.
    n.ads.Close();
    n.input.InjectKey(KeyCode::Escape, true);
    n.scene.Frame(0.5f);
    n.input.InjectKey(KeyCode::Escape, false);
    EXPECT_TRUE(n.ads.showing()) << "no way out for three seconds";

    n.Seconds(3.0f);
    EXPECT_TRUE(n.scene.Find("ads_close")->activeSelf());
    n.input.InjectKey(KeyCode::Escape, true);
    n.scene.Frame(0.02f);
    EXPECT_FALSE(n.ads.showing());
    // Escape is still held here, so input stays captured after the advert is gone; the frame after
    // its release frees it for the game.
    EXPECT_TRUE(n.ads.capturesInput()) << "the key that closed it acts on nothing else";
    n.input.InjectKey(KeyCode::Escape, false);
    n.scene.Frame(0.02f);
    EXPECT_FALSE(n.ads.capturesInput());
    n.Tap("game_button");
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(n.shown, 1);
    EXPECT_EQ(n.hidden, 1);
    EXPECT_TRUE(n.heard.heard == std::vector<std::string>{"loaded"}) << "interstitials are silent";
    EXPECT_TRUE(n.Loaded(INTERSTITIAL)) << "auto-cache brings the next one";
}

// The scene goes while loads are still waiting on the worker: it stops and joins at once.
TEST(AdNetwork, GoesWithLoadsInFlight) {
    AdNetworkOptions slow = Quick();
    slow.faults.slowLoad = 10s;
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner scope puts Network's destructor inside the measured time; waiting out the 10
        // second load would break the 2 second limit.
        Network n(slow);
        n.Start();
        n.scene.Frame(0.02f);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
}  // namespace tt
