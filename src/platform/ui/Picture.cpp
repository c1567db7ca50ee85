/*
 * Flattens outlines into points, stores them as fill and stroke shapes, and replays those shapes
 * into an ImGui draw list. Path methods extend the current contour. The fill calls go through
 * AddFill, which settles the winding and triangulates concave outlines, while the stroke calls end
 * in StrokePolyline. Both append to shapes_, so later shapes are drawn over earlier ones. Draw
 * scales the stored points into the target rectangle without flattening or triangulating again.
 * The geometry helpers share one convention: a positive area means clockwise on screen, because y
 * points down.
 */
#include "platform/ui/Picture.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace tt {

namespace {

constexpr int CURVE_SEGMENTS = 16;
constexpr int CIRCLE_SEGMENTS = 64;
constexpr int CORNER_SEGMENTS = 10;

// Twice the signed area of triangle abc, positive when the turn at b is clockwise on screen:
// (0,0), (1,0), (1,1) gives 1. Zero means the points are collinear or repeated.
float Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace sum over the edges; the modulo adds the edge from the last point back to the first.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Expects a, b, c in positive order. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

// [SECTION] Path

Path::Contour& Path::Current() {
    // A closed contour is never extended: drawing on after Close starts a new, empty contour that
    // does not inherit the old end point.
    if (contours_.empty() || contours_.back().closed) contours_.push_back({});
    return contours_.back();
}

Path& Path::MoveTo(Vec2 p) {
    contours_.push_back({{p}, false});
    return *this;
}

Path& Path::LineTo(Vec2 p) {
    Current().points.push_back(p);
    return *this;
}

Path& Path::QuadTo(Vec2 c, Vec2 p) {
    auto& pts = Current().points;
    // With no current point the control point doubles as the start. The loop begins at 1 because
    // the start is normally in the contour already. From (0,0) with control (10,0) to (10,10),
    // step 8 of 16 adds (7.5,2.5).
    const Vec2 p0 = pts.empty() ? c : pts.back();
    for (int i = 1; i <= CURVE_SEGMENTS; ++i) {
        const float t = float(i) / CURVE_SEGMENTS, u = 1 - t;
        pts.push_back(u * u * p0 + 2 * u * t * c + t * t * p);
    }
    return *this;
}

Path& Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    auto& pts = Current().points;
    const Vec2 p0 = pts.empty() ? c1 : pts.back();
    for (int i = 1; i <= CURVE_SEGMENTS; ++i) {
        const float t = float(i) / CURVE_SEGMENTS, u = 1 - t;
        pts.push_back(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p);
    }
    return *this;
}

Path& Path::ArcTo(Vec2 center, float radius, float a0, float a1) {
    auto& pts = Current().points;
    // Segments in proportion to the sweep, at least 2: a quarter turn takes 16 of the 64 and so
    // adds 17 points.
    const int n = std::max(2, int(std::ceil(std::abs(a1 - a0) / (2 * PI) * CIRCLE_SEGMENTS)));
    // Step 0 adds the arc's own start, so a contour that already has points is joined to it by a
    // straight line.
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * float(i) / n;
        pts.push_back(center + radius * Vec2(std::cos(a), std::sin(a)));
    }
    return *this;
}

Path& Path::Close() {
    if (!contours_.empty()) {
        auto& c = contours_.back();
        // The closing edge is implicit, so an end point exactly equal to the first would only add
        // an edge of zero length.
        if (c.points.size() > 1 && c.points.front() == c.points.back()) c.points.pop_back();
        c.closed = true;
    }
    return *this;
}

// [SECTION] Geometry helpers

std::vector<Vec2> EllipsePoints(Vec2 center, Vec2 radii, int segments) {
    std::vector<Vec2> p(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * PI * float(i) / segments;
        p[i] = center + radii * Vec2(std::cos(a), std::sin(a));
    }
    return p;
}

std::vector<Vec2> RoundedRectPoints(Vec2 min, Vec2 max, float radius, int segmentsPerCorner) {
    // Limits the radius to half the shorter side, so opposite corners cannot overlap: a 100 x 40
    // box with radius 30 gets 20.
    radius = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    if (radius <= 0) return {min, {max.x, min.y}, max, {min.x, max.y}};
    std::vector<Vec2> p;
    // Top right, bottom right, bottom left, top left. This order must match the start angles
    // below, -90, 0, 90 and 180 degrees, for the outline to run clockwise.
    const Vec2 centers[4] = {{max.x - radius, min.y + radius},
                             {max.x - radius, max.y - radius},
                             {min.x + radius, max.y - radius},
                             {min.x + radius, min.y + radius}};
    for (int c = 0; c < 4; ++c) {
        const float start = -PI / 2 + c * PI / 2;
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float a = start + (PI / 2) * float(i) / segmentsPerCorner;
            p.push_back(centers[c] + radius * Vec2(std::cos(a), std::sin(a)));
        }
    }
    return p;
}

// Convex when all turns go the same way, in either winding. It looks only at turn directions, so
// it relies on the outline not crossing itself.
bool IsConvex(const std::vector<Vec2>& p) {
    const std::size_t n = p.size();
    if (n < 4) return true;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        // Straight runs and repeated points have no turn direction and must not decide the sign.
        if (std::abs(c) < 1e-9f) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

// A simple outline of n points gives up to n - 2 triangles. Indices are 16 bits wide and refer to
// the caller's point order.
std::vector<std::uint16_t> Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<std::uint16_t> out;
    const std::size_t n = polygon.size();
    if (n < 3) return out;
    std::vector<std::uint16_t> idx(n);
    for (std::size_t i = 0; i < n; ++i) idx[i] = std::uint16_t(i);
    // Reverses the indices rather than the points, so that a positive Cross below means a convex
    // corner.
    if (SignedArea(polygon) < 0) std::reverse(idx.begin(), idx.end());
    // Ear clipping: cut off a convex corner with no other vertex inside, until three are left.
    std::size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const std::size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
            const Vec2 a = polygon[idx[ip]], b = polygon[idx[i]], c = polygon[idx[in]];
            // Reflex and flat corners cannot be ears.
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (std::size_t j = 0; j < idx.size() && empty; ++j) {
                if (j == ip || j == i || j == in) continue;
                const Vec2 q = polygon[idx[j]];
                // Points coinciding with a corner are ignored; since InTriangle includes the
                // border, they would otherwise block the ear where an outline touches itself.
                if (q != a && q != b && q != c && InTriangle(q, a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {idx[ip], idx[i], idx[in]});
            idx.erase(idx.begin() + std::ptrdiff_t(i));
            cut = true;
            break;
        }
        if (!cut) break;  // degenerate outline: give up on the rest
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// [SECTION] Picture

void Picture::AddFill(std::vector<Vec2> points, Vec4 color) {
    if (points.size() < 3) return;
    // ImGui's anti-aliased convex fill wants clockwise order on screen (positive area, y down).
    if (SignedArea(points) < 0) std::reverse(points.begin(), points.end());
    Shape s;
    s.convex = IsConvex(points);
    // Must follow the reversal above, because the triangles index the points in their final order.
    if (!s.convex) s.triangles = Triangulate(points);
    s.points = std::move(points);
    s.color = color;
    shapes_.push_back(std::move(s));
}

Picture& Picture::FillPolygon(const std::vector<Vec2>& points, Vec4 color) {
    AddFill(points, color);
    return *this;
}

Picture& Picture::FillPath(const Path& path, Vec4 color) {
    for (auto& c : path.contours())
        if (c.closed) AddFill(c.points, color);
    return *this;
}

Picture& Picture::FillRect(Vec2 min, Vec2 max, Vec4 color) {
    AddFill({min, {max.x, min.y}, max, {min.x, max.y}}, color);
    return *this;
}

Picture& Picture::FillRoundedRect(Vec2 min, Vec2 max, float radius, Vec4 color) {
    AddFill(RoundedRectPoints(min, max, radius, CORNER_SEGMENTS), color);
    return *this;
}

Picture& Picture::FillCircle(Vec2 center, float radius, Vec4 color) {
    return FillEllipse(center, {radius, radius}, color);
}

Picture& Picture::FillEllipse(Vec2 center, Vec2 radii, Vec4 color) {
    AddFill(EllipsePoints(center, radii, CIRCLE_SEGMENTS), color);
    return *this;
}

Picture& Picture::StrokePolyline(const std::vector<Vec2>& points, float thickness, Vec4 color,
                                 bool closed) {
    // A thickness of 0 marks a fill in Shape, so such a stroke must not be stored.
    if (points.size() < 2 || thickness <= 0) return *this;
    Shape s;
    s.points = points;
    s.color = color;
    s.thickness = thickness;
    s.closed = closed;
    shapes_.push_back(std::move(s));
    return *this;
}

Picture& Picture::StrokePath(const Path& path, float thickness, Vec4 color) {
    for (auto& c : path.contours()) StrokePolyline(c.points, thickness, color, c.closed);
    return *this;
}

Picture& Picture::StrokeRect(Vec2 min, Vec2 max, float thickness, Vec4 color) {
    return StrokePolyline({min, {max.x, min.y}, max, {min.x, max.y}}, thickness, color, true);
}

Picture& Picture::StrokeRoundedRect(Vec2 min, Vec2 max, float radius, float thickness, Vec4 color) {
    return StrokePolyline(RoundedRectPoints(min, max, radius, CORNER_SEGMENTS), thickness, color,
                          true);
}

Picture& Picture::StrokeCircle(Vec2 center, float radius, float thickness, Vec4 color) {
    return StrokePolyline(EllipsePoints(center, {radius, radius}, CIRCLE_SEGMENTS), thickness,
                          color, true);
}

Picture& Picture::Line(Vec2 a, Vec2 b, float thickness, Vec4 color) {
    return StrokePolyline({a, b}, thickness, color, false);
}

// Copies the flattened shapes, so later changes to other have no effect here. Triangles stay valid
// because only positions change. A 100 x 100 picture placed in a 50 x 25 box scales by (0.5,
// 0.25), and a thickness of 4 becomes 1.5.
Picture& Picture::Append(const Picture& other, Vec2 min, Vec2 max) {
    const Vec2 k = (max - min) / Vec2(other.width_, other.height_);
    for (Shape s : other.shapes_) {
        for (auto& p : s.points) p = min + p * k;
        s.thickness *= (k.x + k.y) * 0.5f;
        shapes_.push_back(std::move(s));
    }
    return *this;
}

void Picture::Draw(ImDrawList& list, const UiRect& rect, Vec4 tint) const {
    if (width_ <= 0 || height_ <= 0) return;
    // Points stretch per axis, but a stroke has one width, so it uses the mean: 100 x 50 drawn
    // into 200 x 200 scales by 2 and 4, and thickness by 3.
    const Vec2 k{rect.width / width_, rect.height / height_};
    const float kAvg = (k.x + k.y) * 0.5f;
    // Fills and most strokes need no texture; thin whole-pixel lines read the atlas's baked
    // lines and are drawn with it.
    const ImTextureID atlas = list._CmdHeader.TextureId;
    SolidShapes solid(list);
    auto stroke = [&](const ImVec2* points, int n, ImU32 col, ImDrawFlags flags, float thickness) {
        if (!UsesAtlasLines(list, thickness)) {
            list.AddPolyline(points, n, col, flags, thickness);
            return;
        }
        list.PushTextureID(atlas);
        list.AddPolyline(points, n, col, flags, thickness);
        list.PopTextureID();
    };
    // Kept between calls to reuse its memory; resized for each shape.
    thread_local std::vector<ImVec2> pts;
    for (const Shape& s : shapes_) {
        const ImU32 col = PackColor(s.color * tint);
        // Skips shapes whose alpha packs to zero once tinted.
        if ((col & IM_COL32_A_MASK) == 0) continue;
        pts.resize(s.points.size());
        for (std::size_t i = 0; i < s.points.size(); ++i)
            pts[i] = ImVec2(rect.x + s.points[i].x * k.x, rect.y + s.points[i].y * k.y);
        const int n = int(pts.size());
        if (s.thickness > 0) {
            // Strokes never get thinner than one pixel, however small the picture is drawn.
            stroke(pts.data(), n, col, s.closed ? ImDrawFlags_Closed : 0,
                   std::max(1.0f, s.thickness * kAvg));
        } else if (s.convex) {
            list.AddConvexPolyFilled(pts.data(), n, col);
        } else {
            // ImGui's white texel leaves the vertex colour unchanged should a texture be sampled.
            const ImVec2 uv = list._Data->TexUvWhitePixel;
            const int ni = int(s.triangles.size());
            list.PrimReserve(ni, n);
            // Read after PrimReserve, which may start a new vertex offset and reset the current
            // index.
            const ImDrawIdx base = ImDrawIdx(list._VtxCurrentIdx);
            for (int i = 0; i < n; ++i) {
                list._VtxWritePtr[i] = {pts[i], uv, col};
            }
            for (int i = 0; i < ni; ++i) list._IdxWritePtr[i] = ImDrawIdx(base + s.triangles[i]);
            // The amounts advanced must equal those reserved, and must be applied before the
            // outline below appends its own vertices.
            list._VtxWritePtr += n;
            list._IdxWritePtr += ni;
            list._VtxCurrentIdx += n;
            // A one-pixel anti-aliased outline smooths the edges of the plain triangles.
            stroke(pts.data(), n, col, ImDrawFlags_Closed, 1.0f);
        }
    }
}

}  // namespace tt
