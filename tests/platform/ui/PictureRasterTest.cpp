// Pictures drawn on the CPU: fills (convex and not) and strokes land on the right pixels,
// edges are anti-aliased, later shapes cover earlier ones and the rest stays transparent.
#include <gtest/gtest.h>

#include "platform/ui/PictureRaster.h"

namespace tt {
namespace {

struct Rgba {
    int r, g, b, a;
};
Rgba At(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

TEST(PictureRaster, ShapesCoverTheirPixelsInOrderWithSoftEdges) {
    Picture p(10, 10);
    p.FillRect({0, 0}, {5, 10}, Rgb(0xFF0000));  // left half red
    p.FillPolygon({{5, 0}, {10, 0}, {10, 10}, {9, 10}, {9, 1}, {5, 1}}, Rgb(0x0000FF));  // an L
    p.Line({0, 7.5f}, {10, 7.5f}, 1, Rgb(0x00FF00, 0.5f));  // half-transparent, over both
    const auto px = RasterizePicture(p, 20, 20);
    ASSERT_EQ(px.size(), 20u * 20u * 4u);

    const Rgba red = At(px, 20, 2, 2), empty = At(px, 20, 14, 10), blue = At(px, 20, 19, 10);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.a, 255);
    EXPECT_EQ(empty.a, 0) << "inside the L's bend: not filled";
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.a, 255);
    const Rgba mixed = At(px, 20, 2, 15);  // the green line over red
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.g, 128, 2);
    EXPECT_EQ(mixed.a, 255);
    const Rgba alone = At(px, 20, 14, 15);  // the line over nothing
    EXPECT_EQ(alone.g, 255);
    EXPECT_NEAR(alone.a, 128, 2);

    // A circle's edge pixels are partly covered, and its area comes out right.
    Picture c(16, 16);
    c.FillCircle({8, 8}, 6, Rgb(0xFFFFFF));
    const auto cp = RasterizePicture(c, 16, 16);
    float area = 0;
    int soft = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int a = At(cp, 16, x, y).a;
            area += float(a) / 255.0f;
            if (a > 0 && a < 255) ++soft;
        }
    EXPECT_NEAR(area, 3.14159f * 36, 2.0f);
    EXPECT_GT(soft, 20);
}

}  // namespace
}  // namespace tt
