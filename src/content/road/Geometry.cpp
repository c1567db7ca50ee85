#include "content/road/Geometry.h"

namespace tt::road {

void Geometry::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 uvScale) {
    const Vec3 n = glm::normalize(glm::cross(b - a, d - a));
    const auto base = static_cast<std::uint32_t>(positions.size());
    const float u = glm::length(b - a) * uvScale.x;
    const float v = glm::length(d - a) * uvScale.y;
    positions.insert(positions.end(), {a, b, c, d});
    normals.insert(normals.end(), {n, n, n, n});
    uvs.insert(uvs.end(), {Vec2(0, 0), Vec2(u, 0), Vec2(u, v), Vec2(0, v)});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Geometry::AddGround(float x0, float x1, float z0, float z1, float y, Vec2 uvPerMetre) {
    // Counter-clockwise seen from above: +x then +z turns to face +y with a-d-c-b order.
    const Vec2 scale =
        uvPerMetre == Vec2(0.0f) ? Vec2(1.0f / (x1 - x0), 1.0f / (z1 - z0)) : uvPerMetre;
    AddQuad(Vec3(x0, y, z0), Vec3(x0, y, z1), Vec3(x1, y, z1), Vec3(x1, y, z0),
            Vec2(scale.y, scale.x));
}

void Geometry::AddSlope(float x0, float y0, float x1, float y1, float z0, float z1) {
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    AddQuad(Vec3(x0, y0, z0), Vec3(x0, y0, z1), Vec3(x1, y1, z1), Vec3(x1, y1, z0),
            Vec2(0.1f, 0.1f));
}

void Geometry::AddBox(const Vec3& c, const Vec3& s, bool bottom) {
    const Vec3 h = s * 0.5f;
    const Vec3 p[8] = {
        c + Vec3(-h.x, -h.y, -h.z), c + Vec3(h.x, -h.y, -h.z), c + Vec3(h.x, h.y, -h.z),
        c + Vec3(-h.x, h.y, -h.z),  c + Vec3(-h.x, -h.y, h.z), c + Vec3(h.x, -h.y, h.z),
        c + Vec3(h.x, h.y, h.z),    c + Vec3(-h.x, h.y, h.z),
    };
    const Vec2 uv(0.25f);
    AddQuad(p[1], p[0], p[3], p[2], uv);  // -z
    AddQuad(p[4], p[5], p[6], p[7], uv);  // +z
    AddQuad(p[0], p[4], p[7], p[3], uv);  // -x
    AddQuad(p[5], p[1], p[2], p[6], uv);  // +x
    AddQuad(p[3], p[7], p[6], p[2], uv);  // top
    if (bottom) AddQuad(p[0], p[1], p[5], p[4], uv);
}

void Geometry::AddRoof(const Vec3& b, Vec2 s, float height) {
    const Vec3 top = b + Vec3(0, height, 0);
    const Vec3 c[4] = {b + Vec3(-s.x / 2, 0, -s.y / 2), b + Vec3(s.x / 2, 0, -s.y / 2),
                       b + Vec3(s.x / 2, 0, s.y / 2), b + Vec3(-s.x / 2, 0, s.y / 2)};
    // Each face is a degenerate quad (two corners at the apex) so it shares AddQuad's winding.
    AddQuad(c[1], c[0], top, top, Vec2(0.25f));
    AddQuad(c[2], c[1], top, top, Vec2(0.25f));
    AddQuad(c[3], c[2], top, top, Vec2(0.25f));
    AddQuad(c[0], c[3], top, top, Vec2(0.25f));
}

void Geometry::AddTaper(const Vec3& b, float baseHalf, float topHalf, float height) {
    const Vec3 t = b + Vec3(0, height, 0);
    const float r = baseHalf, q = topHalf;
    const Vec3 lo[4] = {b + Vec3(-r, 0, -r), b + Vec3(r, 0, -r), b + Vec3(r, 0, r),
                        b + Vec3(-r, 0, r)};
    const Vec3 hi[4] = {t + Vec3(-q, 0, -q), t + Vec3(q, 0, -q), t + Vec3(q, 0, q),
                        t + Vec3(-q, 0, q)};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        AddQuad(lo[j], lo[i], hi[i], hi[j], Vec2(0.25f));
    }
    if (q > 0.0f) AddQuad(hi[3], hi[2], hi[1], hi[0], Vec2(0.25f));
}

void Geometry::Append(const Geometry& o) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), o.positions.begin(), o.positions.end());
    normals.insert(normals.end(), o.normals.begin(), o.normals.end());
    uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
    for (std::uint32_t i : o.indices) indices.push_back(base + i);
}

float Spread::Next(float a, float b) {
    state_ = state_ * 1664525u + 1013904223u;
    return a + (b - a) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

int Spread::Next(int a, int b) {
    if (b <= a) return a;
    return a + static_cast<int>(Next(0.0f, static_cast<float>(b - a)));
}

}  // namespace tt::road
