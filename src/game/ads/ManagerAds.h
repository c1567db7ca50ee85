// ManagerAds: the advertising manager on the object "manager-ads". It wraps the advertising
// SDK (the scene's AdNetwork service; without one nothing ever loads), offers adverts by
// chance at the menu's screen changes and shows the rewarded video that buys the help. It
// listens to the SDK's rewarded-video notifications, which reach it on the main thread; only
// a finished video acts. The help screen itself is the menu's (game/ads/ManagerMenuHelp.cpp).
#pragma once

#include <string>

#include "game/ui/Texts.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace tt {

class ManagerPrefs;
class ManagerMenu;

class ManagerAds : public Component, public RewardedVideoListener {
  public:
    static constexpr int AD_TYPES = AdType::INTERSTITIAL | AdType::REWARDED_VIDEO;  // 131
    // The close button of a video watched to its end, by language.
    static constexpr Texts::Pair TEXT_ADS_CLOSE = {"You can close the video now",
                                                   "Теперь видео можно закрыть"};

    // References set in the scene
    Ref<ManagerPrefs> manager_prefs;
    Ref<ManagerMenu> manager_menu;

    // At start-up after the menu, and at every consent change: the SDK initialised with the
    // stored consent, this manager as its listener, one rewarded video asked for.
    void Init();
    // Maybe shows an advert; value is the chance (see OffersAdvert and AdvertType).
    void Show(float value);
    // Asks for a rewarded video; each level set-up calls it.
    void CacheRewardedVideo();
    // Shows a loaded rewarded video and returns true; false when none is loaded.
    bool ShowRewardedVideo();
    // An advert is on the screen, or went in this frame: the game ignores its own input.
    bool CapturesInput() const;

    // Show's first draw: an advert only when the draw is below the chance.
    static bool OffersAdvert(float value, float draw) { return draw < value; }
    // Show's second draw: an interstitial below PROBABILITY_C, else a rewarded video.
    static int AdvertType(float draw);

    // The SDK's notifications
    void onRewardedVideoLoaded(bool isPrecache) override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoShown() override;
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoFinished(double amount, std::string name) override;
    void onRewardedVideoExpired() override;
    void onRewardedVideoClicked() override;

    void OnDestroy() override;

  private:
    AdNetwork* Network() const;
    void Present(AdNetwork& network, int type);  // shows type in the player's language
};

}  // namespace tt
