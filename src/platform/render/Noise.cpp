/*
 * Sums octaves of hashed lattice values for each pixel, eased between the four surrounding lattice
 * points, and stores the weighted mean as a byte, so the same size and seed give the same picture.
 */
#include "platform/render/Noise.h"

#include <algorithm>
#include <cmath>

namespace tt {

namespace {

float Lattice(int x, int y, int period, std::uint32_t seed) {
    // The mask wraps only when period is a power of two: with period 4, x = 4 becomes 0, so the
    // last cell blends into the first and opposite edges join.
    x &= period - 1;
    y &= period - 1;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

float Smooth(float t) {
    // The slope is zero at t = 0 and t = 1, so neighbouring cells meet without a crease.
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::vector<std::uint8_t> TilingNoise(int size, std::uint32_t seed) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size);
    constexpr int OCTAVES = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
            for (int o = 0; o < OCTAVES; ++o) {
                const int period = 4 << o;  // lattice cells across the picture
                const float fx = static_cast<float>(x) * period / size;
                const float fy = static_cast<float>(y) * period / size;
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                const float tx = Smooth(fx - ix), ty = Smooth(fy - iy);
                const std::uint32_t s = seed + static_cast<std::uint32_t>(o) * 101u;
                const float a = Lattice(ix, iy, period, s), b = Lattice(ix + 1, iy, period, s);
                const float c = Lattice(ix, iy + 1, period, s);
                const float d = Lattice(ix + 1, iy + 1, period, s);
                sum += amplitude * (a + (b - a) * tx + (c - a + (a - b - c + d) * tx) * ty);
                weight += amplitude;
                amplitude *= 0.5f;
            }
            // The weights 1, 0.5, 0.25 and 0.125 total 1.875; dividing by that brings the sum back
            // to 0..1, whatever the octave count.
            const float v = std::clamp(sum / weight, 0.0f, 1.0f);
            out[static_cast<std::size_t>(y) * size + x] =
                static_cast<std::uint8_t>(std::lround(v * 255.0f));
        }
    return out;
}

}  // namespace tt
