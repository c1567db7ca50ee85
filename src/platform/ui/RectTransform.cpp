/*
 * Computes a widget's pixel rectangle by applying each RectTransform from the outermost down to
 * the widget's own, each inside the result of the one before. Sibling order is passed straight to
 * the engine transform.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace tt {

UiRect RectTransform::RectIn(const UiRect& parent, float scale) const {
    // Worked in y-up units from the parent's bottom-left corner, then turned into screen pixels.
    const float ax0 = anchorMin.x * parent.width, ax1 = anchorMax.x * parent.width;
    const float ay0 = anchorMin.y * parent.height, ay1 = anchorMax.y * parent.height;
    // Only sizeDelta and anchoredPosition are scaled; the anchor span is already in pixels. With
    // the default fields, an 800 x 600 parent at the origin and scale 2, w = h = 200, left = 300
    // and top = 400, giving {300, 200, 200, 200}.
    const float w = (ax1 - ax0) + sizeDelta.x * scale;
    const float h = (ay1 - ay0) + sizeDelta.y * scale;
    const float pivotX = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * scale;
    const float pivotY = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * scale;
    const float left = pivotX - pivot.x * w;
    const float top = pivotY - pivot.y * h + h;
    return {parent.x + left, parent.yMax() - top, w, h};
}

UiRect RectTransform::PixelRect(float screenWidth, float screenHeight) const {
    std::vector<const RectTransform*> chain;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // Tested before the object's own RectTransform, so that of a canvas is ignored.
        if (go.GetComponent<Canvas>()) break;  // a canvas covers the screen
        if (auto* rt = go.GetComponent<RectTransform>()) chain.push_back(rt);
    }
    UiRect r{0, 0, screenWidth, screenHeight};
    const float scale = Canvas::ScaleFactor(screenWidth, screenHeight);
    // The chain was gathered from the widget upwards, so it is walked backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->RectIn(r, scale);
    return r;
}

int RectTransform::GetSiblingIndex() const {
    return transform().GetSiblingIndex();
}
void RectTransform::SetSiblingIndex(int index) {
    transform().SetSiblingIndex(index);
}
void RectTransform::SetAsLastSibling() {
    transform().SetAsLastSibling();
}

}  // namespace tt
