// ManagerAds: the advertising manager. The advertising network and the rewarded help arrive
// with their own work; until then it offers no adverts and no videos, so every caller takes
// its "nothing loaded" path.
#pragma once

#include "platform/engine/Component.h"

namespace tt {

class ManagerAds : public Component {
  public:
    void Init() {}                // initialise the SDK with the stored consent
    void CacheRewardedVideo() {}  // ask for a rewarded video for the help offer
    bool IsRewardedVideoLoaded() const { return false; }
    // Shows a loaded rewarded video and returns true; false when none is loaded.
    bool ShowRewardedVideo() { return IsRewardedVideoLoaded(); }
    void Show(float /*probability*/) {}  // maybe show an advert at a screen change
};

}  // namespace tt
