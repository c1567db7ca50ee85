// RectTransform: the layout rectangle of a widget, relative to its parent's rectangle.
//
// Units are canvas reference units (see Canvas.h for how they scale) and y grows
// upwards, as in the usual game-engine UI: anchors (0,0) are the parent's bottom-left corner,
// (1,1) its top-right. The pixel rectangles it computes are in screen pixels with the origin at
// the top-left and y growing downwards, ready for drawing and pointer tests.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace tt {

// A rectangle in screen pixels: top-left corner and size, y down.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};  // pivot relative to the anchors' reference point
    Vec2 sizeDelta{100.0f, 100.0f};     // size beyond the anchors' span

    // Sets both anchors to one point.
    void SetAnchor(Vec2 a) { anchorMin = anchorMax = a; }
    // Anchors (0,0)-(1,1) with no margins: fills the parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

    // The rectangle inside a parent rectangle; scale is pixels per reference unit.
    UiRect RectIn(const UiRect& parent, float scale) const;
    // The rectangle on a screen of the given pixel size, through every parent rectangle up to
    // the canvas (which covers the whole screen).
    UiRect PixelRect(float screenWidth, float screenHeight) const;

    // Sibling order is the engine transform's: later siblings draw on top.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
};

}  // namespace tt
