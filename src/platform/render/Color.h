// Color: RGBA as four floats; .r .g .b .a name the channels. Surface colours (materials,
// vertices, textures) are written as on screen, in sRGB; light colours and intensities are
// linear. The renderer lights in linear terms and encodes the result for the screen.
#pragma once

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>

namespace tt {

using Color = glm::vec4;

inline constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

// A colour from 8-bit channels, for content written as hex values.
constexpr Color Rgb8(int r, int g, int b, int a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// The exact sRGB curves of one channel (not a power-law approximation).
inline float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float LinearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
// A screen colour in linear terms; alpha is kept.
inline Color ToLinear(const Color& c) {
    return Color(SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a);
}

// A channel of 0..1 (clamped) as 8 bits, to the nearest with halves up as std::lround has it,
// without its library call: a picture is made of millions of these.
constexpr std::uint8_t UnitToByte(float v) {
    if (!(v > 0.0f)) return 0;  // and NaN
    if (v >= 1.0f) return 255;
    const float x = v * 255.0f;
    const int whole = static_cast<int>(x);
    return static_cast<std::uint8_t>(x - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

}  // namespace tt
