#include "content/road/Surfaces.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tt::road {

namespace {

struct Rgb {
    float r, g, b;
};

// Value noise on a lattice of pu by pv cells that wraps, so the picture tiles.
float Lattice(int x, int y, int pu, int pv, std::uint32_t seed) {
    x = ((x % pu) + pu) % pu;
    y = ((y % pv) + pv) % pv;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float Noise(float u, float v, int pu, int pv, std::uint32_t seed) {
    const float x = u * pu, y = v * pv;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(x0, y0, pu, pv, seed), b = Lattice(x0 + 1, y0, pu, pv, seed);
    const float c = Lattice(x0, y0 + 1, pu, pv, seed), d = Lattice(x0 + 1, y0 + 1, pu, pv, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves from pu by pv cells up, each twice as fine and half as strong: 0..1.
float Fractal(float u, float v, int pu, int pv, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(u, v, pu << o, pv << o, seed + o * 17u) * weight;
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}
float Fractal(float u, float v, int period, int octaves, std::uint32_t seed) {
    return Fractal(u, v, period, period, octaves, seed);
}

// A picture from its colour at (u, v), v = 0 at the bottom row as the renderer samples it.
Surface Draw(int w, int h, const std::function<Rgb(float, float)>& at) {
    Surface s{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = at((x + 0.5f) / w, 1.0f - (y + 0.5f) / h);
            std::uint8_t* p = &s.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    return s;
}

Rgb Grey(float v) {
    return {v, v, v};
}

// Distance from v to the nearest of a band's centre lines, repeating every 1.
float Band(float v, float centre) {
    const float d = std::abs(v - centre);
    return std::min(d, 1.0f - d);
}

// One lane across (v), 10 m along (u): tyre tracks polished darker, an oil line between
// them, patched repairs and fine aggregate.
Surface Asphalt() {
    return Draw(256, 128, [](float u, float v) {
        const float grain = Fractal(u, v, 64, 2, 1);
        const float patches = Fractal(u, v, 4, 3, 2);
        float g = 0.86f + (grain - 0.5f) * 0.22f + (patches - 0.5f) * 0.16f;
        const float streak = Fractal(u, v, 8, 32, 2, 3);  // marks stretched along the road
        for (float track : {0.29f, 0.71f}) {
            const float t = std::clamp(1.0f - Band(v, track) / 0.06f, 0.0f, 1.0f);
            g -= t * (0.10f + streak * 0.08f);
        }
        g -= std::clamp(1.0f - Band(v, 0.5f) / 0.025f, 0.0f, 1.0f) * 0.06f * streak;
        // A repaired patch: a darker rectangle once per repeat.
        if (u > 0.56f && u < 0.78f && v > 0.08f && v < 0.46f) g -= 0.07f;
        return Grey(g);
    });
}

// Land and plant surfaces: broad patches, finer clumps and a grain, with a little hue.
Surface Natural(std::uint32_t seed, float contrast, Rgb hue, float streakAlong) {
    return Draw(128, 128, [=](float u, float v) {
        const float broad = Fractal(u, v, 2, 3, seed);
        const int along = streakAlong > 0.5f ? 4 : 16;  // streaks run along u
        const float fine = Fractal(u, v, along, 16, 3, seed + 5);
        const float g = 0.92f + contrast * (0.5f - (0.55f * broad + 0.45f * fine));
        const float tint = (broad - 0.5f) * 2.0f;
        return Rgb{g * (1.0f + hue.r * tint), g * (1.0f + hue.g * tint), g * (1.0f + hue.b * tint)};
    });
}

// Rock: layered strata across v with cracks.
Surface Rock() {
    return Draw(128, 128, [](float u, float v) {
        const float warp = Fractal(u, v, 4, 2, 31) * 0.3f;
        const float strata = 0.5f + 0.5f * std::sin((v + warp) * 6.2831853f * 6.0f);
        const float grain = Fractal(u, v, 16, 3, 32);
        const float crack = std::abs(Fractal(u, v, 8, 2, 33) - 0.5f) < 0.02f ? 0.25f : 0.0f;
        return Grey(1.0f - 0.22f * strata - 0.3f * grain - crack);
    });
}

// Concrete: slabs 4 m square with joints at the edges and weathered stains.
Surface Concrete() {
    return Draw(128, 128, [](float u, float v) {
        float g = 1.0f - 0.18f * Fractal(u, v, 4, 4, 41);
        if (u < 0.012f || u > 0.988f || v < 0.012f || v > 0.988f) g -= 0.28f;
        return Grey(g);
    });
}

// Four bays by two floors of plaster: windows with frames and sills, one door.
Surface Facade() {
    return Draw(256, 128, [](float u, float v) {
        const float x = u * FACADE_BAYS * FACADE_BAY, y = v * FACADE_FLOORS * FACADE_FLOOR;
        const int bay = std::min(static_cast<int>(x / FACADE_BAY), FACADE_BAYS - 1);
        const int floor = std::min(static_cast<int>(y / FACADE_FLOOR), FACADE_FLOORS - 1);
        const float bx = x - bay * FACADE_BAY - FACADE_BAY * 0.5f, fy = y - floor * FACADE_FLOOR;
        float g = 0.93f - 0.12f * Fractal(u, v, 4, 4, 51);
        const bool door = floor == 0 && bay == FACADE_DOOR_BAY;
        const float half_w = door ? 0.6f : FACADE_WINDOW_WIDTH * 0.5f;
        const float y0 = door ? 0.0f : FACADE_WINDOW_SILL;
        const float y1 = door ? 2.2f : FACADE_WINDOW_SILL + FACADE_WINDOW_HEIGHT;
        if (std::abs(bx) < half_w + 0.08f && fy > y0 - 0.1f && fy < y1 + 0.08f) g = 0.97f;  // frame
        if (std::abs(bx) < half_w && fy > y0 && fy < y1) {
            if (door) return Rgb{0.36f, 0.25f, 0.16f};
            // Glass: darker below, the sky's reflection above, a glazing bar in the middle.
            const float t = (fy - y0) / (y1 - y0);
            if (std::abs(bx) < 0.03f || std::abs(t - 0.62f) < 0.02f) return Grey(0.9f);
            return Rgb{0.16f + 0.2f * t, 0.2f + 0.22f * t, 0.26f + 0.26f * t};
        }
        if (!door && std::abs(bx) < half_w + 0.15f && fy > y0 - 0.16f && fy < y0 - 0.06f)
            g = 0.78f;  // sill
        return Grey(g);
    });
}

// Roof tiles in rows 0.25 m apart (4 m per repeat), staggered, weathered.
Surface Roof() {
    return Draw(64, 128, [](float u, float v) {
        const float row = v * 16.0f;
        const float in_row = row - std::floor(row);
        const float stagger = static_cast<int>(row) % 2 ? 0.5f : 0.0f;
        const float col = u * 12.0f + stagger;
        const float joint = col - std::floor(col) < 0.06f ? 0.2f : 0.0f;
        const float g = 1.0f - 0.35f * in_row - joint - 0.15f * Fractal(u, v, 4, 3, 61);
        return Grey(g);
    });
}

// Corrugated sheet: ribs every 0.25 m (uv 0.25 per metre), dulled by grime.
Surface Corrugated(std::uint32_t seed) {
    return Draw(128, 32, [seed](float u, float v) {
        const float rib = 0.5f + 0.5f * std::cos(u * 6.2831853f * 16.0f);
        return Grey(0.9f - 0.2f * rib - 0.14f * Fractal(u, v, 4, 3, seed));
    });
}

}  // namespace

Look SurfaceOf(Look look) {
    switch (look) {
        case Look::WALL_LIGHT:
            return Look::WALL;
        case Look::HULL:
            return Look::METAL;
        default:
            return look;
    }
}

Surface MakeSurface(Look look) {
    switch (SurfaceOf(look)) {
        case Look::ASPHALT:
            return Asphalt();
        case Look::SHOULDER:
            return Natural(11, 0.45f, {0.02f, 0.0f, -0.03f}, 0.0f);
        case Look::GRASS:
            return Natural(12, 0.42f, {0.12f, 0.02f, -0.06f}, 0.6f);
        case Look::STEPPE:
            return Natural(13, 0.40f, {0.06f, 0.0f, -0.08f}, 0.6f);
        case Look::FIELD:
            return Natural(14, 0.35f, {0.05f, -0.03f, -0.08f}, 0.9f);
        case Look::SOIL:
            return Natural(15, 0.45f, {0.04f, 0.0f, -0.04f}, 0.8f);
        case Look::SAND:
            return Natural(16, 0.25f, {0.03f, 0.0f, -0.04f}, 0.0f);
        case Look::WATER:
            return Natural(17, 0.25f, {-0.04f, 0.0f, 0.05f}, 0.9f);
        case Look::ROCK:
            return Rock();
        case Look::CONCRETE:
            return Concrete();
        case Look::WALL:
            return Facade();
        case Look::ROOF:
            return Roof();
        case Look::CROWN:
            return Natural(18, 0.55f, {0.10f, 0.04f, -0.05f}, 0.0f);
        case Look::VINE:
            return Natural(19, 0.5f, {0.08f, 0.03f, -0.05f}, 0.0f);
        case Look::TRUNK:
            return Natural(20, 0.5f, {0.03f, 0.0f, -0.03f}, 1.0f);
        case Look::CONTAINER_RED:
        case Look::CONTAINER_BLUE:
            return Corrugated(static_cast<std::uint32_t>(look));
        case Look::METAL:
            return Natural(21, 0.2f, {0.0f, 0.0f, 0.0f}, 0.0f);
        default:
            return {};
    }
}

}  // namespace tt::road
