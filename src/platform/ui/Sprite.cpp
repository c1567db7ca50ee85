/*
 * Builds the two kinds of sprite: FromPicture reads the size before moving the picture into the
 * sprite, while FromTexture records only the GL name, size and uv region and never takes over the
 * texture.
 */
#include "platform/ui/Sprite.h"

namespace tt {

std::shared_ptr<Sprite> Sprite::FromPicture(Picture picture) {
    auto s = std::make_shared<Sprite>();
    s->width_ = picture.width();
    s->height_ = picture.height();
    s->picture_ = std::make_unique<Picture>(std::move(picture));
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(unsigned glTexture, int width, int height, Vec2 uv0,
                                            Vec2 uv1) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = glTexture;
    s->width_ = float(width);
    s->height_ = float(height);
    s->uv0_ = uv0;
    s->uv1_ = uv1;
    return s;
}

}  // namespace tt
