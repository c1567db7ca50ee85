/*
 * Owns a picture's RGBA bytes, checks their size and gives the texture the id and version by which
 * a cached copy can be told apart or found stale.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>

namespace tt {

namespace {
std::uint64_t NextResourceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(NextResourceId()) {
    // Checks pixels_, as rgba has been moved from; the cast comes first so that the product cannot
    // overflow int.
    if (width_ <= 0 || height_ <= 0 ||
        pixels_.size() != static_cast<std::size_t>(width_) * height_ * 4)
        throw std::invalid_argument("Texture: pixel buffer does not match width x height x 4");
}

std::shared_ptr<Texture> Texture::Solid(const Color& color, int width, int height) {
    auto byte = [](float v) {
        // Adding 0.5 rounds to nearest: 0.5 gives 128, not 127.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = byte(color.r);
        px[i + 1] = byte(color.g);
        px[i + 2] = byte(color.b);
        px[i + 3] = byte(color.a);
    }
    return std::make_shared<Texture>(width, height, std::move(px));
}

Color Texture::GetPixel(int x, int y) const {
    // Coordinates outside the picture read the nearest edge pixel, whatever wrapMode says.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Rgb8(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    // Checked before the move, so a throw leaves pixels and version as they were.
    if (rgba.size() != pixels_.size())
        throw std::invalid_argument("Texture::SetPixels: size differs from the texture's");
    pixels_ = std::move(rgba);
    ++version_;
}

}  // namespace tt
