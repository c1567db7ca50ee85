#include "game/ads/ManagerAds.h"

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"

namespace tt {

AdNetwork* ManagerAds::Network() const {
    return scene().GetService<AdNetwork>();
}

int ManagerAds::AdvertType(float draw) {
    return draw < Constants::Ads::PROBABILITY_C ? AdType::INTERSTITIAL : AdType::REWARDED_VIDEO;
}

void ManagerAds::Init() {
    AdNetwork* network = Network();
    if (!network) return;
    const bool consent = !manager_prefs || manager_prefs->consent == Constants::Consent::ON;
    network->Initialize(Constants::Ads::APPLICATION_KEY(scene()), AD_TYPES, consent);
    network->SetRewardedVideoCallbacks(this);
    network->SetAutoCache(AdType::REWARDED_VIDEO, false);
    network->Cache(AdType::REWARDED_VIDEO);
    // The one place where a shown advert pauses the game and its sound (ManagerMenuHelp.cpp).
    Ref<ManagerMenu> menu = manager_menu;
    network->SetPresentationHooks(
        [menu] {
            if (menu) menu->PauseForAdvert();
        },
        [menu] {
            if (menu) menu->ResumeAfterAdvert();
        });
}

// Two draws from the game's one generator: whether, then which. The other type is not tried
// when the chosen one is not loaded.
void ManagerAds::Show(float value) {
    if (!OffersAdvert(value, scene().random.Value())) return;
    const int type = AdvertType(scene().random.Value());
    AdNetwork* network = Network();
    if (network && network->IsLoaded(type)) Present(*network, type);
}

void ManagerAds::Present(AdNetwork& network, int type) {
    const int language = manager_prefs ? manager_prefs->language : Constants::Language::ENG;
    network.SetCloseLabel(std::string(TEXT_ADS_CLOSE[language == Constants::Language::RUS]));
    network.Show(type);
}

void ManagerAds::CacheRewardedVideo() {
    if (AdNetwork* network = Network()) network->Cache(AdType::REWARDED_VIDEO);
}

bool ManagerAds::ShowRewardedVideo() {
    AdNetwork* network = Network();
    if (!network || !network->IsLoaded(AdType::REWARDED_VIDEO)) return false;
    Present(*network, AdType::REWARDED_VIDEO);
    return true;
}

bool ManagerAds::CapturesInput() const {
    const AdNetwork* network = Network();
    return network && network->capturesInput();
}

// Only a video watched to its end acts; amount and name mean nothing to the game.
void ManagerAds::onRewardedVideoFinished(double, std::string) {
    if (manager_menu) manager_menu->RewardedVideoShownTrue();
}

// Failures are not reported: the help screen's text already says the help needs the internet.
void ManagerAds::onRewardedVideoLoaded(bool) {}
void ManagerAds::onRewardedVideoFailedToLoad() {}
void ManagerAds::onRewardedVideoShowFailed() {}
void ManagerAds::onRewardedVideoShown() {}
void ManagerAds::onRewardedVideoClosed(bool) {}
void ManagerAds::onRewardedVideoExpired() {}
void ManagerAds::onRewardedVideoClicked() {}

void ManagerAds::OnDestroy() {
    if (AdNetwork* network = Network()) {
        network->SetRewardedVideoCallbacks(nullptr);
        network->SetPresentationHooks(nullptr, nullptr);
    }
}

}  // namespace tt
