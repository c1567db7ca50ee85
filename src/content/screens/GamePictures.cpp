#include "content/screens/GamePictures.h"

#include <array>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Picture.h"

namespace tt::GamePictures {

namespace {

const Vec4 BACKDROP = Rgb(0x000000, 0.40f);  // behind every control, readable on any sky
const Vec4 EDGE = Rgb(0xFFFFFF, 0.55f);
const Vec4 DARK_ICON = Rgb(0xB4BAC2);
const Vec4 WHITE = Rgb(0xFFFFFF);
const Vec4 LAMP_ON = Rgb(0x4CE08A);
const Vec4 GLASS_ON = Rgb(0x8FD3FF);
const Vec4 PEDAL = Rgb(0x6B727B);
const Vec4 PEDAL_RIB = Rgb(0x3A3F46);
const Vec4 GO = Rgb(0x39C46A);
const Vec4 STOP = Rgb(0xE0483C);

// The rounded plate of a small display button, 40 x 32.
Picture IconPlate(Vec4 edge) {
    Picture p(40, 32);
    p.FillRoundedRect({1, 1}, {39, 31}, 6, BACKDROP)
        .StrokeRoundedRect({1, 1}, {39, 31}, 6, 1.5f, edge);
    return p;
}

// A pedal: a ribbed plate inside a rounded backdrop edged in the pedal's colour.
Picture PedalPicture(float width, float height, Vec2 plateMin, Vec2 plateMax, Vec4 accent) {
    Picture p(width, height);
    p.FillRoundedRect({2, 2}, {width - 2, height - 2}, 12, BACKDROP)
        .StrokeRoundedRect({2, 2}, {width - 2, height - 2}, 12, 3, accent)
        .FillRoundedRect(plateMin, plateMax, 8, PEDAL)
        .StrokeRoundedRect(plateMin, plateMax, 8, 2, PEDAL_RIB);
    for (float y = plateMin.y + 10; y < plateMax.y - 6; y += 10)
        p.Line({plateMin.x + 8, y}, {plateMax.x - 8, y}, 3, PEDAL_RIB);
    return p;
}

// A round button with a triangle pointing left (dir -1) or right (+1).
Picture ArrowPicture(float dir) {
    Picture p(100, 100);
    const float c = 50, tip = c + dir * 24, back = c - dir * 14;
    p.FillCircle({c, c}, 47, BACKDROP)
        .StrokeCircle({c, c}, 47, 2.5f, EDGE)
        .FillPolygon({{tip, c}, {back, c - 26}, {back, c + 26}}, WHITE);
    return p;
}

// A gear button, 60 x 48, with a chevron pointing up (dir -1 in picture y) or down (+1).
Picture ChevronPicture(float dir) {
    Picture p(60, 48);
    const float c = 24, tip = c + dir * 9, back = c - dir * 9;
    p.FillRoundedRect({2, 2}, {58, 46}, 8, BACKDROP)
        .StrokeRoundedRect({2, 2}, {58, 46}, 8, 2, EDGE)
        .StrokePolyline({{16, back}, {30, tip}, {44, back}}, 6, WHITE);
    return p;
}

// One car side view: body outline, windows and wheels, in a 48 x 20 box, nose to the right.
struct CarShape {
    std::vector<Vec2> body;
    std::vector<std::vector<Vec2>> windows;
    std::array<float, 2> wheels;  // x of the rear and front wheel centres
    float wheelRadius;
};

const std::array<CarShape, 6>& CarShapes() {
    static const std::array<CarShape, 6> shapes = {{
        // LADA 2107: a square three-box saloon.
        {{{2, 15}, {2, 9.5f}, {12, 9}, {16, 4}, {32, 4}, {36.5f, 9}, {46, 9.8f}, {46.5f, 15}},
         {{{16.6f, 5.2f}, {23.4f, 5.2f}, {23.4f, 9}, {13.4f, 9}},
          {{24.8f, 5.2f}, {31.4f, 5.2f}, {35, 9}, {24.8f, 9}}},
         {10.5f, 38},
         3.6f},
        // LADA Priora: a saloon with a rounder roof and a sloping boot.
        {{{2, 15},
          {2.5f, 10.5f},
          {11, 9},
          {17, 4.5f},
          {29, 4.2f},
          {37.5f, 9.4f},
          {46, 10.6f},
          {46.5f, 15}},
         {{{17.6f, 5.6f}, {23.2f, 5.4f}, {23.2f, 9}, {13.2f, 9}},
          {{24.6f, 5.4f}, {28.6f, 5.3f}, {35.6f, 9.2f}, {24.6f, 9.2f}}},
         {10.5f, 38},
         3.6f},
        // LADA 2108: a hatchback with a steep tail.
        {{{3, 15}, {3, 7}, {8, 4}, {24, 4}, {35, 9.4f}, {46, 10.6f}, {46.5f, 15}},
         {{{7.6f, 5.4f}, {16, 5.4f}, {16, 9}, {4.4f, 9}},
          {{17.4f, 5.4f}, {23.6f, 5.4f}, {32.6f, 9.4f}, {17.4f, 9.4f}}},
         {10.5f, 38},
         3.6f},
        // LADA 4X4: short and tall, big wheels.
        {{{5, 15}, {5, 4.6f}, {9, 3}, {28, 3}, {32, 8}, {43, 8.8f}, {43.5f, 15}},
         {{{9.6f, 4.4f}, {17.6f, 4.4f}, {17.6f, 8}, {6.4f, 8}},
          {{19, 4.4f}, {27.2f, 4.4f}, {30.4f, 8}, {19, 8}}},
         {12, 36},
         4.2f},
        // Gazelle: a van, a tall cargo box behind the cab.
        {{{1, 16}, {1, 1.5f}, {33.5f, 1.5f}, {37.5f, 5.5f}, {40, 9}, {47, 10}, {47.5f, 16}},
         {{{34, 3.2f}, {36.8f, 6}, {38.6f, 9}, {34, 9}}},
         {9.5f, 39},
         3.8f},
        // G-Class: a box on wheels.
        {{{3, 15}, {3, 3.2f}, {31.5f, 3}, {33.5f, 8.2f}, {46, 8.6f}, {46.5f, 15}},
         {{{6, 4.6f}, {15.6f, 4.6f}, {15.6f, 8.2f}, {6, 8.2f}},
          {{17, 4.6f}, {30.2f, 4.6f}, {31.8f, 8.2f}, {17, 8.2f}}},
         {11, 37},
         4.0f},
    }};
    return shapes;
}

std::shared_ptr<Sprite> Make(Picture p) {
    return Sprite::FromPicture(std::move(p));
}

}  // namespace

std::shared_ptr<Sprite> Light(bool on) {
    Picture p = IconPlate(on ? LAMP_ON : EDGE);
    const Vec4 lamp = on ? LAMP_ON : DARK_ICON;
    // The lamp is a D with its flat face forward (left); low beams slant down from it.
    Path d;
    d.MoveTo({23, 9}).LineTo({23, 23}).ArcTo({23, 16}, 7, PI / 2, -PI / 2).Close();
    if (on)
        p.FillPath(d, lamp);
    else
        p.StrokePath(d, 2, lamp);
    for (int i = 0; i < 4; ++i) {
        const float y = 10 + 4.0f * float(i);
        p.Line({20, y}, {10, y + 2.5f}, 2, lamp);
    }
    return Make(std::move(p));
}

std::shared_ptr<Sprite> Mirror(bool on) {
    Picture p = IconPlate(on ? GLASS_ON : EDGE);
    const Vec4 tone = on ? GLASS_ON : DARK_ICON;
    if (on)
        p.FillRoundedRect({7, 7}, {33, 19}, 4, tone)
            .Line({12, 17}, {17, 9}, 1.5f, Rgb(0xFFFFFF, 0.8f))
            .Line({17, 17}, {22, 9}, 1.5f, Rgb(0xFFFFFF, 0.5f));
    else
        p.StrokeRoundedRect({7, 7}, {33, 19}, 4, 2, tone);
    p.Line({20, 19}, {20, 25}, 3, tone).Line({14, 26}, {26, 26}, 2.5f, tone);
    return Make(std::move(p));
}

std::shared_ptr<Sprite> Pause() {
    Picture p = IconPlate(EDGE);
    p.FillRoundedRect({14, 9}, {18, 23}, 1, WHITE).FillRoundedRect({22, 9}, {26, 23}, 1, WHITE);
    return Make(std::move(p));
}

std::shared_ptr<Sprite> Throttle() {
    return Make(PedalPicture(100, 130, {24, 12}, {76, 118}, GO));
}

std::shared_ptr<Sprite> Brake() {
    return Make(PedalPicture(100, 100, {12, 24}, {88, 76}, STOP));
}

std::shared_ptr<Sprite> SteerLeft() {
    return Make(ArrowPicture(-1));
}

std::shared_ptr<Sprite> SteerRight() {
    return Make(ArrowPicture(1));
}

std::shared_ptr<Sprite> GearUp() {
    return Make(ChevronPicture(-1));
}

std::shared_ptr<Sprite> GearDown() {
    return Make(ChevronPicture(1));
}

std::shared_ptr<Sprite> WrongWay() {
    Picture p(64, 64);
    Path turn;
    turn.MoveTo({22, 50}).LineTo({22, 30}).ArcTo({32, 30}, 10, PI, 2 * PI).LineTo({42, 38});
    p.FillCircle({32, 32}, 30, STOP)
        .StrokeCircle({32, 32}, 30, 2.5f, WHITE)
        .StrokePath(turn, 6, WHITE)
        .FillPolygon({{33, 36}, {51, 36}, {42, 50}}, WHITE);
    return Make(std::move(p));
}

std::shared_ptr<Sprite> FinishFlag() {
    Picture p(12, 16);
    p.Line({1, 0}, {1, 16}, 1.5f, WHITE);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Vec2 min{2.0f + 3.2f * float(col), 0.5f + 3.0f * float(row)};
            p.FillRect(min, min + Vec2(3.2f, 3.0f),
                       (row + col) % 2 ? Rgb(0x111111) : Rgb(0xFFFFFF));
        }
    return Make(std::move(p));
}

std::shared_ptr<Sprite> MirrorFrame(float innerWidth, float innerHeight, float border) {
    const float w = innerWidth + 2 * border, h = innerHeight + 2 * border;
    const Vec4 frame = Rgb(0x22262B);
    Picture p(w, h);
    // Four bars, so the opening is left undrawn.
    p.FillRect({0, 0}, {w, border}, frame)
        .FillRect({0, h - border}, {w, h}, frame)
        .FillRect({0, border}, {border, h - border}, frame)
        .FillRect({w - border, border}, {w, h - border}, frame)
        .StrokeRect({0.5f, 0.5f}, {w - 0.5f, h - 0.5f}, 1, Rgb(0x8A9099));
    return Make(std::move(p));
}

std::shared_ptr<Sprite> Car(int kind) {
    if (kind < 0 || kind >= int(CarShapes().size())) return nullptr;
    const CarShape& car = CarShapes()[std::size_t(kind)];
    Picture p(48, 20);
    p.FillPolygon(car.body, WHITE).StrokePolyline(car.body, 0.8f, Rgb(0x30343A), true);
    for (const auto& window : car.windows) p.FillPolygon(window, Rgb(0x3A6EA5));
    for (float x : car.wheels) {
        const float y = 20 - car.wheelRadius - 0.2f;
        p.FillCircle({x, y}, car.wheelRadius, Rgb(0x1C1E21))
            .FillCircle({x, y}, car.wheelRadius * 0.45f, Rgb(0xA0A6AE));
    }
    return Make(std::move(p));
}

}  // namespace tt::GamePictures
