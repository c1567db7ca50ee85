/*
 * Simulates an advert network with one slot each for interstitials and rewarded videos. A load
 * waits in a pending list until its delay is over, goes to the worker for drawing, and returns
 * through the scene's queue to fill its slot. Show moves the slot's picture to the overlay, and
 * Close takes it down. OnFrameBegin has to run every frame, since it releases due loads, advances
 * the overlay and expires old videos. Listener notices are posted to the queue, whereas the
 * presentation hooks run at once.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cstdio>

#include "platform/app/AppServices.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"

namespace tt {

namespace {

double Seconds(std::chrono::milliseconds ms) {
    return std::chrono::duration<double>(ms).count();
}

}  // namespace

// Matches whole lower-case words only; anything else gives nullopt, leaving the fallback to the
// caller.
std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view word) {
    if (word == "online") return AdNetworkMode::Online;
    if (word == "offline") return AdNetworkMode::Offline;
    if (word == "nofill") return AdNetworkMode::NoFill;
    return std::nullopt;
}

AdNetwork::AdNetwork(Scene& scene, AdNetworkOptions options)
    : scene_(scene),
      options_(std::move(options)),
      overlay_(scene, options_.timing),
      loader_(std::make_unique<AdLoader>(
          scene.queue, [this](AdLoadResult result) { Loaded(std::move(result)); })) {}

AdNetwork::~AdNetwork() = default;

// [SECTION] The SDK's operations

void AdNetwork::Initialize(std::string_view applicationKey, int adTypes, bool hasConsent) {
    keyed_ = IsAdsApplicationKey(applicationKey);
    // An empty key counts as valid. A malformed one is logged once, and later loads still run
    // their delay but end without a fill.
    key_valid_ = keyed_ || applicationKey.empty();
    if (!key_valid_ && !key_reported_) {
        Log("ADS",
            "the application key is not 48 lower-case hex digits (TENTOWNS_ADS_APPLICATION_KEY, or "
            "ADS_APPLICATION_KEY in config.ini); no advert will load");
        key_reported_ = true;
    }
    initialized_ = true;
    has_consent_ = hasConsent;
    for (int type : {AdType::INTERSTITIAL, AdType::REWARDED_VIDEO})
        if ((adTypes & type) == type && SlotOf(type)->autoCache) Load(type);
}

void AdNetwork::SetRewardedVideoCallbacks(RewardedVideoListener* listener) {
    listener_ = listener;
}

// Only changes the flag: enabling it starts no load until the next Initialize, Show or expiry.
void AdNetwork::SetAutoCache(int adTypes, bool enabled) {
    for (int type : {AdType::INTERSTITIAL, AdType::REWARDED_VIDEO})
        if ((adTypes & type) == type) SlotOf(type)->autoCache = enabled;
}

void AdNetwork::Cache(int adTypes) {
    if (!initialized_) return;
    for (int type : {AdType::INTERSTITIAL, AdType::REWARDED_VIDEO})
        if ((adTypes & type) == type) Load(type);
}

bool AdNetwork::IsLoaded(int adTypes) const {
    for (int type : {AdType::INTERSTITIAL, AdType::REWARDED_VIDEO})
        if ((adTypes & type) == type && SlotOf(type)->loaded) return true;
    return false;
}

bool AdNetwork::Show(int adTypes) {
    // With both types requested and loaded, the interstitial wins because it is tested first.
    int type = 0;
    for (int t : {AdType::INTERSTITIAL, AdType::REWARDED_VIDEO})
        if (!type && (adTypes & t) == t && SlotOf(t)->loaded) type = t;
    const bool rewarded = type == AdType::REWARDED_VIDEO;
    // A refused request is reported to the listener only if it included rewarded video.
    if (!type || overlay_.shown()) {
        if ((adTypes & AdType::REWARDED_VIDEO) == AdType::REWARDED_VIDEO)
            Notify([](RewardedVideoListener& l) { l.onRewardedVideoShowFailed(); });
        return false;
    }
    Slot& slot = *SlotOf(type);
    // The slot is emptied before the reload below, because Load ignores a slot that is still
    // loaded.
    slot.loaded = false;
    Picture creative = std::move(*slot.creative);
    slot.creative.reset();
    overlay_.Open(
        rewarded, std::move(creative), [this] { Close(); },
        [this, rewarded] {
            if (rewarded) Notify([](RewardedVideoListener& l) { l.onRewardedVideoClicked(); });
        });
    if (shown_hook_) shown_hook_();
    if (rewarded) Notify([](RewardedVideoListener& l) { l.onRewardedVideoShown(); });
    if (slot.autoCache) Load(type);
    return true;
}

// [SECTION] The shown advert

void AdNetwork::SetPresentationHooks(Hook shown, Hook hidden) {
    shown_hook_ = std::move(shown);
    hidden_hook_ = std::move(hidden);
}

bool AdNetwork::capturesInput() const {
    // The closing frame still counts as captured, so the press that closed the advert is not also
    // taken as game input.
    return overlay_.shown() || closed_frame_ == scene_.time.frameCount;
}

void AdNetwork::Close() {
    // Key presses and the overlay's own close request both end here, so neither can close an
    // advert before the overlay allows it.
    if (!overlay_.closable()) return;
    const bool rewarded = overlay_.rewarded();
    const bool finished = overlay_.finished();
    overlay_.Hide();
    closed_frame_ = scene_.time.frameCount;
    if (hidden_hook_) hidden_hook_();
    if (!rewarded) return;
    // The reward notice is posted ahead of the closed notice. A video left early posts only the
    // latter, with false.
    if (finished)
        Notify([amount = options_.rewardAmount, name = options_.rewardName](
                   RewardedVideoListener& l) { l.onRewardedVideoFinished(amount, name); });
    Notify([finished](RewardedVideoListener& l) { l.onRewardedVideoClosed(finished); });
}

void AdNetwork::OnFrameBegin() {
    const double now = scene_.time.unscaledTime;
    // Handed over in the order they fall due; the rest wait on.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    // After sorting, the due loads form a prefix. With loads due at 3.0 and 5.0 s and the time at
    // 4.0, the first is handed over and erased while the second stays.
    auto due = pending_.begin();
    for (; due != pending_.end() && due->due <= now; ++due) loader_->Request(due->load);
    pending_.erase(pending_.begin(), due);
    if (overlay_.shown()) {
        overlay_.Tick(scene_.time.unscaledDeltaTime);
        const Input* input = scene_.GetService<Input>();
        if (input && (input->GetKeyDown(KeyCode::Home) || input->GetKeyDown(KeyCode::Escape) ||
                      input->GetKeyDown(KeyCode::Menu)))
            Close();
    }
    // Zero turns expiry off. With 30 s, a video loaded at 10 s is dropped at 40 s. One already on
    // screen is unaffected, since Show cleared its loaded flag.
    const double expiry = Seconds(options_.faults.videoExpiry);
    if (rewarded_.loaded && expiry > 0.0 && now >= rewarded_.loadedAt + expiry) {
        rewarded_.loaded = false;
        rewarded_.creative.reset();
        Notify([](RewardedVideoListener& l) { l.onRewardedVideoExpired(); });
        if (rewarded_.autoCache) Load(AdType::REWARDED_VIDEO);
    }
}

// [SECTION] Loading

AdNetwork::Slot* AdNetwork::SlotOf(int type) {
    // Any type other than INTERSTITIAL maps to the rewarded slot, so callers pass a single type
    // and never a combined mask.
    return type == AdType::INTERSTITIAL ? &interstitial_ : &rewarded_;
}

const AdNetwork::Slot* AdNetwork::SlotOf(int type) const {
    return type == AdType::INTERSTITIAL ? &interstitial_ : &rewarded_;
}

void AdNetwork::Load(int type) {
    Slot& slot = *SlotOf(type);
    // Allows one load per type at a time, and none while an advert is ready, so repeated Cache
    // calls are harmless.
    if (slot.loading || slot.loaded) return;
    slot.loading = true;
    // Whether the load will fill is settled here, at request time. The creative number advances
    // even for loads that will fail.
    const AdLoad load{.type = type,
                      .fill = key_valid_ && options_.mode == AdNetworkMode::Online,
                      .creative = next_creative_++};
    // The slow-load fault adds to either base: a 500 ms delay with a 2000 ms fault falls due 2.5 s
    // from now, in unscaled time.
    const auto delay =
        (options_.mode == AdNetworkMode::Offline ? options_.offlineTimeout : options_.loadDelay) +
        options_.faults.slowLoad;
    pending_.push_back({load, scene_.time.unscaledTime + Seconds(delay)});
}

void AdNetwork::WaitForLoads() {
    // Covers only loads already handed to the worker; those still waiting out their delay in
    // pending_ are not included.
    loader_->WaitIdle();
}

// On the main thread, from the queue.
void AdNetwork::Loaded(AdLoadResult result) {
    Slot& slot = *SlotOf(result.type);
    // Cleared on failure too, otherwise the slot could never load again. A failed load is not
    // retried here; it takes another Cache or Initialize.
    slot.loading = false;
    const bool rewarded = result.type == AdType::REWARDED_VIDEO;
    if (!result.fill || !result.picture) {
        if (rewarded) Notify([](RewardedVideoListener& l) { l.onRewardedVideoFailedToLoad(); });
        return;
    }
    slot.loaded = true;
    slot.creative = std::move(result.picture);
    // Expiry counts from this moment, not from the request.
    slot.loadedAt = scene_.time.unscaledTime;
    if (rewarded) Notify([](RewardedVideoListener& l) { l.onRewardedVideoLoaded(false); });
}

// The listener hears it at the start of the next frame, whoever it is then.
void AdNetwork::Notify(std::function<void(RewardedVideoListener&)> call) {
    scene_.queue.Post([this, call = std::move(call)] {
        if (listener_) call(*listener_);
    });
}

}  // namespace tt
