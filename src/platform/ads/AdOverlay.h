// AdOverlay: a shown advert, a full-screen canvas above every screen of the game (drawn last
// by the UI system, so after the game's whole UI). An opaque backdrop takes every pointer, so
// nothing beneath can be pressed. An interstitial shows its close button after a few seconds;
// a rewarded video counts its seconds down, with a bar along the bottom, and has its close
// button from the start: closing before the end forfeits the reward. Once the video has run
// to its end the countdown goes and the close button spells out, in the caller's words, that
// the video may be closed now.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Picture.h"

namespace tt {

class Scene;
class Image;
class Text;
class RectTransform;

struct AdTiming {
    float interstitialCloseDelay = 3.0f;  // seconds before an interstitial may be closed
    float videoSeconds = 15.0f;           // a rewarded video's length
};

class AdOverlay {
  public:
    static constexpr int SORTING_ORDER = 1 << 20;  // above every canvas of the game

    AdOverlay(Scene& scene, AdTiming timing) : scene_(scene), timing_(timing) {}

    // Shows the advert; close runs when the player presses the close button, click when the
    // advert itself is pressed.
    void Open(bool rewarded, Picture creative, std::function<void()> close,
              std::function<void()> click);
    void Hide();
    // The words on a finished video's close button (the game passes them in its language).
    void SetCloseLabel(std::string label);
    const std::string& closeLabel() const { return close_label_; }
    // Advances the shown advert by real seconds (the game's time stands still meanwhile).
    void Tick(float seconds);

    bool shown() const { return shown_; }
    bool rewarded() const { return rewarded_; }
    bool closable() const;  // the close button is there
    bool finished() const;  // a rewarded video has run to its end
    float secondsLeft() const;
    GameObject* root() const { return root_.Get(); }

  private:
    void Build();
    void Refresh();

    Scene& scene_;
    AdTiming timing_;
    bool shown_ = false, rewarded_ = false;
    float elapsed_ = 0.0f;
    std::function<void()> close_, click_;
    std::string close_label_ = "You can close the video now";
    Ref<GameObject> root_, close_button_, countdown_box_;
    Ref<Text> close_text_;
    Ref<Image> creative_;
    Ref<Text> countdown_;
    Ref<RectTransform> progress_;
};

}  // namespace tt
