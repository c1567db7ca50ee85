// AdNetwork: the advertising SDK the game talks to, with the local house-advert network that
// ships with the game behind it.
//
// Index
//   [SECTION] Ad types and the rewarded-video listener
//   [SECTION] Options and faults
//   [SECTION] The SDK's operations
//   [SECTION] The shown advert
//
// A load waits out the network's delay on the game's own unscaled clock (the frames' real
// time in a window, their fixed time headless), so it takes as many frames on a busy machine
// as on an idle one; its advert is then drawn on a worker thread (AdLoader). Every
// notification reaches the listener on the main thread, through the scene's main-thread
// queue, at the start of a later frame, never from inside a call. Auto-cache is on for every
// type until turned off: such a type is loaded at initialisation and again after each show.
//
// The house adverts need no application key: with none the network fills as it is. A key
// from the caller (the game reads it from configuration) is used when it is 48 lower-case hex
// digits; any other key is reported once with an `ADS:` line, never printed, and the network
// then never fills.
//
// A shown advert is an AdOverlay over the whole screen. A rewarded video watched to its end
// reports onRewardedVideoFinished when the player closes it, just before
// onRewardedVideoClosed(true); closed before its end it reports onRewardedVideoClosed(false)
// alone. While an advert shows, pointers reach only it, the back key closes it once it may be
// closed, and capturesInput() tells the game to leave its own input alone. The presentation
// hooks run when an advert appears and when it goes: the game pauses itself there.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdLoader.h"

#include "platform/ads/AdOverlay.h"
#include "platform/engine/Service.h"
#include "platform/ui/Picture.h"

namespace tt {

class Scene;

// [SECTION] Ad types and the rewarded-video listener

// Ad type numbers fixed by the SDK; masks combine them.
struct AdType {
    static constexpr int INTERSTITIAL = 3;
    static constexpr int REWARDED_VIDEO = 128;
};

// The eight rewarded-video notifications, in the SDK's terms.
class RewardedVideoListener {
  public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded(bool isPrecache) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShowFailed() = 0;
    virtual void onRewardedVideoShown() = 0;
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoFinished(double amount, std::string name) = 0;
    virtual void onRewardedVideoExpired() = 0;
    virtual void onRewardedVideoClicked() = 0;
};

// [SECTION] Options and faults

enum class AdNetworkMode {
    Online,   // fills every load after its delay
    Offline,  // no connection: every load fails after a short timeout
    NoFill,   // answers, but has no advert: every load fails after its delay
};

// The faults a real network has, for tests and trials.
struct AdFaults {
    std::chrono::milliseconds slowLoad{0};  // added to every load's delay
    // A loaded rewarded video expires this long after it loaded (0: never).
    std::chrono::milliseconds videoExpiry{0};
};

struct AdNetworkOptions {
    AdNetworkMode mode = AdNetworkMode::Online;
    std::chrono::milliseconds loadDelay{1800};      // online and no fill: until the answer
    std::chrono::milliseconds offlineTimeout{700};  // offline: until the load gives up
    AdTiming timing;
    AdFaults faults;
    double rewardAmount = 1.0;
    std::string rewardName = "help";
};

// "online", "offline" or "nofill"; nothing for any other word.
std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view word);

class AdNetwork : public Service {
  public:
    AdNetwork(Scene& scene, AdNetworkOptions options = {});
    ~AdNetwork() override;

    // [SECTION] The SDK's operations
    // Starts (or starts again, keeping what is loaded) with the key, the types the game uses
    // and whether the player consents to personalised adverts.
    void Initialize(std::string_view applicationKey, int adTypes, bool hasConsent);
    void SetRewardedVideoCallbacks(RewardedVideoListener* listener);  // nullptr: none
    void SetAutoCache(int adTypes, bool enabled);
    void Cache(int adTypes);           // loads each type of the mask not loaded or loading
    bool IsLoaded(int adTypes) const;  // any type of the mask
    bool Show(int adTypes);            // an interstitial of the mask first; false: none shown

    bool initialized() const { return initialized_; }
    bool keyed() const { return keyed_; }             // started with a valid application key
    bool hasConsent() const { return has_consent_; }  // as the last Initialize said
    AdNetworkMode mode() const { return options_.mode; }

    // [SECTION] The shown advert
    using Hook = std::function<void()>;
    // Called on the main thread as an advert appears and as it goes.
    void SetPresentationHooks(Hook shown, Hook hidden);
    bool showing() const { return overlay_.shown(); }
    // Showing, or closed during this frame: its pointer or key must not act on the game too.
    bool capturesInput() const;
    const AdOverlay& overlay() const { return overlay_; }
    // The close button: nothing until the advert may be closed.
    void Close();
    // The words on a finished video's close button, in the player's language.
    void SetCloseLabel(std::string label) { overlay_.SetCloseLabel(std::move(label)); }

    void OnFrameBegin() override;  // after the input service: time, loads, expiry, the back key

    // Blocks until every load whose delay is over has been handed back to the main-thread
    // queue: the next frame delivers it (tests and tools; the game never waits).
    void WaitForLoads();

  private:
    struct Slot {
        bool loading = false;
        bool loaded = false;
        bool autoCache = true;
        std::optional<Picture> creative;
        double loadedAt = 0.0;  // the scene's unscaled time
    };
    struct Pending {
        AdLoad load;
        double due = 0.0;  // the scene's unscaled time
    };
    Slot* SlotOf(int type);
    const Slot* SlotOf(int type) const;
    void Load(int type);
    void Loaded(AdLoadResult result);
    void Notify(std::function<void(RewardedVideoListener&)> call);

    Scene& scene_;
    AdNetworkOptions options_;
    bool initialized_ = false;
    bool key_valid_ = false;
    bool keyed_ = false;
    bool key_reported_ = false;
    bool has_consent_ = false;
    int next_creative_ = 0;
    Slot interstitial_, rewarded_;
    std::vector<Pending> pending_;  // loads waiting out their delay
    RewardedVideoListener* listener_ = nullptr;
    Hook shown_hook_, hidden_hook_;
    AdOverlay overlay_;
    std::int64_t closed_frame_ = -1;
    std::unique_ptr<AdLoader> loader_;  // last: its thread stops before the rest goes
};

}  // namespace tt
