// tentowns-icon: draws the game's icon and writes it as PNG files at the usual icon theme
// sizes, <dir>/<N>x<N>/apps/tentowns.png. Run at build time; needs no display.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PictureRaster.h"

namespace {

using tt::Picture;
using tt::Rgb;
using tt::Vec2;
using tt::Vec4;

constexpr float SIZE = 64, EDGE = 2, RADIUS = 12, HORIZON = 40;
// 192 and 512 are the sizes a phone asks of an installed page.
constexpr int SIZES[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

// The part of the icon's rounded square between two heights: the square clipped to the band
// (a convex polygon, so each side can be clipped in turn).
std::vector<Vec2> Band(float y0, float y1) {
    std::vector<Vec2> shape =
        tt::RoundedRectPoints({EDGE, EDGE}, {SIZE - EDGE, SIZE - EDGE}, RADIUS, 12);
    auto clip = [](const std::vector<Vec2>& in, float y, bool keepBelow) {
        std::vector<Vec2> out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Vec2 a = in[i], b = in[(i + 1) % in.size()];
            const bool ia = keepBelow ? a.y >= y : a.y <= y;
            const bool ib = keepBelow ? b.y >= y : b.y <= y;
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(a + (b - a) * ((y - a.y) / (b.y - a.y)));
        }
        return out;
    };
    return clip(clip(shape, y0, true), y1, false);
}

// A road running to the horizon at dusk past a town, the sea on the right.
Picture Icon() {
    const Vec4 skyTop = Rgb(0x1B2340), skyMid = Rgb(0x3C3F6B), skyLow = Rgb(0xC8665A);
    const Vec4 glow = Rgb(0xF2A65A), sun = Rgb(0xFFD48A), sea = Rgb(0x2C4D73);
    const Vec4 ground = Rgb(0x2E4A36), road = Rgb(0x3A3D44), verge = Rgb(0xD9D3C0);
    const Vec4 dash = Rgb(0xF2E6B8), town = Rgb(0x1E2A2E), window = Rgb(0xFFD48A);
    Picture p(SIZE, SIZE);
    p.FillPolygon(Band(0, 22), skyTop)
        .FillPolygon(Band(22, 32), skyMid)
        .FillPolygon(Band(32, 38), skyLow)
        .FillPolygon(Band(38, HORIZON), glow)
        .FillCircle({45, HORIZON - 1}, 7, sun)
        .FillPolygon(Band(HORIZON, SIZE), ground)
        .FillPolygon({{36, HORIZON}, {SIZE - EDGE, HORIZON}, {SIZE - EDGE, 47}}, sea);
    // The town on the horizon, left of the road, with lit windows.
    const float blocks[][3] = {{8, 5, 7}, {13, 4, 11}, {17, 5, 6}, {22, 4, 9}, {26, 4, 5}};
    for (const auto& b : blocks) {
        p.FillRect({b[0], HORIZON - b[2]}, {b[0] + b[1], HORIZON}, town);
        p.FillRect({b[0] + 1.2f, HORIZON - b[2] + 1.5f}, {b[0] + 2.2f, HORIZON - b[2] + 2.5f},
                   window);
    }
    constexpr float VANISH = 32, BOTTOM = SIZE - EDGE;
    p.FillPolygon({{VANISH - 1, HORIZON}, {VANISH + 1, HORIZON}, {47, BOTTOM}, {17, BOTTOM}}, road)
        .Line({VANISH - 1, HORIZON}, {17, BOTTOM}, 1.6f, verge)
        .Line({VANISH + 1, HORIZON}, {47, BOTTOM}, 1.6f, verge);
    for (float t : {0.1f, 0.3f, 0.6f}) {
        const float y0 = HORIZON + (BOTTOM - HORIZON) * t;
        const float y1 = y0 + (BOTTOM - HORIZON) * (0.08f + 0.22f * t);
        p.Line({VANISH, y0}, {VANISH, y1}, 0.8f + 2.4f * t, dash);
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const Picture icon = Icon();
    for (int size : SIZES) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / "tentowns.png").string();
        if (!tt::WritePng(file, size, size, tt::RasterizePicture(icon, size, size))) {
            std::fprintf(stderr, "tentowns-icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
