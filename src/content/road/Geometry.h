// Geometry: triangle lists that the tile builders fill at start, one per surface look, before
// they become shared meshes and collision shapes. Plain data; nothing here draws.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace tt::road {

struct Geometry {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    bool empty() const { return indices.empty(); }
    std::size_t triangles() const { return indices.size() / 3; }

    // A flat quad a-b-c-d (counter-clockwise seen from where it faces); uv 0..1 scaled by
    // uvScale, so that tiled textures repeat per metre.
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                 Vec2 uvScale = Vec2(1.0f));
    // A four-cornered patch a-b-c-d (counter-clockwise seen from where it faces), not
    // necessarily flat, with its own texture coordinates; one normal across its diagonals.
    void AddPatch(const std::array<Vec3, 4>& p, const std::array<Vec2, 4>& uv);
    // A horizontal rectangle at height y from (x0, z0) to (x1, z1), facing up.
    void AddGround(float x0, float x1, float z0, float z1, float y, Vec2 uvPerMetre = Vec2(0.0f));
    // A strip whose height follows y(x) at its two long edges: from (x0, y0) to (x1, y1),
    // along z0..z1 (slopes, embankments, cliffs); faces up (or toward the road when steep).
    void AddSlope(float x0, float y0, float x1, float y1, float z0, float z1);
    // An axis-aligned box from its centre and full size; the bottom face is left out when
    // bottom is false (it stands on the ground and is never seen).
    void AddBox(const Vec3& center, const Vec3& size, bool bottom = false,
                Vec2 uvPerMetre = Vec2(0.25f));
    // A pyramid roof over a box top: base centre, base size (x, z) and height.
    void AddRoof(const Vec3& baseCenter, Vec2 size, float height);
    // A four-sided tapered column (tree crown, pole top): base centre, base half width, top
    // half width and height.
    void AddTaper(const Vec3& baseCenter, float baseHalf, float topHalf, float height);

    void Append(const Geometry& other);
};

// Cuts every triangle at the plane where coordinate `axis` (0 x, 1 y, 2 z) equals `at`: what
// lies below goes to `below`, the rest to `above`. Cut edges take positions, normals and
// uvs in proportion, so the two halves draw the same surface as the whole.
void SplitAt(const Geometry& g, int axis, float at, Geometry& below, Geometry& above);

// A cheap deterministic spread for laying out scenery: the same template always looks the
// same. Not the game's random generator; nothing of the game's play depends on it.
class Spread {
  public:
    explicit Spread(std::uint32_t seed) : state_(seed * 2654435761u + 1013904223u) {}
    float Next(float a, float b);  // [a, b)
    int Next(int a, int b);        // [a, b)

  private:
    std::uint32_t state_;
};

}  // namespace tt::road
