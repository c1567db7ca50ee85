// Selectable: the base of widgets that take pointer presses (button, slider, toggle).
//
// Pointer contract, per pointer (the mouse or one finger): a press on an interactable widget
// is followed by exactly one release to the same widget, wherever the pointer is lifted, or as
// soon as the widget is hidden or destroyed while held. A click needs the release over the same
// widget, still interactable. A press on a widget that is not interactable, or before its
// pressableFrom time, is swallowed.
#pragma once

#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/ui/UiElement.h"

namespace tt {

struct PointerEvent {
    std::int64_t pointerId = 0;  // UiSystem::MOUSE_POINTER or a finger id
    Vec2 position{0, 0};         // screen pixels, top-left origin
    UiRect rect;                 // the widget's rectangle when the event was sent
};

class Selectable : public UiElement {
  public:
    bool interactable = true;
    // Tinted by the widget's state; the Graphic on the same object when left unset.
    Ref<Graphic> targetGraphic;
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Presses before this unscaled time (the scene's clock) are swallowed: a widget that has
    // just appeared under a finger ignores the second tap of a double tap.
    double pressableFrom = 0.0;

    bool BlocksPointer() const override { return true; }
    bool isPressed() const { return press_count_ > 0; }

    // Called by UiSystem. Down only when interactable; Up pairs every Down.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

    // Sets the tint of the target graphic from interactable and pressed; once per layout.
    void ApplyVisualState();

  private:
    friend class UiSystem;
    int press_count_ = 0;
};

}  // namespace tt
