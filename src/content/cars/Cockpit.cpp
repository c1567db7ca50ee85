/*
 * Paints the cockpit's pictures pixel by pixel in memory: the sheet with both dials, the cabin's
 * trim sheet and the gear digits. The three makers each draw on a Canvas, where a later stroke
 * replaces what lies under it, so the order of drawing decides what shows. They then hand its
 * pixels to a Texture. Rows run downward here while texture coordinates run upward, so the first
 * row lies at v = 1, and the UV constants in the header must follow any change of layout. Calls
 * share nothing but constant stroke and segment tables.
 */
#include "content/cars/Cockpit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace tt::cars {

namespace {

// The dials' strokes, margins and letters are measured in fixed pixels, so another size here
// changes their proportions as well as the sharpness.
constexpr int DIAL = 256;  // pixels per dial; the sheet is two dials wide

struct Canvas {
    int width, height;
    // Four bytes a pixel, row after row from the top; all zero at first, so whatever is never
    // drawn stays transparent black.
    std::vector<std::uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    // Replaces the pixel without blending and ignores points off the canvas, so strokes may run
    // over its edge. Nothing stops a stroke from crossing between the two dials of one sheet.
    void Set(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        // Adding a half rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. Components must
        // lie in 0..1, or the result does not fit the byte.
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f);
    }
    // A thick line from (x0, y0) to (x1, y1), pixels with y down.
    void Line(float x0, float y0, float x1, float y1, float thickness, Color c) {
        const float len = std::hypot(x1 - x0, y1 - y0);
        // Two stamps per pixel of length leave no gaps; the extra one keeps the division below
        // from being by zero when both ends coincide.
        const int steps = static_cast<int>(len * 2) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            const float cx = x0 + (x1 - x0) * t, cy = y0 + (y1 - y0) * t;
            // Stamps a disc at each step, so thickness is a radius: 3 draws a line about 6 pixels
            // wide.
            for (float dy = -thickness; dy <= thickness; dy += 0.5f)
                for (float dx = -thickness; dx <= thickness; dx += 0.5f)
                    if (dx * dx + dy * dy <= thickness * thickness)
                        Set(static_cast<int>(cx + dx), static_cast<int>(cy + dy), c);
        }
    }
    // The right and lower bounds are left out, so a strip ending at 138 and one starting at 138
    // meet without overlapping.
    void Fill(int x0, int y0, int x1, int y1, Color c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
};

// A small stroke font on a 4 x 6 grid (y down): the digits and the letters of the units.
struct Stroke {
    float x0, y0, x1, y1;
};
// The tables are built on the first call and live on, so the returned reference stays valid. An
// unknown character has no strokes, yet Write still leaves its space blank.
const std::vector<Stroke>& GlyphStrokes(char ch) {
    static const std::vector<Stroke> none;
    static const std::array<std::vector<Stroke>, 10> digits = {{
        {{0, 0, 4, 0}, {4, 0, 4, 6}, {4, 6, 0, 6}, {0, 6, 0, 0}},                // 0
        {{1, 1, 2, 0}, {2, 0, 2, 6}, {1, 6, 3, 6}},                              // 1
        {{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 3}, {0, 3, 0, 6}, {0, 6, 4, 6}},  // 2
        {{0, 0, 4, 0}, {4, 0, 4, 6}, {4, 6, 0, 6}, {1, 3, 4, 3}},                // 3
        {{0, 0, 0, 3}, {0, 3, 4, 3}, {4, 0, 4, 6}},                              // 4
        {{4, 0, 0, 0}, {0, 0, 0, 3}, {0, 3, 4, 3}, {4, 3, 4, 6}, {4, 6, 0, 6}},  // 5
        {{4, 0, 0, 0}, {0, 0, 0, 6}, {0, 6, 4, 6}, {4, 6, 4, 3}, {4, 3, 0, 3}},  // 6
        {{0, 0, 4, 0}, {4, 0, 1, 6}},                                            // 7
        {{0, 0, 4, 0}, {4, 0, 4, 6}, {4, 6, 0, 6}, {0, 6, 0, 0}, {0, 3, 4, 3}},  // 8
        {{4, 3, 0, 3}, {0, 3, 0, 0}, {0, 0, 4, 0}, {4, 0, 4, 6}, {4, 6, 0, 6}},  // 9
    }};
    static const std::vector<Stroke> k = {{0, 0, 0, 6}, {0, 4, 3, 2}, {1, 3.4f, 3, 6}};
    static const std::vector<Stroke> m = {{0, 2, 0, 6}, {0, 2, 4, 2}, {2, 2, 2, 6}, {4, 2, 4, 6}};
    static const std::vector<Stroke> h = {{0, 0, 0, 6}, {0, 2, 4, 2}, {4, 2, 4, 6}};
    static const std::vector<Stroke> r = {{0, 2, 0, 6}, {0, 3, 2, 2}, {2, 2, 4, 2}};
    // The stem runs to 8, two units below the line the other letters stand on.
    static const std::vector<Stroke> p = {{0, 2, 0, 8}, {0, 2, 4, 2}, {4, 2, 4, 5}, {4, 5, 0, 5}};
    static const std::vector<Stroke> x = {{0, 2, 4, 6}, {4, 2, 0, 6}};
    static const std::vector<Stroke> slash = {{3.5f, 0, 0.5f, 6}};
    if (ch >= '0' && ch <= '9') return digits[ch - '0'];
    switch (ch) {
        case 'k':
            return k;
        case 'm':
            return m;
        case 'h':
            return h;
        case 'r':
            return r;
        case 'p':
            return p;
        case 'x':
            return x;
        case '/':
            return slash;
        default:
            return none;
    }
}

// Writes text centred on (cx, cy), each glyph size pixels tall.
void Write(Canvas& c, const char* text, float cx, float cy, float size, Color color) {
    // A glyph is 4 units wide and the advance 5.5, which leaves a gap of 1.5 units between
    // neighbours.
    const float unit = size / 6.0f, advance = unit * 5.5f;
    int n = 0;
    for (const char* t = text; *t; ++t) ++n;
    // Half a gap is added because the last glyph's gap is empty. At size 18 a unit is 3, so two
    // glyphs start at cx - 14.25 and end at cx + 14.25.
    float x = cx - advance * n * 0.5f + unit * 0.75f;
    const float y = cy - size * 0.5f;
    // Small text would otherwise get strokes too thin to cover their pixels.
    const float weight = std::max(1.0f, size / 12.0f);
    for (const char* t = text; *t; ++t, x += advance)
        for (const Stroke& s : GlyphStrokes(*t))
            c.Line(x + s.x0 * unit, y + s.y0 * unit, x + s.x1 * unit, y + s.y1 * unit, weight,
                   color);
}

// The needle points along (-cos a, -sin a) in the dial's plane (x right, y up) at angle a.
void DrawDial(Canvas& c, int left, const DialScale& s) {
    const float cx = left + DIAL * 0.5f, cy = DIAL * 0.5f, r = DIAL * 0.5f - 3.0f;
    const Color face = Rgb8(14, 14, 16), rim = Rgb8(150, 150, 156), tick = Rgb8(240, 240, 230),
                red = Rgb8(225, 45, 35);
    for (int y = 0; y < DIAL; ++y)
        for (int x = 0; x < DIAL; ++x) {
            // Here x counts from this dial's own left edge, so the distance is taken from DIAL / 2
            // and not from cx, which includes left.
            const float d = std::hypot(x + 0.5f - DIAL * 0.5f, y + 0.5f - cy);
            if (d <= r) c.Set(left + x, y, d > r - 6.0f ? rim : face);
        }
    // Turns a value into a pixel on the needle's line at that reading, so marks and needle agree.
    // The sine is added because rows run downward: with angles from 0 to -180, half of value_max
    // gives -90 and lands straight above the hub. value_max must not be 0.
    const auto at = [&](int value, float radius) {
        const float f = static_cast<float>(value) / static_cast<float>(s.value_max);
        const float a = (s.angle_zero + f * (s.angle_max - s.angle_zero)) * PI / 180.0f;
        return std::array<float, 2>{cx - std::cos(a) * radius, cy + std::sin(a) * radius};
    };
    // The last eighth of the range is red: for 6000 it starts above 5250, so the marks at 5500 and
    // 6000 are red.
    const int red_from = s.value_max - s.value_max / 8;
    // Every second mark is a minor one, halfway between ticks. tick_step must be at least 2, or
    // the halved step is 0 and the loop never ends.
    for (int v = 0; v <= s.value_max; v += s.tick_step / 2) {
        const bool major = v % s.tick_step == 0;
        // Marks end 9 pixels inside the edge, so a major one, with its radius of 3, just reaches
        // the 6-pixel rim.
        const auto p0 = at(v, major ? r - 30.0f : r - 20.0f), p1 = at(v, r - 9.0f);
        c.Line(p0[0], p0[1], p1[0], p1[1], major ? 3.0f : 1.6f, v > red_from ? red : tick);
    }
    for (int v = 0; v <= s.value_max; v += s.label_step) {
        const auto p = at(v, r - 52.0f);
        Write(c, std::to_string(v / s.label_divisor).c_str(), p[0], p[1], 18.0f,
              v > red_from ? red : tick);
    }
    Write(c, s.unit, cx, cy + r * 0.42f, 16.0f, tick);
    if (s.unit2) Write(c, s.unit2, cx, cy + r * 0.42f + 22.0f, 13.0f, tick);
    // Hub.
    for (int y = -11; y <= 11; ++y)
        for (int x = -11; x <= 11; ++x)
            if (x * x + y * y <= 121)
                c.Set(static_cast<int>(cx) + x, static_cast<int>(cy) + y, rim);
}

// A little grain: the same pattern everywhere, so that no two sheets differ but by colour.
float Grain(int x, int y) {
    // A hash of the position alone, so the sheets come out the same on each run. Unsigned
    // arithmetic is needed, since its overflow wraps by definition.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Eight bits of the hash become a value from -0.5 to 0.5, which averages near zero and so
    // leaves the overall brightness alone.
    return static_cast<float>((h >> 16) & 0xFF) / 255.0f - 0.5f;
}

// Clamping keeps brightened colours within what Canvas::Set can store; the result is opaque
// whatever alpha came in.
Color Shade(const Color& c, float k) {
    return Color(std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
                 std::clamp(c.b * k, 0.0f, 1.0f), 1.0f);
}

// Seven segments: top, top-left, top-right, middle, bottom-left, bottom-right, bottom.
using Segments = std::array<bool, 7>;
// The row is the gear index, so R is 0, N is 1 and first gear is 2; PlayerCars.cpp starts the
// display on row 1.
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
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) c.Set(x, y, WHITE);  // the needles' patch, top-left
    // The pixels are moved out, so nothing may be drawn on c after this.
    auto texture = std::make_shared<Texture>(c.width, c.height, std::move(c.rgba));
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

// The sweep is compared without its sign, so dials turning either way are treated alike.
DialScale RpmScale(float angle_zero, float angle_max, float rpm_max) {
    // A short sweep numbers every other thousand, so that the numbers stand apart.
    const int label = std::abs(angle_max - angle_zero) < 180.0f ? 2000 : 1000;
    // With a range of 8000 and a label step of 2000 the dial reads 0, 2, 4, 6, 8 above "x1000".
    return {angle_zero, angle_max, static_cast<int>(rpm_max), 1000, label, 1000, "rpm", "x1000"};
}

DialScale SpeedScale(float angle_zero, float angle_max, float speed_max) {
    // Any fraction is dropped. DrawDial halves the tick step, so minor marks also appear every 10
    // km/h.
    const int max = static_cast<int>(speed_max);
    // A tick every 20 km/h, a number every 40.
    return {angle_zero, angle_max, max, 20, 40, 1, "km/h", nullptr};
}

std::shared_ptr<Texture> MakeCabinSheet(const CabinColors& colors) {
    constexpr int S = 256, HALF = S / 2;
    Canvas c(S, S);
    // Door card (left half, y down): vinyl grain, a cloth insert, the armrest and its handle,
    // the pocket, a speaker grille.
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < HALF; ++x) {
            const bool insert = y > 40 && y < 120 && x > 10 && x < HALF - 10;
            const Color base = insert ? colors.insert : colors.door;
            // Grain spans half a unit either way, so the cloth varies by 9 percent and the vinyl
            // by 4.
            c.Set(x, y, Shade(base, 1.0f + Grain(x, y) * (insert ? 0.18f : 0.08f)));
        }
    // The armrest and the parts after it are painted over the grained card, so they must follow
    // the loop above.
    c.Fill(6, 120, HALF - 6, 138, Shade(colors.door, 1.35f));  // armrest
    c.Fill(6, 138, HALF - 6, 142, Shade(colors.door, 0.6f));
    c.Fill(78, 108, 104, 116, Rgb8(150, 150, 150));              // handle
    c.Fill(14, 196, HALF - 14, 236, Shade(colors.door, 0.55f));  // pocket
    for (int i = 0; i < 5; ++i)
        c.Line(20, 160 + i * 6.0f, 50, 160 + i * 6.0f, 1.0f, Shade(colors.door, 0.5f));
    // Dashboard face (top right quarter): grain, two vents and a seam.
    for (int y = 0; y < HALF; ++y)
        for (int x = HALF; x < S; ++x) c.Set(x, y, Shade(colors.dash, 1.0f + Grain(x, y) * 0.12f));
    // Left edges at 142 and 202 with a width of 40 leave 14 pixels free at either side of the
    // quarter.
    for (int vent : {HALF + 14, S - 54}) {
        c.Fill(vent, 24, vent + 40, 52, Rgb8(16, 16, 18));
        for (int i = 0; i < 4; ++i)
            c.Line(vent + 2.0f, 28 + i * 7.0f, vent + 38.0f, 28 + i * 7.0f, 1.0f,
                   Shade(colors.dash, 0.8f));
    }
    c.Line(HALF, 8, S, 8, 1.0f, Shade(colors.dash, 1.4f));
    // Plain light patch (bottom right quarter) for vertex-coloured parts.
    c.Fill(HALF, HALF, S, S, Rgb8(235, 235, 235));
    auto texture = std::make_shared<Texture>(c.width, c.height, std::move(c.rgba));
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

std::vector<std::shared_ptr<Texture>> MakeGearDigits() {
    constexpr int W = 32, H = 48;
    const Color on = Rgb8(120, 255, 140), off = Rgb8(18, 40, 22), back = Rgb8(6, 12, 8);
    std::vector<std::shared_ptr<Texture>> digits;
    // The pictures are added in the order of GLYPHS, so a gear index picks its picture directly.
    for (std::size_t g = 0; g < GLYPHS.size(); ++g) {
        Canvas c(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) c.Set(x, y, back);
        const Segments& s = GLYPHS[g];
        const float l = 7, r = W - 7, t = 6, m = H * 0.5f, b = H - 6;
        // These lines must keep the order described at Segments, because s[i] lights lines[i].
        const std::array<std::array<float, 4>, 7> lines = {{{l, t, r, t},
                                                            {l, t, l, m},
                                                            {r, t, r, m},
                                                            {l, m, r, m},
                                                            {l, m, l, b},
                                                            {r, m, r, b},
                                                            {l, b, r, b}}};
        // Unlit segments are drawn too, in a dark green slightly brighter than the background.
        for (std::size_t i = 0; i < lines.size(); ++i)
            c.Line(lines[i][0], lines[i][1], lines[i][2], lines[i][3], 2.0f, s[i] ? on : off);
        // R has its lower right segment off; this slanted stroke from (14.4, 24) to (25, 42)
        // stands in for it, drawn last so that dim segments do not cover it.
        if (g == 0) c.Line(m * 0.6f, m, r, b, 2.0f, on);  // the leg of the R
        auto texture = std::make_shared<Texture>(W, H, std::move(c.rgba));
        texture->wrapMode = WrapMode::Clamp;
        digits.push_back(std::move(texture));
    }
    return digits;
}

}  // namespace tt::cars
