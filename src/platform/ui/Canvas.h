// Canvas: one screen of widgets. It is shown or hidden as a whole through its object's active
// flag; its children draw in sibling order, later ones on top. Canvases draw in the order of
// their objects in the scene (parents before children, siblings in order), unless sortingOrder
// lifts one above the others.
//
// Layout scales uniformly, so widgets keep their proportions on every screen shape. The canvas
// is REFERENCE_WIDTH units wide (one unit is screen width / 640 pixels) as long as that leaves
// it at least MIN_HEIGHT units tall; on screens wider than that (21:9, a short window) the
// height holds at MIN_HEIGHT units and the width grows instead, so screens laid out for the
// widest phone never squeeze into each other.
#pragma once

#include <algorithm>

#include "platform/engine/Component.h"

namespace tt {

class Canvas : public Component {
  public:
    static constexpr float REFERENCE_WIDTH = 640.0f;
    static constexpr float MIN_HEIGHT = 288.0f;  // a 20:9 phone's height in reference units

    int sortingOrder = 0;  // higher draws later (on top); ties keep scene order

    // Pixels per reference unit on a screen of this size.
    static float ScaleFactor(float screenWidth, float screenHeight) {
        return std::min(screenWidth / REFERENCE_WIDTH, screenHeight / MIN_HEIGHT);
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tt
