// Texture: an RGBA8 picture made in code. Its pixels stay on the CPU, so it works headless;
// the renderer uploads it once (and again after SetPixels).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Color.h"

namespace tt {

// Mipmapped: bilinear within the nearest mip level, half the texel reads of Trilinear, which
// blends two levels; a software rasteriser pays for every read on every pixel.
enum class FilterMode { Point, Bilinear, Mipmapped, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
  public:
    // rgba holds width * height * 4 bytes, rows from the top of the picture down.
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    // A texture of one colour.
    static std::shared_ptr<Texture> Solid(const Color& color, int width = 1, int height = 1);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Color GetPixel(int x, int y) const;              // x from the left, y from the top
    void SetPixels(std::vector<std::uint8_t> rgba);  // same size; uploaded again when drawn

    FilterMode filterMode = FilterMode::Mipmapped;
    bool srgb = true;  // screen colours, decoded when sampled; false for data such as masks
    WrapMode wrapMode = WrapMode::Repeat;

    std::uint64_t id() const { return id_; }            // unique per texture, for GPU caches
    std::uint32_t version() const { return version_; }  // bumps on SetPixels

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint32_t version_ = 0;
};

}  // namespace tt
