// Color: linear RGBA as four floats; .r .g .b .a name the channels.
#pragma once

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

}  // namespace tt
