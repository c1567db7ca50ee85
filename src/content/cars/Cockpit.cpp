/*
 * Paints the cockpit's textures pixel by pixel in memory: a sheet with two dials side by side, and
 * one small picture per gear. Both makers draw on a Canvas, which stamps lines as rows of discs,
 * and then move its bytes into a Texture. The tick angles come from the DialScale that the caller
 * passes, by the same rule that turns the needle, so needle and ticks agree only if both use the
 * same scale.
 */
#include "content/cars/Cockpit.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/render/Texture.h"

namespace tt::cars {

namespace {

constexpr int DIAL = 128;  // pixels per dial; the sheet is two dials wide
constexpr float PI = 3.14159265f;

// Four bytes per pixel, row by row, with y growing downwards. It starts as all zeros, so pixels
// that are never set stay fully transparent.
struct Canvas {
    int width, height;
    std::vector<std::uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    void Set(int x, int y, Color c) {
        // Drops pixels outside the canvas, so thick lines may run over its edge. The test knows
        // only the whole canvas: a line leaving one dial would paint into the other.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f);
    }
    // A thick line from (x0, y0) to (x1, y1), pixels with y down.
    void Line(float x0, float y0, float x1, float y1, float width, Color c) {
        const float len = std::hypot(x1 - x0, y1 - y0);
        // About two stamps per pixel of length leave no holes. The added 1 keeps the division
        // below valid for a line of zero length.
        const int steps = static_cast<int>(len * 2) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            const float cx = x0 + (x1 - x0) * t, cy = y0 + (y1 - y0) * t;
            // Stamps a filled disc whose radius is width, so a width of 2 gives a line about 4
            // pixels thick.
            for (float dy = -width; dy <= width; dy += 0.5f)
                for (float dx = -width; dx <= width; dx += 0.5f)
                    if (dx * dx + dy * dy <= width * width)
                        Set(static_cast<int>(cx + dx), static_cast<int>(cy + dy), c);
        }
    }
};

// The needle points along (-cos a, -sin a) in the dial's plane (x right, y up) at angle a.
void DrawDial(Canvas& c, int left, const DialScale& s) {
    // The radius is 62 pixels, 2 short of the dial's edge. The left offset of 0 or 128 puts the
    // centre at x = 64 or 192.
    const float cx = left + DIAL * 0.5f, cy = DIAL * 0.5f, r = DIAL * 0.5f - 2.0f;
    const Color face = Rgb8(14, 14, 16), rim = Rgb8(120, 120, 124), tick = Rgb8(235, 235, 225),
                red = Rgb8(220, 40, 30);
    for (int y = 0; y < DIAL; ++y)
        for (int x = 0; x < DIAL; ++x) {
            // Measured from the pixel's centre, hence the 0.5. Pixels beyond the radius are
            // skipped, which leaves the corners transparent.
            const float d = std::hypot(x + 0.5f - DIAL * 0.5f, y + 0.5f - cy);
            if (d <= r) c.Set(left + x, y, d > r - 3.0f ? rim : face);
        }
    // Draws a major tick at each step and a minor one between: 8 steps give 17 ticks. The step
    // count must be at least 1, as it divides below.
    for (int i = 0; i <= s.steps * 2; ++i) {
        const float f = static_cast<float>(i) / (s.steps * 2);
        const float a = (s.angle_zero + f * (s.angle_max - s.angle_zero)) * PI / 180.0f;
        const float dx = -std::cos(a), dy_up = -std::sin(a);
        const bool major = i % 2 == 0;
        const float r0 = major ? r - 20.0f : r - 13.0f, r1 = r - 5.0f;
        // The last 15 percent of the scale is red: with 8 steps, ticks 14 to 16, since 14 / 16 =
        // 0.875.
        const Color col = f > 0.85f ? red : tick;
        // The angle's y grows upwards and the canvas's downwards, so dy_up is subtracted. Major
        // ticks run from 42 to 57 pixels out, minor ones from 49.
        c.Line(cx + dx * r0, cy - dy_up * r0, cx + dx * r1, cy - dy_up * r1, major ? 2.0f : 1.0f,
               col);
    }
    // Hub.
    for (int y = -6; y <= 6; ++y)
        for (int x = -6; x <= 6; ++x)
            if (x * x + y * y <= 36) c.Set(static_cast<int>(cx) + x, static_cast<int>(cy) + y, rim);
}

// Seven segments: top, top-left, top-right, middle, bottom-left, bottom-right, bottom.
using Segments = std::array<bool, 7>;
// The row is the index of the picture in MakeGearDigits' result: 0 is R, 1 is N, and gear n is at
// n + 1. The flags must keep the order of the lines table there.
constexpr std::array<Segments, 8> GLYPHS = {{
    {true, true, true, true, true, false, false},     // R, drawn as a squared P with a leg
    {false, false, false, true, true, true, false},   // N, as a lower-case n
    {false, false, true, false, false, true, false},  // 1
    {true, false, true, true, true, false, true},     // 2
    {true, false, true, true, false, true, true},     // 3
    {false, true, true, true, false, true, false},    // 4
    {true, true, false, true, false, true, true},     // 5
    {true, true, false, true, true, true, true},      // 6
}};

}  // namespace

std::shared_ptr<Texture> MakeDialSheet(const DialScale& rpm, const DialScale& speed) {
    Canvas c(DIAL * 2, DIAL);
    DrawDial(c, 0, rpm);
    DrawDial(c, DIAL, speed);
    // Painted after the dials, in a corner that lies outside the round face, so it covers none of
    // it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) c.Set(x, y, WHITE);  // the needles' patch, top-left
    auto texture = std::make_shared<Texture>(c.width, c.height, std::move(c.rgba));
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

std::vector<std::shared_ptr<Texture>> MakeGearDigits() {
    constexpr int W = 32, H = 48;
    const Color on = Rgb8(120, 255, 140), off = Rgb8(18, 40, 22), back = Rgb8(6, 12, 8);
    std::vector<std::shared_ptr<Texture>> digits;
    for (std::size_t g = 0; g < GLYPHS.size(); ++g) {
        Canvas c(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) c.Set(x, y, back);
        const Segments& s = GLYPHS[g];
        // The segments' corners: x from 7 to 25, and y at 6, 24 and 42.
        const float l = 7, r = W - 7, t = 6, m = H * 0.5f, b = H - 6;
        const std::array<std::array<float, 4>, 7> lines = {{{l, t, r, t},
                                                            {l, t, l, m},
                                                            {r, t, r, m},
                                                            {l, m, r, m},
                                                            {l, m, l, b},
                                                            {r, m, r, b},
                                                            {l, b, r, b}}};
        // Unlit segments are drawn too, in a dim colour. Neighbours share end points, so the later
        // one in the table wins at a joint.
        for (std::size_t i = 0; i < lines.size(); ++i)
            c.Line(lines[i][0], lines[i][1], lines[i][2], lines[i][3], 2.0f, s[i] ? on : off);
        // Comes after the segments so that it lies over the unlit ones. It runs from x = 14.4 on
        // the middle bar to the bottom right corner.
        if (g == 0) c.Line(m * 0.6f, m, r, b, 2.0f, on);  // the leg of the R
        auto texture = std::make_shared<Texture>(W, H, std::move(c.rgba));
        texture->wrapMode = WrapMode::Clamp;
        digits.push_back(std::move(texture));
    }
    return digits;
}

}  // namespace tt::cars
