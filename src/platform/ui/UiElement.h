// UiElement: the base of every component the UI system draws or sends pointer events to.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace tt {

class UiPainter;  // UiPainter.h: the draw list, fonts and scale of the frame being drawn

class UiElement : public Component {
  public:
    // Adds the element's drawing for this frame; rect is its pixel rectangle.
    virtual void Draw(UiPainter& /*painter*/, const UiRect& /*rect*/) {}
    // Whether a pointer inside the rectangle stops here rather than reaching what lies below.
    virtual bool BlocksPointer() const { return false; }
    // The area that catches pointers, given the laid-out rectangle and the pixels per unit:
    // the rectangle itself unless the element draws beyond it.
    virtual UiRect HitRect(const UiRect& rect, float /*scale*/) const { return rect; }
};

// Graphic: something visible with a colour: images and texts.
class Graphic : public UiElement {
  public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;  // catches pointers (and hands them to the widget it belongs to)

    bool BlocksPointer() const override { return raycastTarget; }

    // A tint set by the widget that owns this graphic (pressed, disabled); multiplies color.
    Vec4 stateTint{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 drawColor() const { return color * stateTint; }
};

}  // namespace tt
