/*
 * Polls the keyboard once per frame from a component on the window and turns arrow keys into
 * slider steps. Update first lets a pressed slider take the focus, then checks that nothing covers
 * the focused one, and only then reads the keys. The focus index is shared by all these steps, so
 * their order matters. SetSliderKeys fills the list after adding the component; while it is empty,
 * Update does nothing.
 */
#include "content/screens/SliderKeys.h"

#include <SDL_keycode.h>

#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace tt {

namespace {

constexpr float REPEAT_DELAY = 0.35f;     // real seconds a key is held before it repeats
constexpr float REPEAT_INTERVAL = 0.06f;  // then one step per interval

class SliderKeysOn : public Component {
  public:
    std::vector<Ref<Slider>> sliders;

    // The highlight stays off until Update has found the focused slider uncovered.
    void OnEnable() override {
        focus_ = 0;
        ShowFocus(false);
    }
    void OnDisable() override { ShowFocus(false); }

    void Update() override {
        Input* input = scene().GetService<Input>();
        if (!input || sliders.empty()) return;
        // Must come before Uncovered, which tests whichever slider has the focus.
        FollowPresses();
        const bool onTop = Uncovered();
        ShowFocus(onTop);
        if (!onTop) return;
        if (input->GetKeyDown(SDLK_UP)) Move(-1);
        if (input->GetKeyDown(SDLK_DOWN)) Move(1);
        // Both keys held give 0, the same as none, so the next single direction steps at once.
        const int direction = Held(*input, SDLK_RIGHT) - Held(*input, SDLK_LEFT);
        if (direction == 0) {
            held_ = 0;
            return;
        }
        // Unscaled time keeps the repeat running at the same pace whatever the game's time scale.
        const float dt = scene().time.unscaledDeltaTime;
        // A new direction falls through to StepByKey at once, then waits the longer delay.
        if (direction != held_) {
            held_ = direction;
            repeat_ = REPEAT_DELAY;
        } else if ((repeat_ -= dt) <= 0) {
            repeat_ = REPEAT_INTERVAL;
        } else {
            return;
        }
        if (Slider* s = sliders[focus_].Get()) s->StepByKey(direction);
    }

  private:
    static int Held(const Input& input, int key) { return input.GetKey(key) ? 1 : 0; }

    void Move(int by) {
        const int n = static_cast<int>(sliders.size());
        // Adding n keeps the remainder from going negative: with 3 sliders, Up from 0 gives (0 - 1
        // + 3) % 3 = 2. The list must not be empty, which Update checks.
        focus_ = (focus_ + by + n) % n;
    }

    void FollowPresses() {
        for (std::size_t i = 0; i < sliders.size(); ++i)
            if (sliders[i] && sliders[i]->isPressed()) focus_ = static_cast<int>(i);
    }

    // Writes false as well as true, so the slider that lost the focus drops its highlight.
    void ShowFocus(bool shown) {
        for (std::size_t i = 0; i < sliders.size(); ++i)
            if (sliders[i]) sliders[i]->focused = shown && static_cast<int>(i) == focus_;
    }

    // Nothing lies over the focused slider's middle.
    bool Uncovered() {
        // A destroyed or disabled slider counts as covered; without a UI system or rectangle there
        // is nothing to test, so the keys stay on.
        Slider* s = sliders[focus_].Get();
        if (!s || !s->isActiveAndEnabled()) return false;
        UiSystem* ui = scene().GetService<UiSystem>();
        const RectTransform* rect = s->gameObject().GetComponent<RectTransform>();
        if (!ui || !rect) return true;
        const Vec2 c =
            rect->PixelRect(float(ui->screenWidth()), float(ui->screenHeight())).center();
        return ui->WidgetAt(c.x, c.y) == s;
    }

    int focus_ = 0;
    int held_ = 0;
    float repeat_ = 0;
};

}  // namespace

void SetSliderKeys(GameObject& window, const std::vector<Slider*>& sliders) {
    auto& keys = window.AddComponent<SliderKeysOn>();
    for (Slider* s : sliders) keys.sliders.emplace_back(s);
}

}  // namespace tt
