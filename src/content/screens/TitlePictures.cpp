/*
 * Draws lettering from short polylines instead of a font and composes two pictures with it. Title
 * measures its text first, because the sign's width follows from it, then paints from back to
 * front, so later shapes cover earlier ones. SocialButton has a fixed size and uses the same
 * measurement to centre its two letters. Both hand the finished picture to Sprite::FromPicture.
 * Glyph coordinates are in cell units and become picture units only in Write, or where a width is
 * multiplied by the scale.
 */
#include "content/screens/TitlePictures.h"

#include <string_view>
#include <vector>

#include "game/data/Constants.h"
#include "platform/ui/Sprite.h"

namespace tt::TitlePictures {

namespace {

// [SECTION] Stroke letters: polylines on a cell 4 wide and 6 tall, y down.
using Stroke = std::vector<Vec2>;
using Glyph = std::vector<Stroke>;

constexpr float CELL_WIDTH = 4, CELL_HEIGHT = 6;
constexpr float LETTER_GAP = 1.8f;
constexpr float SPACE = 3.2f;

// The first point is repeated at the end because Write joins only consecutive points and never
// closes a stroke.
const Stroke O_RING = {{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}};

// Latin and Cyrillic letters that look alike are different code points, so each needs its own
// case. A character without a case gets no strokes but still takes up its advance, so a new word
// in Title needs all its letters here.
Glyph GlyphOf(char32_t c) {
    switch (c) {
        case U'T':
        case U'Т':
            return {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}};
        case U'E':
        case U'Е':
            return {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}};
        case U'N':
            return {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}};
        case U'O':
        case U'О':
            return {O_RING};
        case U'W':
            return {{{0, 0}, {1, 6}, {2, 2}, {3, 6}, {4, 0}}};
        case U'S':
            return {{{4, 1},
                     {3, 0},
                     {1, 0},
                     {0, 1},
                     {0, 2},
                     {1, 3},
                     {3, 3},
                     {4, 4},
                     {4, 5},
                     {3, 6},
                     {1, 6},
                     {0, 5}}};
        case U'V':
            return {{{0, 0}, {2, 6}, {4, 0}}};
        case U'K':
            return {{{0, 0}, {0, 6}}, {{4, 0}, {0.4f, 3.4f}}, {{1.5f, 2.5f}, {4, 6}}};
        case U'Д':
            // The feet reach x 4.4 and y 7, outside the cell. Advance still counts a width of 4,
            // so the gap to the next letter shrinks from 1.8 to 1.4 units.
            return {{{0, 7}, {0, 5.5f}, {4.4f, 5.5f}, {4.4f, 7}},
                    {{0.5f, 5.5f}, {1.4f, 0}, {3.6f, 0}, {3.6f, 5.5f}}};
        case U'С':
            return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}};
        case U'Я':
            return {{{4, 6}, {4, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {4, 3}}, {{2, 3}, {0, 6}}};
        case U'Ь':
            return {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}};
        case U'Г':
            return {{{4, 0}, {0, 0}, {0, 6}}};
        case U'Р':
            return {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}};
        case U'В':
            return {{{0, 3},
                     {0, 0},
                     {3, 0},
                     {4, 1},
                     {4, 2},
                     {3, 3},
                     {0, 3},
                     {0, 6},
                     {3, 6},
                     {4, 5},
                     {4, 4},
                     {3, 3}}};
        default:
            return {};
    }
}

float Advance(char32_t c) {
    return c == U' ' ? SPACE : CELL_WIDTH + LETTER_GAP;
}

// The gap after the last character is taken off again: "VK" is 2 × 5.8 − 1.8 = 9.8 units. Without
// the check, empty text would measure −1.8.
float WidthOf(std::u32string_view text) {
    float w = 0;
    for (char32_t c : text) w += Advance(c);
    return text.empty() ? 0 : w - LETTER_GAP;
}

// Writes text with its top-left corner at origin, letters scale units per cell unit.
void Write(Picture& p, std::u32string_view text, Vec2 origin, float scale, float thickness,
           Vec4 color) {
    float x = origin.x;
    for (char32_t c : text) {
        // Segments with round joints: sharp corners (N, W, V) would spike with mitred ones.
        for (const Stroke& stroke : GlyphOf(c))
            for (std::size_t i = 0; i < stroke.size(); ++i) {
                const Vec2 a{x + stroke[i].x * scale, origin.y + stroke[i].y * scale};
                p.FillCircle(a, thickness / 2, color);
                // The last point gets its round end but starts no segment; reading on would run
                // past the stroke.
                if (i + 1 == stroke.size()) break;
                const Vec2 b{x + stroke[i + 1].x * scale, origin.y + stroke[i + 1].y * scale};
                p.Line(a, b, thickness, color);
            }
        x += Advance(c) * scale;
    }
}

// [SECTION] Pictures

const Vec4 SIGN = Rgb(0x1F6B45);
const Vec4 SIGN_RIM = Rgb(0xFFFFFF);
const Vec4 LETTERS = Rgb(0xFFFFFF);
const Vec4 ROUTE = Rgb(0xF4C95D);
const Vec4 SHADOW = Rgb(0x000000, 0.35f);
const Vec4 SOCIAL = Rgb(0x2F6FBF);

constexpr float LETTER_SCALE = 5;
constexpr float MARGIN_X = 18, TOP = 12;
// From the top: letters at 12 to 42, the route at 55, the panel's foot at 66, then 4 units of
// shadow.
constexpr float HEIGHT = 70;

}  // namespace

std::shared_ptr<Sprite> Title(int language) {
    const std::u32string_view name =
        language == Constants::Language::RUS ? U"ДЕСЯТЬ ГОРОДОВ" : U"TEN TOWNS";
    const float textWidth = WidthOf(name) * LETTER_SCALE;
    // "TEN TOWNS" measures 47.8 units, so 239 at scale 5, and the sign is 275 wide.
    const float w = textWidth + 2 * MARGIN_X;
    Picture p(w, HEIGHT);
    p.FillRoundedRect({3, 4}, {w, HEIGHT}, 10, SHADOW);
    p.FillRoundedRect({0, 0}, {w - 3, HEIGHT - 4}, 10, SIGN_RIM);
    p.FillRoundedRect({3, 3}, {w - 6, HEIGHT - 7}, 8, SIGN);
    // The panel is 3 narrower than the picture, so half of that shifts the text left to keep it
    // centred.
    Write(p, name, {MARGIN_X - 1.5f, TOP}, LETTER_SCALE, 3.2f, LETTERS);
    // The route along the sign's foot: a line through the ten towns.
    const float y = HEIGHT - 15, x0 = MARGIN_X, x1 = w - MARGIN_X - 3;
    p.Line({x0, y}, {x1, y}, 2.5f, ROUTE);
    // Ten stops have nine gaps between them; dividing by 9 puts the first on x0 and the last on
    // x1.
    for (int i = 0; i < 10; ++i) p.FillCircle({x0 + (x1 - x0) * float(i) / 9.0f, y}, 3.2f, ROUTE);
    return Sprite::FromPicture(std::move(p));
}

std::shared_ptr<Sprite> SocialButton() {
    Picture p(40, 40);
    p.FillCircle({20, 20}, 20, SOCIAL);
    Write(p, U"VK", {20 - WidthOf(U"VK") * 1.6f / 2, 20 - CELL_HEIGHT * 1.6f / 2}, 1.6f, 2.4f,
          LETTERS);
    return Sprite::FromPicture(std::move(p));
}

}  // namespace tt::TitlePictures
