#include "content/road/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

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

void Geometry::AddPatch(const std::array<Vec3, 4>& p, const std::array<Vec2, 4>& uv) {
    const Vec3 n = glm::normalize(glm::cross(p[2] - p[0], p[3] - p[1]));
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), p.begin(), p.end());
    normals.insert(normals.end(), {n, n, n, n});
    uvs.insert(uvs.end(), uv.begin(), uv.end());
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Geometry::AddGround(float x0, float x1, float z0, float z1, float y, Vec2 uvPerMetre) {
    // Counter-clockwise seen from above: +x then +z turns to face +y with a-d-c-b order.
    const Vec2 scale =
        uvPerMetre == Vec2(0.0f) ? Vec2(1.0f / (x1 - x0), 1.0f / (z1 - z0)) : uvPerMetre;
    // Edge a-b runs along z, so u follows z and the two scales trade places. With a zero
    // uvPerMetre, ground 10 by 40 gets u = 40 / 40 and v = 10 / 10, one whole texture.
    AddQuad(Vec3(x0, y, z0), Vec3(x0, y, z1), Vec3(x1, y, z1), Vec3(x1, y, z0),
            Vec2(scale.y, scale.x));
}

void Geometry::AddSlope(float x0, float y0, float x1, float y1, float z0, float z1) {
    // Each height moves with its x, so the slope keeps its shape and still faces up. z is not
    // reordered: pass z0 < z1.
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    AddQuad(Vec3(x0, y0, z0), Vec3(x0, y0, z1), Vec3(x1, y1, z1), Vec3(x1, y1, z0),
            Vec2(0.1f, 0.1f));
}

void Geometry::AddBox(const Vec3& c, const Vec3& s, bool bottom, Vec2 uvPerMetre) {
    const Vec3 h = s * 0.5f;
    const Vec3 p[8] = {
        c + Vec3(-h.x, -h.y, -h.z), c + Vec3(h.x, -h.y, -h.z), c + Vec3(h.x, h.y, -h.z),
        c + Vec3(-h.x, h.y, -h.z),  c + Vec3(-h.x, -h.y, h.z), c + Vec3(h.x, -h.y, h.z),
        c + Vec3(h.x, h.y, h.z),    c + Vec3(-h.x, h.y, h.z),
    };
    const Vec2 uv = uvPerMetre;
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
    // With topHalf 0 the top corners coincide and give no normal; the sides already close to a
    // point.
    if (q > 0.0f) AddQuad(hi[3], hi[2], hi[1], hi[0], Vec2(0.25f));
}

void Geometry::Append(const Geometry& o) {
    // Taken before the inserts: with 8 vertices here, index 3 of o becomes 11. o must be another
    // object, since it is read while this one grows.
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), o.positions.begin(), o.positions.end());
    normals.insert(normals.end(), o.normals.begin(), o.normals.end());
    uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
    for (std::uint32_t i : o.indices) indices.push_back(base + i);
}

namespace {

struct Corner {
    Vec3 position, normal;
    Vec2 uv;
};

bool Before(const Vec3& a, const Vec3& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
}

// Where edge a-b (a at signed distance da from the plane, b at db) crosses it. The two
// triangles that share an edge meet it from opposite ends; taking the ends in one order makes
// their points equal to the bit, so no crack opens along the cut.
Corner Crossing(const Corner& a, float da, const Corner& b, float db, int axis, float at) {
    // Before is strict, so this swaps once at most.
    if (Before(b.position, a.position)) return Crossing(b, db, a, da, axis, at);
    // The caller passes ends on different sides, so the divisor is not zero: da = -1 and db = 3
    // give t = 0.25.
    const float t = da / (da - db);
    Corner c{glm::mix(a.position, b.position, t), glm::normalize(glm::mix(a.normal, b.normal, t)),
             glm::mix(a.uv, b.uv, t)};
    // Mixing can round slightly off the plane; this puts the point exactly on it.
    c.position[axis] = at;
    return c;
}

// One side's output: whole triangles keep sharing their source vertices.
struct Side {
    static constexpr std::uint32_t NOT_KEPT = UINT32_MAX;
    Geometry& g;
    std::vector<std::uint32_t> kept;  // by source vertex: its index in g, or NOT_KEPT

    std::uint32_t Add(const Corner& c) {
        g.positions.push_back(c.position);
        g.normals.push_back(c.normal);
        g.uvs.push_back(c.uv);
        return static_cast<std::uint32_t>(g.positions.size() - 1);
    }
    std::uint32_t Keep(const Geometry& from, std::uint32_t i) {
        std::uint32_t& k = kept[i];
        if (k == NOT_KEPT) k = Add({from.positions[i], from.normals[i], from.uvs[i]});
        return k;
    }
    // A convex polygon of three or four corners, as a fan.
    void Polygon(const std::array<Corner, 4>& c, int n) {
        const std::uint32_t first = Add(c[0]);
        std::uint32_t prev = Add(c[1]);
        for (int k = 2; k < n; ++k) {
            const std::uint32_t next = Add(c[k]);
            g.indices.insert(g.indices.end(), {first, prev, next});
            prev = next;
        }
    }
};

}  // namespace

void SplitAt(const Geometry& g, int axis, float at, Geometry& below, Geometry& above) {
    constexpr float ON_PLANE = 1e-4f;  // metres: a vertex this close counts as on either side
    // A table by vertex rather than a hash map: a level's tiles are cut a few hundred
    // thousand times while they are made.
    const std::size_t vertices = g.positions.size();
    Side sides[2] = {{below, std::vector<std::uint32_t>(vertices, Side::NOT_KEPT)},
                     {above, std::vector<std::uint32_t>(vertices, Side::NOT_KEPT)}};
    for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const std::uint32_t id[3] = {g.indices[t], g.indices[t + 1], g.indices[t + 2]};
        float d[3];
        bool anyBelow = false, anyAbove = false;
        for (int k = 0; k < 3; ++k) {
            d[k] = g.positions[id[k]][axis] - at;
            anyBelow |= d[k] < -ON_PLANE;
            anyAbove |= d[k] > ON_PLANE;
        }
        if (!anyBelow || !anyAbove) {
            Side& side = sides[anyAbove ? 1 : 0];
            for (std::uint32_t i : id) side.g.indices.push_back(side.Keep(g, i));
            continue;
        }
        // Each side keeps its own corners in order and the points where edges cross.
        for (int s = 0; s < 2; ++s) {
            const float sign = s == 0 ? -1.0f : 1.0f;
            std::array<Corner, 4> out;
            int n = 0;
            for (int k = 0; k < 3; ++k) {
                const int j = (k + 1) % 3;
                const Corner a{g.positions[id[k]], g.normals[id[k]], g.uvs[id[k]]};
                const Corner b{g.positions[id[j]], g.normals[id[j]], g.uvs[id[j]]};
                const bool aIn = d[k] * sign >= 0.0f, bIn = d[j] * sign >= 0.0f;
                if (aIn && n < 4) out[n++] = a;
                if (aIn != bIn && n < 4) out[n++] = Crossing(a, d[k], b, d[j], axis, at);
            }
            if (n >= 3) sides[s].Polygon(out, n);
        }
    }
}

// Unsigned wrap-around keeps the state in 32 bits. The upper 24 are used because the low bits
// repeat soonest, and a float holds 24 bits exactly.
float Spread::Next(float a, float b) {
    state_ = state_ * 1664525u + 1013904223u;
    return a + (b - a) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

// b is excluded: Next(2, 5) truncates a draw from 0 to 3 and gives 2, 3 or 4. An empty range
// returns a without advancing the state.
int Spread::Next(int a, int b) {
    if (b <= a) return a;
    return a + static_cast<int>(Next(0.0f, static_cast<float>(b - a)));
}

}  // namespace tt::road
