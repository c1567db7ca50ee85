// Canvas: one screen of widgets. It is shown or hidden as a whole through its object's active
// flag; its children draw in sibling order, later ones on top. Canvases draw in the order of
// their objects in the scene (parents before children, siblings in order), unless sortingOrder
// lifts one above the others.
//
// Layout scales with the screen by width: the canvas is REFERENCE_WIDTH units wide on every
// screen, so one unit is (screen width in pixels) / 640 pixels, and the canvas height in units
// follows the screen's aspect.
#pragma once

#include "platform/engine/Component.h"

namespace tt {

class Canvas : public Component {
  public:
    static constexpr float REFERENCE_WIDTH = 640.0f;

    int sortingOrder = 0;  // higher draws later (on top); ties keep scene order

    // Pixels per reference unit on a screen this wide.
    static float ScaleFactor(float screenWidth) { return screenWidth / REFERENCE_WIDTH; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tt
