/*
 * Paints three fixed scenes, one of which Draw picks by index. Each scene fills a Picture of its
 * own from back to front, so the order of the calls decides what covers what. Coordinates are in
 * picture units with y growing downwards. Nothing is random and no state is kept between calls, so
 * an index gives the same picture each time.
 */
#include "platform/ads/HouseAdverts.h"
#include "platform/engine/Math.h"

#include <cmath>

namespace tt::house {

namespace {

constexpr float W = WIDTH, H = HEIGHT;

const Vec4 NIGHT = Rgb(0x141B33);
const Vec4 DUSK = Rgb(0x3C3F6B);
const Vec4 GLOW = Rgb(0xE9875F);
const Vec4 SUN = Rgb(0xFFD48A);
const Vec4 SEA = Rgb(0x275078);
const Vec4 SEA_LIGHT = Rgb(0x5C8DB8);
const Vec4 ROAD = Rgb(0x33363D);
const Vec4 DASH = Rgb(0xF2E6B8);
const Vec4 GRASS = Rgb(0x27412F);
const Vec4 PAINT = Rgb(0xC8372D);
const Vec4 PAINT_DARK = Rgb(0x8E211B);
const Vec4 GLASS = Rgb(0x9FC6E8);
const Vec4 TYRE = Rgb(0x1B1D22);
const Vec4 HUB = Rgb(0xB8C2CF);
const Vec4 LAMP = Rgb(0xFFF1B8);
const Vec4 WALL = Rgb(0xD9CBB0);
const Vec4 WALL_SHADE = Rgb(0xB6A488);
const Vec4 ROOF = Rgb(0x9C4A32);
const Vec4 WINDOW = Rgb(0xFFD66B);
const Vec4 GOLD = Rgb(0xF2C14E);
const Vec4 GOLD_DARK = Rgb(0xB5862A);
const Vec4 LEAF = Rgb(0x5FA05A);
const Vec4 WHITE = Rgb(0xFFFFFF);

// Three flat bands, not a gradient: with the horizon at 96 they end at 43.2, 76.8 and 96.
void Sky(Picture& p, float horizon) {
    p.FillRect({0, 0}, {W, horizon * 0.45f}, NIGHT);
    p.FillRect({0, horizon * 0.45f}, {W, horizon * 0.8f}, DUSK);
    p.FillRect({0, horizon * 0.8f}, {W, horizon}, GLOW);
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius, giving five tips.
// The first angle points straight up because y grows downwards: around (160, 24) with radius 11
// the first tip is at (160, 13).
std::vector<Vec2> Star(Vec2 c, float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float a = -PI / 2 + float(i) * PI / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return points;
}

// A saloon facing right on the coast road at dusk, its lamps on.
Picture CoastRoad() {
    Picture p(W, H);
    constexpr float HORIZON = 96;
    Sky(p, HORIZON);
    // The sun reaches down to 108, and the sea painted next from 94 covers its lower part, so it
    // seems to be setting.
    p.FillCircle({236, HORIZON - 4}, 16, SUN);
    p.FillRect({0, HORIZON - 2}, {W, 124}, SEA);
    for (float y : {104.0f, 112.0f, 119.0f})
        p.Line({30 + y, y}, {120 + y * 1.2f, y}, 1.0f, SEA_LIGHT);
    p.FillRect({0, 124}, {W, H}, GRASS);
    p.FillRect({0, 132}, {W, 170}, ROAD);
    for (float x = 8; x < W; x += 40) p.FillRect({x, 150}, {x + 20, 152}, DASH);
    // The car: body, cabin, windows, lamps, wheels.
    p.FillRoundedRect({86, 122}, {226, 150}, 6, PAINT);
    p.FillPolygon({{112, 122}, {130, 100}, {186, 100}, {206, 122}}, PAINT);
    p.FillPolygon({{118, 121}, {133, 104}, {156, 104}, {156, 121}}, GLASS);
    p.FillPolygon({{160, 121}, {160, 104}, {183, 104}, {199, 121}}, GLASS);
    p.FillRect({86, 140}, {226, 144}, PAINT_DARK);
    p.FillRoundedRect({218, 126}, {228, 133}, 2, LAMP);
    // The lamp's beam is a quarter opaque, so it is painted after the scenery it has to tint.
    p.FillPolygon({{228, 127}, {300, 118}, {300, 146}, {228, 133}}, Rgb(0xFFF1B8, 0.25f));
    // Wheels come after the body, whose lower edge at 150 runs through their centres.
    for (float x : {118.0f, 196.0f}) {
        p.FillCircle({x, 150}, 12, TYRE);
        p.FillCircle({x, 150}, 5, HUB);
    }
    return p;
}

// The route's towns above the sea, windows lit, the ten stops along a road beneath.
Picture Towns() {
    Picture p(W, H);
    constexpr float HORIZON = 118;
    Sky(p, HORIZON);
    p.FillRect({0, HORIZON}, {W, H}, SEA);
    for (float x = 14, i = 0; x < W - 10; x += 31, ++i) {
        // Varies the heights without random numbers: the first four houses are 30, 53, 38 and 61
        // high. The remainder stays below 38, so no wall reaches 68.
        const float h = 30 + std::fmod(i * 23.0f, 38.0f);
        const float top = HORIZON - h;
        p.FillRect({x, top}, {x + 26, HORIZON}, int(i) % 2 ? WALL : WALL_SHADE);
        p.FillPolygon({{x - 2, top}, {x + 13, top - 10}, {x + 28, top}}, ROOF);
        // Rows are 9 apart and stop 6 short of the horizon: a house 30 high has its top at 88 and
        // gets rows at 94 and 103.
        for (float wy = top + 6; wy < HORIZON - 6; wy += 9)
            for (float wx : {x + 5, x + 16}) p.FillRect({wx, wy}, {wx + 5, wy + 4}, WINDOW);
    }
    // The route with its ten towns.
    std::vector<Vec2> route;
    for (int i = 0; i < 10; ++i)
        route.push_back({24 + float(i) * 30.0f, 150 + 10 * std::sin(float(i) * 0.9f)});
    // The line goes first so that the town dots cover its joints.
    p.StrokePolyline(route, 4, DASH);
    for (const Vec2& town : route) {
        p.FillCircle(town, 6, WHITE);
        p.FillCircle(town, 3.5f, PAINT);
    }
    return p;
}

// A gold cup on laurels under three stars: the achievements.
Picture Cup() {
    Picture p(W, H);
    p.FillRect({0, 0}, {W, H}, NIGHT);
    p.FillCircle({W / 2, 92}, 70, DUSK);
    for (int side : {-1, 1})
        for (int i = 0; i < 6; ++i) {
            // Angles start half a radian from straight down and climb in six steps to 2.1 radians,
            // once for each side, so the two branches mirror each other and stay open at the top.
            const float a = PI / 2 + float(side) * (0.5f + float(i) * 0.32f);
            const Vec2 c{W / 2 + 62 * std::cos(a), 96 + 52 * std::sin(a) - 20};
            p.FillEllipse(c, {9, 4.5f}, LEAF);
        }
    p.FillPolygon({{128, 50}, {192, 50}, {186, 92}, {172, 108}, {148, 108}, {134, 92}}, GOLD);
    p.StrokeCircle({126, 66}, 10, 4, GOLD_DARK);
    p.StrokeCircle({194, 66}, 10, 4, GOLD_DARK);
    p.FillRect({154, 108}, {166, 128}, GOLD_DARK);
    p.FillRoundedRect({136, 128}, {184, 140}, 3, GOLD);
    p.FillRect({142, 140}, {178, 146}, GOLD_DARK);
    p.FillPolygon({{140, 54}, {150, 54}, {146, 90}, {142, 88}}, Rgb(0xFFF0C0, 0.6f));
    // The middle star sits 8 units higher. Comparing floats exactly works here because x only
    // takes the listed literals.
    for (float x : {120.0f, 160.0f, 200.0f})
        p.FillPolygon(Star({x, x == 160.0f ? 24.0f : 32.0f}, 11, 4.5f), SUN);
    return p;
}

}  // namespace

Picture Draw(int index) {
    // The remainder of a negative number is negative in C++, so COUNT is added and the remainder
    // taken again: -1 becomes 2 and draws the cup, while 4 becomes 1 and draws the towns. Reducing
    // first also keeps the addition from overflowing.
    switch (((index % COUNT) + COUNT) % COUNT) {
        case 0:
            return CoastRoad();
        case 1:
            return Towns();
        default:
            return Cup();
    }
}

}  // namespace tt::house
