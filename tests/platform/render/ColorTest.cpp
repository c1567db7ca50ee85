#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Color.h"

namespace tt {
namespace {

// The reference: what pictures were made with before, the library's rounding.
int LibraryByte(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Every half-way point between two bytes and the floats right beside it, where a rounding
// shortcut goes wrong first, and the ends.
TEST(Color, UnitToByteRoundsAsTheLibraryDoes) {
    for (int n = 0; n < 255; ++n) {
        float v = (static_cast<float>(n) + 0.5f) / 255.0f;
        for (int k = 0; k < 4; ++k) v = std::nextafter(v, 0.0f);
        for (int k = 0; k < 9; ++k, v = std::nextafter(v, 1.0f))
            EXPECT_EQ(UnitToByte(v), LibraryByte(v)) << v;
    }
    for (int i = 0; i <= 1 << 16; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(1 << 16);
        EXPECT_EQ(UnitToByte(v), LibraryByte(v)) << v;
    }
    EXPECT_EQ(UnitToByte(std::nextafter(0.5f / 255.0f, 0.0f)), 0);
    EXPECT_EQ(UnitToByte(-0.25f), 0);
    EXPECT_EQ(UnitToByte(1.5f), 255);
    EXPECT_EQ(UnitToByte(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace tt
