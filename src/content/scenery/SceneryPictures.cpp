/*
 * Paints the scenery's pictures pixel by pixel on a float canvas and converts the result to bytes
 * with the top row first. Canvas rows count up from the bottom and later strokes cover earlier
 * ones, so the order of calls within a picture decides what hides what. The panoramas share one
 * recipe: a clear sky, height functions of u (0..1 across the width) painted as hill layers from
 * far to near, then the sea, then what stands at the shore. The same height functions give walls
 * and houses their ground. Scatter comes from fixed seeds, so calls share no changing state.
 */
#include "content/scenery/SceneryPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "platform/render/Color.h"

namespace tt::scenery {

// [SECTION] Drawing helpers

namespace {

constexpr float TAU = 6.28318530718f;

// Channels run 0..1 and are not premultiplied by alpha. A literal with three values leaves alpha
// at 1, so {0.2f, 0.55f, 0.85f} is opaque.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(Rgba x, Rgba y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// A drawing surface addressed from the bottom-left corner (y up), wrapping in x so that
// features near an edge continue on the other side.
class Canvas {
  public:
    // The fill's colour matters even at alpha 0: it stays stored in the clear pixels, and Put
    // mixes new paint with it.
    Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}
    int width() const { return w_; }
    int height() const { return h_; }

    void Put(int x, int y, Rgba c) {
        if (y < 0 || y >= h_) return;
        // % keeps the sign of the dividend, hence the second step: with w_ = 1024, x = -1 gives
        // -1, then 1023. Rows are dropped outside the canvas instead of wrapping.
        x = ((x % w_) + w_) % w_;
        Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
        // Paint over what is there; a clear pixel takes the colour as it is.
        const float a = c.a;
        // Colour moves toward c by c.a whatever alpha the pixel had, while alpha only builds up:
        // 0.35 over an opaque pixel leaves it opaque, and 0.35 twice over a clear one gives
        // 0.5775.
        d = {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a,
             d.a + (1.0f - d.a) * a};
    }
    void Rect(int x0, int y0, int x1, int y1, Rgba c) {  // half-open [x0, x1) x [y0, y1)
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, c);
    }
    void Column(int x, int y0, int y1, Rgba bottom, Rgba top) {  // vertical gradient
        // Dividing by the row count less one puts the pure top colour on the last row, y1 - 1. A
        // column of one row would divide by zero, so it takes the bottom colour.
        for (int y = y0; y < y1; ++y)
            Put(x, y, Mix(bottom, top, y1 > y0 + 1 ? float(y - y0) / float(y1 - y0 - 1) : 0));
    }
    void Text(int x, int y, int scale, std::string_view s, Rgba c);  // y: bottom of glyphs
    // A glyph is 5 cells wide plus 1 cell of gap; the gap after the last letter is taken off so
    // that centring is exact. "TAXI" at scale 8 gives 4 * 48 - 8 = 184.
    int TextWidth(int scale, std::string_view s) const {
        return static_cast<int>(s.size()) * 6 * scale - scale;
    }

    Picture Take() const {
        Picture p{w_, h_, std::vector<std::uint8_t>(static_cast<size_t>(w_) * h_ * 4)};
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Rgba& c = px_[static_cast<size_t>(y) * w_ + x];
                // Flips the rows: canvas row 0, the bottom, becomes the last row of the picture.
                std::uint8_t* out = &p.rgba[(static_cast<size_t>(h_ - 1 - y) * w_ + x) * 4];
                const float v[4] = {c.r, c.g, c.b, c.a};
                for (int k = 0; k < 4; ++k) out[k] = UnitToByte(v[k]);
            }
        return p;
    }

  private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// 5x7 capitals for the few words the scenery writes; rows top to bottom, bit 4 leftmost.
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};
constexpr Glyph GLYPHS[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
};

// A character without an entry in GLYPHS, a space or a small letter for instance, draws nothing
// but still advances by a full cell. Glyph row 0 is the top one, so it lands at y + 6 * scale.
void Canvas::Text(int x, int y, int scale, std::string_view s, Rgba c) {
    for (char ch : s) {
        for (const Glyph& g : GLYPHS) {
            if (g.c != ch) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g.rows[row] & (0x10 >> col))
                        Rect(x + col * scale, y + (6 - row) * scale, x + (col + 1) * scale,
                             y + (7 - row) * scale, c);
        }
        x += 6 * scale;
    }
}

// A deterministic hash for scattering houses and rocks: the pictures are the same every run.
float Hash(int n) {
    // Unsigned arithmetic wraps by definition, which the mixing relies on; signed overflow would
    // be undefined. The result lies in 0..1, and rounding to float lets it reach exactly 1 for the
    // very largest values, so callers that scale and truncate must tolerate their upper bound.
    unsigned x = static_cast<unsigned>(n) * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28) + 4)) ^ x) * 277803737u;
    return static_cast<float>((x >> 22) ^ x) / 4294967295.0f;
}

struct Wave {
    float amplitude;
    int frequency;  // whole waves per picture width, so the skyline tiles
    float phase;
};
// Phase counts in whole turns, so 0.25 is a quarter wave. The sum stays within plus or minus the
// total of the amplitudes: 26 + Waves with 9, 5 and 2 ranges over 10..42 rows.
float Waves(float u, std::initializer_list<Wave> waves) {
    float h = 0;
    for (const Wave& w : waves) h += w.amplitude * std::sin(TAU * (w.frequency * u + w.phase));
    return h;
}
// A hill of `height` centred at u0 with half-width `half`, distance measured around the wrap.
float Hill(float u, float u0, float half, float height, float power = 1.5f) {
    // Around the wrap, u = 0.95 and u0 = 0.05 are 0.1 apart, not 0.9. Power 1 gives straight
    // flanks; above 1 the hill is steepest at its peak and runs out gently at its foot: with 1.5,
    // halfway down the flank about 35% of the height is left.
    float d = std::fabs(u - u0);
    d = std::min(d, 1.0f - d);
    return d >= half ? 0.0f : height * std::pow(1.0f - d / half, power);
}

// [SECTION] Panorama layers

constexpr int W = PANORAMA_WIDTH, H = PANORAMA_HEIGHT, HZ = PANORAMA_HORIZON_ROW;
// Panoramas are cleared to this colour at alpha 0, so averaging neighbouring pixels along the
// skyline brings in haze and not black.
constexpr Rgba HAZE{0.72f, 0.78f, 0.84f, 1};

// Paints one opaque layer, sampling height(u) at pixel centres. The gradient is stretched over
// each column's own height, so the top colour follows the skyline. Columns start two rows below
// the horizon to leave no slit above the water; Sea must therefore come later to cover those rows.
// Where the height truncates to 0 or less, nothing is painted and the layers behind stay visible.
template <class F>
void Range(Canvas& c, F height, Rgba bottom, Rgba top) {
    for (int x = 0; x < W; ++x) {
        const float u = (x + 0.5f) / W;
        const int h = static_cast<int>(height(u));
        if (h > 0) c.Column(x, HZ - 2, HZ + h, bottom, top);
    }
}

// Fills the rows below the horizon with opaque water, near colour at the bottom edge and far
// colour at the horizon. It wipes whatever was there, so anything standing in the water or
// reaching below the horizon is drawn after it.
void Sea(Canvas& c, Rgba near, Rgba far, int seed) {
    for (int x = 0; x < W; ++x) c.Column(x, 0, HZ, near, far);
    for (int i = 0; i < 160; ++i) {  // sun glints on the water
        const int y = static_cast<int>(Hash(seed + i) * (HZ - 4));
        const int x = static_cast<int>(Hash(seed + 500 + i) * W);
        // Glints shorten with distance: at y = 0 the random part spans 10 pixels, at y = 59 it
        // spans 10 - 7 = 3.
        const int len = 3 + static_cast<int>(Hash(seed + 900 + i) * (10 - y / 8));
        c.Rect(x, y, x + len, y + 1, {0.85f, 0.9f, 0.95f, 0.35f});
    }
}

// Small houses from u0 to u1 standing on base(u), walls light, roofs tiled red.
template <class F>
void Houses(Canvas& c, float u0, float u1, F base, int seed, float density, int max_height) {
    // Despite its name, density is the step in u between houses, so a smaller value packs them
    // closer: 0.006 is about 6 pixels, and 0.3 to 0.78 then holds about 80 houses. The counter i,
    // not u, picks the random numbers.
    int i = 0;
    for (float u = u0; u < u1; u += density, ++i) {
        const int x = static_cast<int>(u * W + Hash(seed + i) * 4);
        const int w = 3 + static_cast<int>(Hash(seed + 100 + i) * 5);
        // Heights run from 2 up to max_height, the roof's two rows not included; max_height has to
        // be at least 2.
        const int h = 2 + static_cast<int>(Hash(seed + 200 + i) * (max_height - 2));
        // One row lower than the ground, so that no gap shows under a wall where the ground
        // slopes. On flat shore this is the top row of the sea, hence houses are drawn after Sea.
        const int y = HZ + static_cast<int>(base(u)) - 1;
        const float shade = 0.8f + 0.2f * Hash(seed + 300 + i);
        const Rgba wall = Hash(seed + 400 + i) < 0.7f
                              ? Rgba{0.93f * shade, 0.91f * shade, 0.85f * shade}
                              : Rgba{0.9f * shade, 0.78f * shade, 0.55f * shade};
        c.Rect(x, y, x + w, y + h, wall);
        c.Rect(x, y + h, x + w, y + h + 2, {0.72f, 0.33f, 0.22f, 1});
        if (h > 3) c.Rect(x + 1, y + h / 2, x + 2, y + h / 2 + 1, {0.3f, 0.35f, 0.4f, 1});
    }
}

Picture Feodosia() {
    Canvas c(W, H, {HAZE.r, HAZE.g, HAZE.b, 0});
    // Stays at 10 rows or more, so this layer leaves no hole along the horizon.
    auto far = [](float u) { return 26 + Waves(u, {{9, 1, 0.1f}, {5, 3, 0.3f}, {2, 7, 0.6f}}); };
    Range(c, far, {0.56f, 0.62f, 0.62f, 1}, {0.66f, 0.72f, 0.74f, 1});
    // Tepe-Oba, the hill that closes the bay, sinks into the sea toward the town.
    auto hill = [](float u) { return Hill(u, 0.18f, 0.2f, 44, 1.2f) + Hill(u, 0.85f, 0.12f, 22); };
    Range(c, hill, {0.42f, 0.5f, 0.38f, 1}, {0.55f, 0.6f, 0.48f, 1});
    Sea(c, {0.12f, 0.3f, 0.5f, 1}, {0.45f, 0.6f, 0.72f, 1}, 11);
    // The town follows the hill at 35% of its height: at u = 0.3 the hill is about 14.6 rows high
    // and the houses stand about 5 rows up. Between the two hills the shore is flat.
    auto shore = [&](float u) { return std::max(0.0f, hill(u) * 0.35f); };
    Houses(c, 0.3f, 0.78f, shore, 1000, 0.006f, 8);
    Houses(
        c, 0.3f, 0.5f, [&](float u) { return shore(u) + 6; }, 2000, 0.011f, 7);
    // The lighthouse on the cape.
    const int lx = static_cast<int>(0.93f * W);
    c.Rect(lx, HZ - 1, lx + 3, HZ + 18, {0.95f, 0.95f, 0.92f, 1});
    c.Rect(lx, HZ + 8, lx + 3, HZ + 11, {0.8f, 0.2f, 0.15f, 1});
    c.Rect(lx - 1, HZ + 18, lx + 4, HZ + 20, {0.3f, 0.3f, 0.3f, 1});
    return c.Take();
}

Picture Sudak() {
    Canvas c(W, H, {HAZE.r, HAZE.g, HAZE.b, 0});
    auto back = [](float u) { return 52 + Waves(u, {{14, 1, 0.7f}, {8, 2, 0.2f}, {4, 5, 0.4f}}); };
    Range(c, back, {0.55f, 0.6f, 0.68f, 1}, {0.64f, 0.7f, 0.78f, 1});
    // The fortress rock and, beside it, cape Alchak.
    auto rock = [](float u) {
        // The absolute value of the two fast waves adds 0 to 4 rows of roughness and never cuts
        // into the hills.
        return Hill(u, 0.45f, 0.13f, 96, 1.1f) + Hill(u, 0.7f, 0.08f, 48, 1.3f) +
               std::fabs(Waves(u, {{2.5f, 37, 0.1f}, {1.5f, 61, 0.3f}}));
    };
    Range(c, rock, {0.45f, 0.42f, 0.36f, 1}, {0.62f, 0.58f, 0.5f, 1});
    // Walls climb the rock from the shore to the top, with square towers along them.
    const Rgba stone{0.82f, 0.76f, 0.62f, 1};
    for (int x = static_cast<int>(0.36f * W); x < static_cast<int>(0.52f * W); ++x) {
        const float u = (x + 0.5f) / W;
        // The wall runs at 72% of the rock's height. The towers below use the same factor to sit
        // on it, so change both together. Where x / 3 is odd the wall rises two rows more, giving
        // battlements 3 pixels wide with gaps of 3.
        const int top = HZ + static_cast<int>(rock(u) * 0.72f);
        c.Rect(x, top - 5, x + 1, top + ((x / 3) % 2 ? 2 : 0), stone);
    }
    for (int t = 0; t < 7; ++t) {
        // Seven towers from u = 0.365 to 0.497, inside the wall's span of 0.36 to 0.52.
        const float u = 0.365f + t * 0.022f;
        const int x = static_cast<int>(u * W);
        const int top = HZ + static_cast<int>(rock(u) * 0.72f);
        c.Rect(x - 3, top - 6, x + 4, top + 8, stone);
        c.Rect(x - 3, top + 8, x - 1, top + 10, stone);
        c.Rect(x + 2, top + 8, x + 4, top + 10, stone);
    }
    // The watchtower on the summit.
    const int sx = static_cast<int>(0.45f * W);
    const int st = HZ + static_cast<int>(rock(0.45f));
    c.Rect(sx - 4, st - 2, sx + 5, st + 16, stone);
    for (int k = -4; k < 5; k += 3) c.Rect(sx + k, st + 16, sx + k + 2, st + 19, stone);
    Sea(c, {0.1f, 0.28f, 0.45f, 1}, {0.42f, 0.58f, 0.7f, 1}, 22);
    Houses(
        c, 0.55f, 0.66f, [](float) { return 0.0f; }, 3000, 0.007f, 6);
    return c.Take();
}

Picture Alushta() {
    Canvas c(W, H, {HAZE.r, HAZE.g, HAZE.b, 0});
    auto range = [](float u) {
        // Chatyr-Dag's table top on the left, Demerdzhi's jagged crest on the right.
        float h = 78 + Waves(u, {{16, 1, 0.15f}, {7, 3, 0.5f}, {3, 9, 0.2f}});
        // The table is flat within 0.07 of its centre, then drops 900 rows per unit of u: at the
        // edge, 0.06 further out, it has lost 54 of its 152 rows. Taking the maximum lets the
        // ridge behind take over wherever it is higher.
        float d = std::fabs(u - 0.28f);
        if (d < 0.13f)
            h = std::max(h, 152 - std::max(0.0f, d - 0.07f) * 900 + Waves(u, {{2, 41, 0}}));
        // A triangle wave with 23 teeth per picture width scales the crest between 82% and 100%;
        // about four teeth fall on the mountain, which is 0.18 wide.
        h = std::max(h, Hill(u, 0.63f, 0.09f, 140, 1.0f) *
                            (0.82f + 0.18f * std::fabs(std::fmod(23 * u, 1.0f) * 2 - 1)));
        return h;
    };
    Range(c, range, {0.48f, 0.54f, 0.66f, 1}, {0.66f, 0.7f, 0.8f, 1});
    auto forest = [](float u) {
        return 38 + Waves(u, {{10, 2, 0.35f}, {4, 5, 0.1f}, {1.5f, 29, 0}});
    };
    Range(c, forest, {0.2f, 0.3f, 0.22f, 1}, {0.3f, 0.42f, 0.32f, 1});
    Sea(c, {0.1f, 0.26f, 0.44f, 1}, {0.4f, 0.55f, 0.68f, 1}, 33);
    Houses(
        c, 0.4f, 0.85f, [](float u) { return std::max(0.0f, 6 + 5 * std::sin(TAU * 2 * u)); }, 4000,
        0.008f, 7);
    return c.Take();
}

Picture Yalta() {
    Canvas c(W, H, {HAZE.r, HAZE.g, HAZE.b, 0});
    // The ridge rises on both sides of the bay: high at the picture's edges, low in the middle,
    // so two copies side by side close the amphitheatre. Ai-Petri's teeth stand on it.
    auto ridge = [](float u) {
        // About 148 rows at the picture's edges and 44 in the middle, give or take 7.
        float h = 96 + 52 * std::cos(TAU * u) + Waves(u, {{5, 4, 0.2f}, {2, 13, 0.4f}});
        float d = std::fabs(u - 0.12f);
        // The absolute sine peaks 140 times per width, so a strip 0.06 wide carries about eight
        // teeth of up to 10 rows.
        if (d < 0.03f) h += 10 * std::fabs(std::sin(TAU * 70 * u));
        return h;
    };
    Range(c, ridge, {0.5f, 0.56f, 0.66f, 1}, {0.62f, 0.66f, 0.74f, 1});
    // Also the ground of the town's terraces, so changing it moves the houses. In the middle it is
    // about 24 rows high: the lowest terrace gets 24 * 0.08 - 2, clamped to 0, and the top one 24
    // * 0.52 - 2, about 10.
    auto slope = [&](float u) { return ridge(u) * 0.55f + Waves(u, {{3, 7, 0.1f}}); };
    Range(c, slope, {0.2f, 0.34f, 0.22f, 1}, {0.28f, 0.42f, 0.3f, 1});
    Sea(c, {0.08f, 0.26f, 0.46f, 1}, {0.38f, 0.56f, 0.7f, 1}, 44);
    // The town climbs the lower slopes in terraces.
    for (int row = 0; row < 5; ++row)
        Houses(
            c, 0.0f, 1.0f,
            [&, row](float u) { return std::max(0.0f, slope(u) * (0.08f + 0.11f * row) - 2); },
            5000 + 1000 * row, 0.007f + 0.004f * row, 7 - row);
    // The pier.
    c.Rect(static_cast<int>(0.5f * W), HZ - 3, static_cast<int>(0.54f * W), HZ - 1,
           {0.85f, 0.85f, 0.8f, 1});
    return c.Take();
}

Picture Sevastopol() {
    Canvas c(W, H, {HAZE.r, HAZE.g, HAZE.b, 0});
    // A low plateau over cliffs, broken by the mouth of the bay.
    auto coast = [](float u) {
        float h = 20 + Waves(u, {{4, 2, 0.3f}, {2, 9, 0.1f}});
        float d = std::fabs(u - 0.36f);
        // Opens the bay: the height is 0 within 0.035 of the centre and climbs back to full at
        // 0.06, so 0.0475 gives half. The houses below stop at 0.3 and resume at 0.42, exactly
        // these outer edges; widening the mouth means moving them too.
        if (d < 0.06f) h *= std::clamp((d - 0.035f) / 0.025f, 0.0f, 1.0f);
        return h;
    };
    Range(c, coast, {0.62f, 0.58f, 0.48f, 1}, {0.55f, 0.58f, 0.46f, 1});
    Sea(c, {0.1f, 0.27f, 0.46f, 1}, {0.42f, 0.57f, 0.7f, 1}, 55);
    // White stone town on the plateau, a few taller blocks among it.
    Houses(c, 0.42f, 0.95f, coast, 6000, 0.006f, 12);
    Houses(c, 0.02f, 0.3f, coast, 7000, 0.008f, 9);
    // The monument on its rock in the water: a column with the eagle.
    const int mx = static_cast<int>(0.36f * W);
    c.Rect(mx - 5, HZ - 8, mx + 6, HZ - 4, {0.4f, 0.38f, 0.35f, 1});
    c.Rect(mx - 1, HZ - 4, mx + 2, HZ + 26, {0.88f, 0.86f, 0.8f, 1});
    c.Rect(mx - 3, HZ + 26, mx + 4, HZ + 28, {0.88f, 0.86f, 0.8f, 1});
    c.Rect(mx - 4, HZ + 28, mx + 5, HZ + 31, {0.3f, 0.28f, 0.22f, 1});
    // A grey ship on the roads.
    const int bx = static_cast<int>(0.62f * W);
    c.Rect(bx, HZ - 3, bx + 40, HZ + 1, {0.45f, 0.48f, 0.5f, 1});
    c.Rect(bx + 12, HZ + 1, bx + 26, HZ + 7, {0.5f, 0.53f, 0.56f, 1});
    c.Rect(bx + 18, HZ + 7, bx + 20, HZ + 14, {0.4f, 0.42f, 0.45f, 1});
    return c.Take();
}

}  // namespace

// [SECTION] Pictures

Picture MakePanorama(int entry) {
    switch (entry) {
        case 0:
            return Feodosia();
        case 1:
            return Sudak();
        case 2:
            return Alushta();
        case 3:
            return Yalta();
        // Takes entry 4 and also any value out of range.
        default:
            return Sevastopol();
    }
}

Picture MakeAdvert(int index) {
    constexpr int w = 256, h = 128;
    const Rgba white{1, 1, 1, 1};
    // The double modulo keeps negative indexes in range: -1 picks advert 3.
    switch (((index % ADVERT_COUNT) + ADVERT_COUNT) % ADVERT_COUNT) {
        case 0: {  // the seaside hotel: sun over the sea
            Canvas c(w, h, {0.35f, 0.65f, 0.95f, 1});
            for (int y = 0; y < 50; ++y)
                c.Rect(0, y, w, y + 1, Mix({0.05f, 0.3f, 0.6f}, {0.2f, 0.55f, 0.85f}, y / 50.f));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x - 200) * (x - 200) + (y - 70) * (y - 70) < 400)
                        c.Put(x, y, {1, 0.8f, 0.2f, 1});
            c.Text(16, 70, 6, "HOTEL", white);
            return c.Take();
        }
        case 1: {  // the taxi: chequers and a black word on yellow
            Canvas c(w, h, {1, 0.83f, 0.1f, 1});
            for (int x = 0; x < w; x += 16)
                c.Rect(x, (x / 16) % 2 ? 0 : 8, x + 8, (x / 16) % 2 ? 8 : 16,
                       {0.05f, 0.05f, 0.05f, 1});
            c.Text(w / 2 - c.TextWidth(8, "TAXI") / 2, 40, 8, "TAXI", {0.05f, 0.05f, 0.05f, 1});
            return c.Take();
        }
        case 2: {  // kvass: a brown barrel on red
            Canvas c(w, h, {0.78f, 0.12f, 0.1f, 1});
            c.Rect(170, 20, 236, 108, {0.55f, 0.33f, 0.12f, 1});
            c.Rect(170, 38, 236, 44, {0.3f, 0.3f, 0.32f, 1});
            c.Rect(170, 84, 236, 90, {0.3f, 0.3f, 0.32f, 1});
            c.Text(16, 46, 7, "KVAS", white);
            return c.Take();
        }
        default: {  // the radio station: waves on deep blue
            Canvas c(w, h, {0.1f, 0.12f, 0.35f, 1});
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k)
                    c.Rect(x, 20 + k * 8 + static_cast<int>(6 * std::sin(x * 0.08f + k)), x + 1,
                           23 + k * 8 + static_cast<int>(6 * std::sin(x * 0.08f + k)),
                           {0.3f, 0.8f, 1, 1});
            c.Text(w / 2 - c.TextWidth(7, "RADIO") / 2, 60, 7, "RADIO", white);
            return c.Take();
        }
    }
}

// Kind 0 is the start gate; any other value draws the checkpoint. Canvas rows 64..127 hold the
// banner and end up in the picture's top half after the flip in Take.
Picture MakeGate(int kind) {
    constexpr int w = 256, h = 128;
    const Rgba white{1, 1, 1, 1}, black{0.05f, 0.05f, 0.05f, 1}, red{0.85f, 0.1f, 0.08f, 1};
    Canvas c(w, h, white);
    // Posts (bottom half): red and white bands.
    for (int y = 0; y < 64; y += 16) c.Rect(0, y, w, y + 8, red);
    if (kind == 0) {
        c.Rect(0, 64, w, 128, {0.1f, 0.25f, 0.65f, 1});
        for (int x = 0; x < w; x += 8) {
            const bool odd = (x / 8) % 2;
            c.Rect(x, odd ? 64 : 70, x + 8, odd ? 70 : 76, black);
            c.Rect(x, odd ? 116 : 122, x + 8, odd ? 122 : 128, black);
        }
        // The letters are 35 rows high and fill rows 79..113, between the chequers that end at row
        // 75 and those that begin at 116.
        c.Text(w / 2 - c.TextWidth(5, "START") / 2, 79, 5, "START", white);
    } else {
        c.Rect(0, 64, w, 128, red);
        c.Rect(0, 68, w, 71, white);
        c.Rect(0, 121, w, 124, white);
        // Scale 4 is the largest that fits: the word is 236 of 256 pixels wide. At 5 it would be
        // 295 and wrap over its own start.
        c.Text(w / 2 - c.TextWidth(4, "CHECKPOINT") / 2, 82, 4, "CHECKPOINT", white);
    }
    return c.Take();
}

Picture MakeWindowDark() {
    Canvas c(64, 64, {0.12f, 0.15f, 0.2f, 1});
    for (int y = 0; y < 64; ++y)  // a pale reflection of the sky across the glass
        for (int x = 0; x < 64; ++x)
            if (std::abs(x - y + 10) < 6) c.Put(x, y, {0.4f, 0.45f, 0.5f, 0.35f});
    const Rgba frame{0.85f, 0.85f, 0.82f, 1};
    c.Rect(0, 0, 64, 4, frame), c.Rect(0, 60, 64, 64, frame);
    c.Rect(0, 0, 4, 64, frame), c.Rect(60, 0, 64, 64, frame);
    // The bars have the same coordinates as in MakeWindowLit, so the frame stays put when the
    // looks are swapped. They are painted last to cover the reflection.
    c.Rect(30, 0, 34, 64, frame), c.Rect(0, 40, 64, 43, frame);
    return c.Take();
}

Picture MakeWindowLit() {
    Canvas c(64, 64, {1.0f, 0.82f, 0.45f, 1});
    for (int y = 0; y < 64; ++y)  // brighter toward the ceiling lamp
        c.Rect(0, y, 64, y + 1, Mix({0.95f, 0.7f, 0.35f}, {1.0f, 0.92f, 0.65f}, y / 63.f));
    const Rgba curtain{0.85f, 0.45f, 0.25f, 1};
    c.Rect(4, 4, 12, 60, curtain), c.Rect(52, 4, 60, 60, curtain);
    const Rgba frame{0.35f, 0.3f, 0.25f, 1};
    c.Rect(0, 0, 64, 4, frame), c.Rect(0, 60, 64, 64, frame);
    c.Rect(0, 0, 4, 64, frame), c.Rect(60, 0, 64, 64, frame);
    c.Rect(30, 0, 34, 64, frame), c.Rect(0, 40, 64, 43, frame);
    return c.Take();
}

Picture MakeLightPool() {
    constexpr int n = 64;
    // The clear fill already has the pool's colour because Put mixes by alpha: on black, a pixel
    // at alpha 0.2 would keep only a fifth of its brightness.
    Canvas c(n, n, {1, 0.85f, 0.55f, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Falls off quadratically and reaches 0 at the rim: halfway out, 0.8 * 0.25 = 0.2.
            const float a = r >= 1 ? 0 : 0.8f * (1 - r) * (1 - r);
            c.Rect(x, y, x + 1, y + 1, {1, 0.85f, 0.55f, 0});
            c.Put(x, y, {1, 0.85f, 0.55f, a});
        }
    return c.Take();
}

Picture MakeContactShadow(float squareness) {
    constexpr int n = 64;
    constexpr float DARKEST = 0.62f;
    Canvas c(n, n, {0, 0, 0, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = std::abs((x + 0.5f) / n * 2 - 1),
                        dy = std::abs((y + 0.5f) / n * 2 - 1);
            // The distance is a power norm that equals 1 on the rim; squareness must be above 0.
            // At dx = dy = 0.7 it is 0.99 for squareness 2 but 0.83 for 4, so higher values push
            // the shadow into the corners.
            const float r =
                std::pow(std::pow(dx, squareness) + std::pow(dy, squareness), 1.0f / squareness);
            // Full darkness holds out to r = 0.35, then a smooth step fades it to nothing at r = 1
            // without a visible edge.
            const float t = std::clamp((1.0f - r) / 0.65f, 0.0f, 1.0f);
            c.Put(x, y, {0, 0, 0, DARKEST * t * t * (3 - 2 * t)});
        }
    return c.Take();
}

Picture MakeLampGlow() {
    constexpr int n = 32;
    Canvas c(n, n, {1, 0.9f, 0.7f, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r >= 1) continue;
            // 1 up to r = 0.25 and 0 from 0.35 on. Mix blends alpha as well, so the core is fully
            // opaque while the halo around it starts at about half.
            const float core = std::clamp((0.35f - r) / 0.1f, 0.0f, 1.0f);
            c.Put(x, y, Mix({1, 0.85f, 0.55f, (1 - r) * (1 - r)}, {1, 1, 0.95f, 1}, core));
        }
    return c.Take();
}

}  // namespace tt::scenery
