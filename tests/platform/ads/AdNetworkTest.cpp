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
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

using namespace std::chrono_literals;
constexpr int REWARDED = AdType::REWARDED_VIDEO;
constexpr int INTERSTITIAL = AdType::INTERSTITIAL;
// 48 lower-case hex digits. The bad keys further down each break one property of it: one has
// capitals at the same length, the other is cut to 46 characters.
const std::string KEY = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Writes down every notification and the thread it came on.
struct Recorder : RewardedVideoListener {
    // Note() appends to heard and threads together, so entry i of one belongs to entry i of the
    // other until a test clears heard on its own.
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    void Note(std::string what) {
        heard.push_back(std::move(what));
        // The id is read inside the callback itself, so it names the thread the network really
        // called on, not the one that queued the notification.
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
        // The amount is cut to an int so that 1.0 reads "1" rather than "1.000000", the form
        // std::to_string gives a double.
        Note("finished " + std::to_string(int(amount)) + " " + name);
    }
    void onRewardedVideoExpired() override { Note("expired"); }
    void onRewardedVideoClicked() override { Note("clicked"); }
};

// Both waits are 5 ms, shorter than one 0.02 s frame, so a load falls due within the first
// ordinary frame. The overlay times are long enough to step through in half seconds: 3 s before an
// interstitial may be closed, 10 s of video.
AdNetworkOptions Quick(AdNetworkMode mode = AdNetworkMode::Online) {
    AdNetworkOptions o;
    o.mode = mode;
    o.loadDelay = 5ms;
    o.offlineTimeout = 5ms;
    o.timing = {.interstitialCloseDelay = 3.0f, .videoSeconds = 10.0f};
    return o;
}

struct Network {
    // With no devices and no event pump, key presses come from InjectKey and pointer presses from
    // Tap, so whatever the machine's user does cannot disturb a run.
    explicit Network(AdNetworkOptions options = Quick())
        : input(scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false})),
          ui(scene.AddService<UiSystem>(scene)),
          ads(scene.AddService<AdNetwork>(scene, options)) {
        // Must match the size Tap() passes to PixelRect, or the computed centre would miss the
        // button.
        ui.SetScreenSize(1280, 720);
        ads.SetRewardedVideoCallbacks(&heard);
        ads.SetPresentationHooks([this] { ++shown; }, [this] { ++hidden; });
    }
    // Frames of dt seconds of the game's clock until done() holds, for at most `frames` of
    // them; after each the worker has handed over what fell due, so nothing hangs on the
    // machine's speed.
    template <class F>
    bool RunUntil(F done, float dt = 0.02f, int frames = 1000) {
        // done() is asked before each frame, so a condition that already holds costs just the two
        // closing frames. With the defaults it gives up after 1000 frames, which is 20 s of game
        // time.
        for (int i = 0; !done(); ++i) {
            if (i == frames) return false;
            Frame(dt);
        }
        Frame(dt);  // the notifications posted meanwhile
        Frame(dt);
        return true;
    }
    void Frame(float dt) {
        scene.Frame(dt);
        ads.WaitForLoads();
    }
    void Start(std::string_view key = KEY) {
        ads.Initialize(key, INTERSTITIAL | REWARDED, true);
        // Videos load on request alone, so a test can count them exactly: one Cache, one load.
        // Interstitials keep their auto-cache and arrive without being asked for.
        ads.SetAutoCache(REWARDED, false);
        ads.Cache(REWARDED);
    }
    bool Loaded(int type) {
        return RunUntil([&] { return ads.IsLoaded(type); });
    }
    void Seconds(float s) {
        // Time passes in whole half-second frames and any remainder is dropped: 10.5 gives 21
        // frames, while 0.7 would give a single one. The closing frame of zero length delivers
        // notifications without moving the clock.
        for (int i = 0; i < int(s / 0.5f); ++i) Frame(0.5f);
        Frame(0.0f);
    }
    void Tap(const char* name) {
        // A missing object ends Tap() but not the test that called it, since a fatal assertion
        // returns from its own function only.
        GameObject* object = scene.Find(name);
        ASSERT_NE(object, nullptr) << name;
        const Vec2 c = object->GetComponent<RectTransform>()->PixelRect(1280, 720).center();
        // The press goes through the UI system at a screen position, not to the named object, so
        // whatever covers that point receives it. The interstitial test relies on this.
        ui.PointerDown(1, c.x, c.y);
        ui.PointerUp(1, c.x, c.y);
    }

    // Must stay declared before the three references: members are initialised in declaration
    // order, and each reference comes from a call on this scene.
    Scene scene;
    Input& input;
    UiSystem& ui;
    AdNetwork& ads;
    Recorder heard;
    int shown = 0, hidden = 0;
};

TEST(AdNetwork, LoadsOnItsThreadAndNotifiesOnTheMainThreadOnly) {
    AdNetworkOptions options = Quick();
    options.loadDelay = 1800ms;
    Network n(options);
    EXPECT_FALSE(n.ads.IsLoaded(REWARDED));
    n.Start();
    // The delay runs on the game's clock: 90 frames of 0.02 s, however long they take.
    for (int i = 0; i < 89; ++i) n.Frame(0.02f);
    // 89 frames make 1.78 s, one frame short of the 1.8 s delay.
    EXPECT_FALSE(n.ads.IsLoaded(REWARDED)) << "a load takes the network's time";
    for (int i = 0; i < 3; ++i) n.Frame(0.02f);  // due, drawn, delivered
    EXPECT_TRUE(n.ads.IsLoaded(REWARDED)) << "and no more";
    // Already true here; the call is made for its two extra frames, which let the notification
    // reach the recorder before it is checked.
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
        // Whether a line on stderr is expected. The first three rows fail because of the network's
        // mode, which is no fault of the key, so they must stay silent.
        bool reported;
    } cases[] = {
        {"offline", AdNetworkMode::Offline, KEY, false},
        {"no fill", AdNetworkMode::NoFill, KEY, false},
        {"offline, no key", AdNetworkMode::Offline, "", false},
        {"upper-case key", AdNetworkMode::Online,
         "0123456789ABCDEF0123456789abcdef0123456789abcdef", true},
        {"short key", AdNetworkMode::Online, KEY.substr(2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network n(Quick(c.mode));
        // Capturing starts before Start() because the key is handed over there, and ends once the
        // failure has been heard, so a report at either moment is counted.
        testing::internal::CaptureStderr();
        n.Start(c.key);
        n.Start(c.key);  // a consent change initialises again
        ASSERT_TRUE(n.RunUntil([&] { return !n.heard.heard.empty(); }));
        const std::string err = testing::internal::GetCapturedStderr();
        // Two Start() calls ask for the video twice, yet one failure is heard: a second request
        // made while the first is pending must not add another notification.
        EXPECT_EQ(n.heard.heard, std::vector<std::string>{"failed"});
        EXPECT_FALSE(n.ads.IsLoaded(REWARDED | INTERSTITIAL));
        EXPECT_FALSE(n.ads.Show(REWARDED));
        EXPECT_FALSE(n.ads.showing());
        // Newlines are counted to prove that a bad key gives one line in total, though it was
        // passed to Initialize twice.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.reported ? 1 : 0) << err;
        EXPECT_EQ(err.starts_with("ADS: "), c.reported) << err;
        if (c.reported) {
            EXPECT_NE(err.find("TENTOWNS_ADS_APPLICATION_KEY"), std::string::npos)
                << "names the variable that sets it: " << err;
        }
        // Searching for an empty string succeeds at position 0, so the check would fail for the
        // row without a key.
        if (!c.key.empty()) {
            EXPECT_EQ(err.find(c.key), std::string::npos) << "the key is secret";
        }
    }
}

// The adverts that ship with the game need no key; a valid key is used as given.
TEST(AdNetwork, TheHouseAdvertsFillWithoutAKey) {
    for (const std::string& key : {std::string(), KEY}) {
        SCOPED_TRACE(key.empty() ? "no key" : "a key");
        Network n;
        testing::internal::CaptureStderr();
        n.Start(key);
        ASSERT_TRUE(n.Loaded(REWARDED));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing to report";
        EXPECT_EQ(n.ads.keyed(), !key.empty());
        EXPECT_TRUE(n.ads.Show(REWARDED));
    }
}

TEST(AdNetwork, SlowLoadAndExpiredVideo) {
    AdNetworkOptions slow = Quick();
    // This fault outweighs the 5 ms loadDelay from Quick(): after 59 half-second frames (29.5 s)
    // nothing has come, and two more pass the 30 s mark.
    slow.faults.slowLoad = 30s;
    Network late(slow);
    late.Start();
    late.Seconds(29.5f);
    EXPECT_FALSE(late.ads.IsLoaded(REWARDED));
    EXPECT_TRUE(late.heard.heard.empty());
    late.Seconds(1.0f);
    EXPECT_TRUE(late.ads.IsLoaded(REWARDED)) << "it comes, late";

    AdNetworkOptions expiring = Quick();
    expiring.faults.videoExpiry = 10s;
    Network stale(expiring);
    stale.Start();
    ASSERT_TRUE(stale.Loaded(REWARDED));
    // Loaded() has already spent at least two frames of the video's life, so the checks keep clear
    // of the 10 s limit on both sides: a little over 9 s, then a little over 10.5 s.
    stale.Seconds(9.0f);
    EXPECT_TRUE(stale.ads.IsLoaded(REWARDED)) << "still fresh";
    stale.Seconds(1.5f);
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
    // Ten steps of 0.5 s are exact in binary, so half of the 10 s video remains without rounding
    // drift.
    EXPECT_FLOAT_EQ(n.ads.overlay().secondsLeft(), 5.0f);
    n.Tap("ads_close");
    EXPECT_FALSE(n.ads.showing());
    EXPECT_EQ(n.hidden, 1);
    // The presentation hooks run during Show and Close themselves, so the counters can be read at
    // once; listener notifications are posted and need a frame to arrive.
    n.Frame(0.02f);
    EXPECT_EQ(n.heard.heard, (std::vector<std::string>{"loaded", "shown", "closed early"}));

    n.ads.Cache(REWARDED);
    ASSERT_TRUE(n.Loaded(REWARDED));
    n.heard.heard.clear();
    ASSERT_TRUE(n.ads.Show(REWARDED));
    EXPECT_FALSE(n.scene.Find("ads_close_text")->activeInHierarchy()) << "the cross alone";
    EXPECT_TRUE(n.scene.Find("ads_countdown")->activeInHierarchy());
    // The label is changed while the advert is already up, and must still be the one shown when
    // the video ends.
    n.ads.SetCloseLabel("Close me");
    n.Seconds(10.5f);
    EXPECT_TRUE(n.ads.overlay().finished());
    EXPECT_TRUE(n.ads.showing()) << "the player closes it";
    // The video has run out but no reward has been announced: "finished" is sent when the player
    // closes the advert, just before "closed finished".
    EXPECT_TRUE(n.heard.heard == std::vector<std::string>{"shown"});
    // Over: no countdown, and the close button says in words that the video may go.
    EXPECT_FALSE(n.scene.Find("ads_countdown")->activeInHierarchy());
    ASSERT_TRUE(n.scene.Find("ads_close_text")->activeInHierarchy());
    EXPECT_EQ(n.scene.Find("ads_close_text")->GetComponent<Text>()->text(), "Close me");
    n.Tap("ads_close");
    n.Frame(0.02f);
    EXPECT_EQ(n.heard.heard,
              (std::vector<std::string>{"shown", "finished 1 help", "closed finished"}));
}

TEST(AdNetwork, AnInterstitialHoldsThePointerAndTheBackKeyUntilItMayBeClosed) {
    Network n;
    // A game button under the advert.
    GameObject& screen = n.scene.CreateObject("game_screen");
    // Stretched over the whole screen, as is the button inside it, so a tap at the button's centre
    // lands at (640, 360), in the middle of the advert.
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
    // Neither a direct Close() nor the back key may end the advert early. The key is released
    // again below so that the later press counts as a new one.
    n.ads.Close();
    n.input.InjectKey(KeyCode::Escape, true);
    n.Frame(0.5f);
    n.input.InjectKey(KeyCode::Escape, false);
    EXPECT_TRUE(n.ads.showing()) << "no way out for three seconds";

    // With the half-second frame above this makes 3.5 s, past the 3 s delay.
    n.Seconds(3.0f);
    EXPECT_TRUE(n.scene.Find("ads_close")->activeSelf());
    n.input.InjectKey(KeyCode::Escape, true);
    n.Frame(0.02f);
    EXPECT_FALSE(n.ads.showing());
    // Input stays held during the frame in which the key closed the advert, otherwise the game
    // underneath would act on the same press. It is let go one frame later, after the key is up.
    EXPECT_TRUE(n.ads.capturesInput()) << "the key that closed it acts on nothing else";
    n.input.InjectKey(KeyCode::Escape, false);
    n.Frame(0.02f);
    EXPECT_FALSE(n.ads.capturesInput());
    n.Tap("game_button");
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(n.shown, 1);
    EXPECT_EQ(n.hidden, 1);
    EXPECT_TRUE(n.heard.heard == std::vector<std::string>{"loaded"}) << "interstitials are silent";
    EXPECT_TRUE(n.Loaded(INTERSTITIAL)) << "auto-cache brings the next one";
}

// The scene goes while loads are in flight, some still waiting out their delay and some on the
// worker: it stops and joins (a hang fails the run by its timeout) and nothing is heard late.
TEST(AdNetwork, GoesWithLoadsInFlight) {
    // Declared outside the block so that it outlives the network and can still record a
    // notification sent during teardown.
    Recorder after;
    {
        Network n;
        n.Start();
        // Replaces the fixture's own recorder before a frame has run, so whatever the pending
        // loads send would land in the one checked at the end.
        n.ads.SetRewardedVideoCallbacks(&after);
        n.scene.Frame(0.02f);  // the video's load goes to the worker; the interstitial's too
        n.ads.Initialize(KEY, INTERSTITIAL | REWARDED, true);
    }
    EXPECT_TRUE(after.heard.empty());
}

}  // namespace
}  // namespace tt
