/*
 * Collects placed and tinted shapes in one growing vertex and index list, and copies that list
 * into a Mesh at the end. Each shape pushes its vertices through Push, which applies the
 * placement, and then adds triangles by the returned indices. EmitTriangle settles the winding of
 * the generated shapes from the placed normals, so mirrored placements need no special case there.
 * Sub-meshes are consecutive ranges of the index list: NextSubMesh closes the range open so far,
 * and Build closes the last one.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace tt {

namespace {

// The inverse transpose keeps normals at right angles to their surface under uneven scale: a scale
// of (2, 1, 1) halves a normal's x where it doubles the position's. The matrix must be invertible,
// so no axis of a placement may be scaled to 0.
glm::mat3 NormalMatrix(const Mat4& m) {
    return glm::transpose(glm::inverse(glm::mat3(m)));
}

// Ear clipping of a simple polygon, counter-clockwise; returns index triples.
std::vector<int> Triangulate(std::span<const Vec2> poly) {
    // Works on a shrinking ring of indices into `poly`. For a unit square from (0, 0), the first
    // ear is corner 0, giving (3, 0, 1), and the remaining ring gives (1, 2, 3).
    std::vector<int> out;
    std::vector<int> idx(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i) idx[i] = static_cast<int>(i);
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    int guard = 0;
    // A pass either clips one corner or ends the loop, so n points give n - 2 triangles when every
    // pass finds an ear.
    while (idx.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                ic = idx[(i + 1) % idx.size()];
            Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            // Corners on a straight line are passed over here too, as their ear would have no
            // area.
            if (cross(a, b, c) <= 0.0f) continue;  // reflex corner
            bool inside = false;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                Vec2 p = poly[j];
                // Points on the ear's border count as inside, so an ear that another corner
                // touches is refused.
                if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate polygon: leave the rest open
    }
    // The last three corners are taken untested. After an early break more than three remain, and
    // nothing is added for them.
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace

Mat4 Place(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
    // Applied right to left: scale, rotation, then translation. With scale 2, no rotation and
    // position (5, 0, 0), the point (1, 0, 0) lands at 7, not at 12.
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(QuatFromEuler(eulerDegrees)) *
           glm::scale(Mat4(1.0f), scale);
}

// Takes the vertex by value, so the source stays as it was. `normalMatrix` must belong to `place`;
// callers compute it once per shape because it needs an inverse. The normal is brought back to
// length 1, since a scaled placement changes it.
std::uint32_t MeshBuilder::Push(Vertex v, const Mat4& place, const glm::mat3& normalMatrix,
                                const Color& color) {
    v.position = Vec3(place * Vec4(v.position, 1.0f));
    v.normal = glm::normalize(normalMatrix * v.normal);
    v.color *= color;
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

// Emits the triangle so that it faces along its vertices' normal (after placement).
static void EmitTriangle(std::vector<std::uint32_t>& indices, const std::vector<Vertex>& vs,
                         std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& facing) {
    // The cross product points to the side from which a, b, c run counter-clockwise. If that is
    // against `facing`, swapping b and c turns the triangle over.
    Vec3 n = glm::cross(vs[b].position - vs[a].position, vs[c].position - vs[a].position);
    if (glm::dot(n, facing) >= 0.0f)
        indices.insert(indices.end(), {a, b, c});
    else
        indices.insert(indices.end(), {a, c, b});
}

MeshBuilder& MeshBuilder::Box(const Vec3& size, const Color& color, const Mat4& place) {
    const Vec3 h = size * 0.5f;
    // Per face: outward normal, and the right and up of a viewer facing it.
    struct Face {
        Vec3 n, right, up;
    };
    // Right x up points against n in all six rows, so with an unmirrored placement EmitTriangle
    // swaps each triangle of the box.
    static const Face FACES[6] = {
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    glm::mat3 nm = NormalMatrix(place);
    for (const Face& f : FACES) {
        Vec3 c = f.n * h, r = f.right * h, u = f.up * h;
        // For size (2, 4, 6) the +z face has c = (0, 0, 3), r = (-1, 0, 0) and u = (0, 2, 0), so
        // its first corner is (1, -2, 3). Corners are not shared between faces, which keeps the
        // edges hard: 24 vertices and 36 indices.
        Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::uint32_t id[4];
        for (int i = 0; i < 4; ++i)
            id[i] = Push({corners[i], f.n, uvs[i], WHITE}, place, nm, color);
        Vec3 facing = vertices_[id[0]].normal;
        EmitTriangle(indices_, vertices_, id[0], id[1], id[2], facing);
        EmitTriangle(indices_, vertices_, id[0], id[2], id[3], facing);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, const Color& color,
                                   const Mat4& place) {
    segments = std::max(segments, 3);
    glm::mat3 nm = NormalMatrix(place);
    const float hy = height * 0.5f;
    const float step = 2.0f * glm::pi<float>() / static_cast<float>(segments);
    // Starts at +z and turns towards +x: with 4 segments, ring(1) is (1, 0, 0).
    auto ring = [&](int i) { return Vec3(std::sin(i * step), 0.0f, std::cos(i * step)); };
    for (int i = 0; i < segments; ++i) {
        Vec3 n0 = ring(i), n1 = ring(i + 1);
        // The last segment ends at u = 1 on vertices of its own. Reusing the first ones, with u =
        // 0, would run the whole texture backwards across that segment.
        float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        std::uint32_t a =
            Push({n0 * radius + Vec3(0, -hy, 0), n0, {u0, 0}, WHITE}, place, nm, color);
        std::uint32_t b =
            Push({n1 * radius + Vec3(0, -hy, 0), n1, {u1, 0}, WHITE}, place, nm, color);
        std::uint32_t c =
            Push({n1 * radius + Vec3(0, hy, 0), n1, {u1, 1}, WHITE}, place, nm, color);
        std::uint32_t d =
            Push({n0 * radius + Vec3(0, hy, 0), n0, {u0, 1}, WHITE}, place, nm, color);
        // The two edges have different radial normals for smooth shading; their mean is the
        // direction the flat quad faces.
        Vec3 facing = glm::normalize(vertices_[a].normal + vertices_[b].normal);
        EmitTriangle(indices_, vertices_, a, b, c, facing);
        EmitTriangle(indices_, vertices_, a, c, d, facing);
    }
    for (float side : {1.0f, -1.0f}) {
        Vec3 n(0, side, 0);
        std::uint32_t centre =
            Push({Vec3(0, side * hy, 0), n, {0.5f, 0.5f}, WHITE}, place, nm, color);
        Vec3 facing = vertices_[centre].normal;
        for (int i = 0; i < segments; ++i) {
            Vec3 p0 = ring(i), p1 = ring(i + 1);
            // The rim is pushed again with the cap's normal, to keep a hard edge against the side.
            // The texture is a disc cut from the unit square: (0, 0, 1) on the ring maps to (0.5,
            // 1).
            std::uint32_t a = Push({p0 * radius + n * hy, n, Vec2(p0.x, p0.z) * 0.5f + 0.5f, WHITE},
                                   place, nm, color);
            std::uint32_t b = Push({p1 * radius + n * hy, n, Vec2(p1.x, p1.z) * 0.5f + 0.5f, WHITE},
                                   place, nm, color);
            EmitTriangle(indices_, vertices_, centre, a, b, facing);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Plane(float width, float length, const Color& color, const Mat4& place,
                                const Vec2& uvRepeat) {
    glm::mat3 nm = NormalMatrix(place);
    const float hx = width * 0.5f, hz = length * 0.5f;
    const Vec3 n(0, 1, 0);
    std::uint32_t a = Push({{-hx, 0, -hz}, n, {0, 0}, WHITE}, place, nm, color);
    std::uint32_t b = Push({{hx, 0, -hz}, n, {uvRepeat.x, 0}, WHITE}, place, nm, color);
    std::uint32_t c = Push({{hx, 0, hz}, n, uvRepeat, WHITE}, place, nm, color);
    std::uint32_t d = Push({{-hx, 0, hz}, n, {0, uvRepeat.y}, WHITE}, place, nm, color);
    Vec3 facing = vertices_[a].normal;
    EmitTriangle(indices_, vertices_, a, b, c, facing);
    EmitTriangle(indices_, vertices_, a, c, d, facing);
    return *this;
}

MeshBuilder& MeshBuilder::Extrusion(std::span<const Vec2> profile, float length, const Color& color,
                                    const Mat4& place, bool capped) {
    // Fewer than three points enclose nothing, so the builder is left unchanged.
    if (profile.size() < 3) return *this;
    glm::mat3 nm = NormalMatrix(place);
    float perimeter = 0.0f;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        Vec2 p0 = profile[i], p1 = profile[(i + 1) % profile.size()];
        Vec2 e = p1 - p0;
        float len = glm::length(e);
        // A repeated point gives an edge without a direction, and normalising it would put NaN
        // into the normals.
        if (len <= 0.0f) continue;
        // The bottom edge of such a profile runs along +x, so e = (1, 0) gives (0, -1, 0),
        // pointing down. A clockwise profile would turn the sides inward.
        Vec3 n = glm::normalize(Vec3(e.y, -e.x, 0.0f));  // outward for a counter-clockwise profile
        // Texture coordinates are in profile units, not 0 to 1: round a square of side 2, u runs
        // 0, 2, 4, 6, 8, and v runs from 0 to `length`.
        float u0 = perimeter, u1 = perimeter + len;
        perimeter = u1;
        std::uint32_t a = Push({{p0, 0.0f}, n, {u0, 0}, WHITE}, place, nm, color);
        std::uint32_t b = Push({{p1, 0.0f}, n, {u1, 0}, WHITE}, place, nm, color);
        std::uint32_t c = Push({{p1, length}, n, {u1, length}, WHITE}, place, nm, color);
        std::uint32_t d = Push({{p0, length}, n, {u0, length}, WHITE}, place, nm, color);
        Vec3 facing = vertices_[a].normal;
        EmitTriangle(indices_, vertices_, a, b, c, facing);
        EmitTriangle(indices_, vertices_, a, c, d, facing);
    }
    if (!capped) return *this;
    std::vector<int> tris = Triangulate(profile);
    // Both ends use the same triangle list; EmitTriangle turns it over for the end that faces the
    // other way.
    for (float z : {0.0f, length}) {
        Vec3 n(0, 0, z == 0.0f ? -1.0f : 1.0f);
        // Taken before the pushes, because the triangulation counts from the profile's first
        // point.
        auto base = static_cast<std::uint32_t>(vertices_.size());
        for (const Vec2& p : profile) Push({{p, z}, n, p, WHITE}, place, nm, color);
        Vec3 facing = vertices_[base].normal;
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
            EmitTriangle(indices_, vertices_, base + tris[t], base + tris[t + 1],
                         base + tris[t + 2], facing);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, const Mat4& place, const Color& color) {
    glm::mat3 nm = NormalMatrix(place);
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const Vertex& v : mesh.vertices()) Push(v, place, nm, color);
    // A negative determinant means the placement mirrors, which reverses every triangle. Swapping
    // two indices restores the winding the source mesh had.
    bool mirrored = glm::determinant(glm::mat3(place)) < 0.0f;
    const auto& src = mesh.indices();
    // The source's own sub-mesh ranges are not carried over: all its triangles join the range now
    // open.
    for (std::size_t i = 0; i + 2 < src.size(); i += 3) {
        if (mirrored)
            indices_.insert(indices_.end(), {base + src[i], base + src[i + 2], base + src[i + 1]});
        else
            indices_.insert(indices_.end(), {base + src[i], base + src[i + 1], base + src[i + 2]});
    }
    return *this;
}

MeshBuilder& MeshBuilder::NextSubMesh() {
    // The new range starts where the last one ended. After one Box this stores {0, 36}; a second
    // call with nothing added between stores an empty range.
    std::uint32_t first =
        sub_meshes_.empty() ? 0u : sub_meshes_.back().firstIndex + sub_meshes_.back().indexCount;
    sub_meshes_.push_back({first, static_cast<std::uint32_t>(indices_.size()) - first});
    return *this;
}

MeshBuilder& MeshBuilder::Occlusion(std::size_t firstVertex,
                                    const std::function<float(const Vec3&, const Vec3&)>& light) {
    // Covers all vertices from `firstVertex` to the end, so a caller notes the vertex count before
    // adding the shapes to shade. The callback gets placed positions and normals.
    for (std::size_t i = firstVertex; i < vertices_.size(); ++i) {
        Vertex& v = vertices_[i];
        // The result is held to 0..1, so this can only darken. It multiplies the colour already
        // there, so repeated calls add up, and alpha is left alone.
        const float k = LinearToSrgb(std::clamp(light(v.position, v.normal), 0.0f, 1.0f));
        v.color.r *= k;
        v.color.g *= k;
        v.color.b *= k;
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
    // Works on a copy, so the builder can be extended and built again. The final range is added
    // even when empty, so a mesh has at least one sub-mesh.
    std::vector<SubMesh> subs = sub_meshes_;
    std::uint32_t first = subs.empty() ? 0u : subs.back().firstIndex + subs.back().indexCount;
    subs.push_back({first, static_cast<std::uint32_t>(indices_.size()) - first});
    return std::make_shared<Mesh>(vertices_, indices_, std::move(subs));
}

std::shared_ptr<Mesh> MakeBox(const Vec3& size, const Color& color) {
    // NextSubMesh is not called, so the box is a single sub-mesh, centred on the origin.
    return MeshBuilder().Box(size, color).Build();
}
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments, const Color& color) {
    return MeshBuilder().Cylinder(radius, height, segments, color).Build();
}
std::shared_ptr<Mesh> MakePlane(float width, float length, const Color& color) {
    return MeshBuilder().Plane(width, length, color).Build();
}

}  // namespace tt
