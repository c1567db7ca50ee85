/*
 * Rasterises a picture on the CPU by testing sample points against each shape. Shapes are taken in
 * list order, so later ones cover earlier ones, and the share of a pixel's samples that hit a
 * shape scales its alpha. Colours build up in a premultiplied float buffer, which is turned into
 * straight-alpha bytes at the end.
 */
#include "platform/ui/PictureRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Color.h"

namespace tt {

namespace {

constexpr int SAMPLES = 4;  // per pixel and axis: 16 coverage samples a pixel

// Even-odd crossing test: fills are simple polygons, convex or not.
bool InsidePolygon(const std::vector<Vec2>& p, Vec2 q) {
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // The half-open comparison counts a vertex at q's height for one side only and skips
        // horizontal edges, so the division never sees a zero height.
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside;
}

float SegmentDistance(Vec2 a, Vec2 b, Vec2 q) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point within the segment, which rounds the ends; a zero-length
    // segment counts as the point a.
    const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(q - (a + t * ab));
}

// Strokes have round joins and ends: a sample is on the line within half its thickness.
bool OnStroke(const Picture::Shape& s, Vec2 q) {
    // Needs at least one point, since n - 1 would wrap at zero; the caller skips empty shapes.
    const std::size_t n = s.points.size();
    const std::size_t segments = s.closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i)
        if (SegmentDistance(s.points[i], s.points[(i + 1) % n], q) <= s.thickness * 0.5f)
            return true;
    return false;
}

}  // namespace

std::vector<std::uint8_t> RasterizePicture(const Picture& picture, int width, int height) {
    std::vector<float> rgba(std::size_t(width) * std::size_t(height) * 4, 0.0f);  // premultiplied
    if (width <= 0 || height <= 0 || picture.width() <= 0 || picture.height() <= 0) return {};
    const Vec2 perPixel{picture.width() / float(width), picture.height() / float(height)};
    for (const Picture::Shape& s : picture.shapes()) {
        if (s.points.empty() || s.color.a <= 0) continue;
        // Only the pixels under the shape's box (widened by a stroke's half thickness).
        Vec2 lo = s.points[0], hi = s.points[0];
        for (Vec2 p : s.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const float pad = s.thickness * 0.5f;
        // With 2 units per pixel, a shape from 10 to 20 with pad 1 gives columns floor(4.5) = 4 to
        // ceil(10.5) = 11, then clamped to the image.
        const int x0 = std::max(0, int(std::floor((lo.x - pad) / perPixel.x)));
        const int y0 = std::max(0, int(std::floor((lo.y - pad) / perPixel.y)));
        const int x1 = std::min(width - 1, int(std::ceil((hi.x + pad) / perPixel.x)));
        const int y1 = std::min(height - 1, int(std::ceil((hi.y + pad) / perPixel.y)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int covered = 0;
                for (int sy = 0; sy < SAMPLES; ++sy)
                    for (int sx = 0; sx < SAMPLES; ++sx) {
                        // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis.
                        const Vec2 q{(float(x) + (float(sx) + 0.5f) / SAMPLES) * perPixel.x,
                                     (float(y) + (float(sy) + 0.5f) / SAMPLES) * perPixel.y};
                        if (s.thickness > 0 ? OnStroke(s, q) : InsidePolygon(s.points, q))
                            ++covered;
                    }
                if (!covered) continue;
                // Half-opaque colour over 8 of 16 samples gives 0.25.
                const float a = s.color.a * float(covered) / float(SAMPLES * SAMPLES);
                float* d = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                for (int c = 0; c < 3; ++c) d[c] = s.color[c] * a + d[c] * (1 - a);
                d[3] = a + d[3] * (1 - a);
            }
    }
    std::vector<std::uint8_t> out(rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Divides the premultiplied colour back out; empty pixels become zeros.
        const float a = rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            out[i + std::size_t(c)] = UnitToByte(a > 0 ? rgba[i + std::size_t(c)] / a : 0.0f);
        out[i + 3] = UnitToByte(a);
    }
    return out;
}

}  // namespace tt
