// Sprite: a picture an Image shows, either a vector drawing or a region of a GL texture.
#pragma once

#include <memory>

#include "platform/engine/Math.h"
#include "platform/ui/Picture.h"

namespace tt {

class Sprite {
  public:
    // A vector drawing; its box gives the sprite's natural size and aspect.
    static std::shared_ptr<Sprite> FromPicture(Picture picture);
    // A GL texture (owned elsewhere) of the given pixel size, with an optional uv region.
    static std::shared_ptr<Sprite> FromTexture(unsigned glTexture, int width, int height,
                                               Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});

    const Picture* picture() const { return picture_ ? &*picture_ : nullptr; }
    unsigned texture() const { return texture_; }
    Vec2 uv0() const { return uv0_; }
    Vec2 uv1() const { return uv1_; }
    float width() const { return width_; }
    float height() const { return height_; }

  private:
    std::unique_ptr<Picture> picture_;
    unsigned texture_ = 0;
    Vec2 uv0_{0, 0}, uv1_{1, 1};
    float width_ = 0, height_ = 0;
};

}  // namespace tt
