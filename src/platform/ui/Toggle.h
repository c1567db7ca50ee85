// Toggle: on or off, flipped by a click. Its graphic (a check mark, say) is shown while on.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tt {

class Toggle : public Selectable {
  public:
    Ref<Graphic> graphic;  // shown while on
    UiEvent<bool> onValueChanged;

    bool isOn() const { return is_on_; }
    void SetIsOn(bool on);  // onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent&) override { SetIsOn(!is_on_); }

  private:
    void ShowGraphic();
    bool is_on_ = false;
};

}  // namespace tt
