// Picture: a vector drawing made in code (icons, silhouettes, maps). Shapes are given in the
// picture's own box of width x height units, y down, and are flattened and triangulated once
// when added, so drawing a picture only transforms points.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

struct ImDrawList;

namespace tt {

struct UiRect;

// RGBA colour with components 0..1; from 0xRRGGBB or 0xRRGGBBAA.
constexpr Vec4 Rgb(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
}
constexpr Vec4 Rgba(std::uint32_t rgba) {
    return {((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f,
            ((rgba >> 8) & 0xFF) / 255.0f, (rgba & 0xFF) / 255.0f};
}

// An outline built from segments and curves; curves are flattened into points at once.
class Path {
  public:
    Path& MoveTo(Vec2 p);
    Path& LineTo(Vec2 p);
    Path& QuadTo(Vec2 control, Vec2 p);
    Path& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    // Arc around center from angle a0 to a1 (radians, 0 along +x, growing towards +y).
    Path& ArcTo(Vec2 center, float radius, float a0, float a1);
    Path& Close();

    // Each contour as a list of points; closed contours do not repeat their first point.
    struct Contour {
        std::vector<Vec2> points;
        bool closed = false;
    };
    const std::vector<Contour>& contours() const { return contours_; }

  private:
    Contour& Current();
    std::vector<Contour> contours_;
};

class Picture {
  public:
    Picture(float width, float height) : width_(width), height_(height) {}

    float width() const { return width_; }
    float height() const { return height_; }

    // Filled shapes. Polygons may be concave (not self-intersecting).
    Picture& FillPolygon(const std::vector<Vec2>& points, Vec4 color);
    Picture& FillPath(const Path& path, Vec4 color);  // every closed contour, each on its own
    Picture& FillRect(Vec2 min, Vec2 max, Vec4 color);
    Picture& FillRoundedRect(Vec2 min, Vec2 max, float radius, Vec4 color);
    Picture& FillCircle(Vec2 center, float radius, Vec4 color);
    Picture& FillEllipse(Vec2 center, Vec2 radii, Vec4 color);
    // Outlines of the given thickness in picture units.
    Picture& StrokePolyline(const std::vector<Vec2>& points, float thickness, Vec4 color,
                            bool closed = false);
    Picture& StrokePath(const Path& path, float thickness, Vec4 color);
    Picture& StrokeRect(Vec2 min, Vec2 max, float thickness, Vec4 color);
    Picture& StrokeRoundedRect(Vec2 min, Vec2 max, float radius, float thickness, Vec4 color);
    Picture& StrokeCircle(Vec2 center, float radius, float thickness, Vec4 color);
    Picture& Line(Vec2 a, Vec2 b, float thickness, Vec4 color);
    // Another picture placed into a box of this one.
    Picture& Append(const Picture& other, Vec2 min, Vec2 max);

    // One flattened shape: a fill (triangles into points) or a stroke (thickness > 0).
    struct Shape {
        std::vector<Vec2> points;
        std::vector<std::uint16_t> triangles;  // fills only; empty for convex fills
        Vec4 color{1.0f};
        float thickness = 0.0f;  // 0: fill
        bool closed = true;
        bool convex = true;
    };
    const std::vector<Shape>& shapes() const { return shapes_; }

    // Draws into rect, stretched to fill it, each colour multiplied by tint.
    void Draw(ImDrawList& list, const UiRect& rect, Vec4 tint) const;

  private:
    void AddFill(std::vector<Vec2> points, Vec4 color);
    float width_, height_;
    std::vector<Shape> shapes_;
};

// Points of a circle or ellipse, and of a rounded rectangle, as used by the fills above.
std::vector<Vec2> EllipsePoints(Vec2 center, Vec2 radii, int segments);
std::vector<Vec2> RoundedRectPoints(Vec2 min, Vec2 max, float radius, int segmentsPerCorner);
// Ear-clipping triangulation of a simple polygon; returns index triples.
std::vector<std::uint16_t> Triangulate(const std::vector<Vec2>& polygon);
bool IsConvex(const std::vector<Vec2>& polygon);

}  // namespace tt
