// Image: shows a sprite tinted by its colour, or a plain rectangle of its colour without one.
#pragma once

#include <memory>

#include "platform/ui/Sprite.h"
#include "platform/ui/UiElement.h"

namespace tt {

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;  // fit the sprite inside the rectangle, centred
    bool cover = false;  // fill the rectangle keeping the sprite's aspect, centred, cut to it
    float cornerRadius = 0.0f;  // plain rectangles only, in reference units

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }

    void Draw(UiPainter& painter, const UiRect& rect) override;
};

}  // namespace tt
