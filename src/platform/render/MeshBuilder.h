// MeshBuilder: composes meshes from boxes, cylinders, planes, extrusions and other meshes,
// each placed by a matrix and tinted by a vertex colour. Triangles face outwards (their
// normals point away from the solid). Start a new sub-mesh for each further material.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Mesh.h"

namespace tt {

// Placement of a part: translation, rotation (Euler degrees, engine convention) and scale.
Mat4 Place(const Vec3& position, const Vec3& eulerDegrees = Vec3(0.0f),
           const Vec3& scale = Vec3(1.0f));

class MeshBuilder {
  public:
    MeshBuilder() = default;

    // Box of the given size centred at the origin, each face mapped to the whole texture.
    MeshBuilder& Box(const Vec3& size, const Color& color = WHITE, const Mat4& place = Mat4(1.0f));
    // Cylinder along y, centred at the origin, with caps; segments around (at least 3).
    MeshBuilder& Cylinder(float radius, float height, int segments = 16, const Color& color = WHITE,
                          const Mat4& place = Mat4(1.0f));
    // Flat rectangle in the x-z plane facing +y, width along x and length along z; the texture
    // repeats uvRepeat times along each axis.
    MeshBuilder& Plane(float width, float length, const Color& color = WHITE,
                       const Mat4& place = Mat4(1.0f), const Vec2& uvRepeat = Vec2(1.0f));
    // A closed profile in the x-y plane (counter-clockwise seen from -z, i.e. from behind)
    // swept along +z from 0 to length, with caps when capped. Roads, kerbs, rails, roofs.
    MeshBuilder& Extrusion(std::span<const Vec2> profile, float length, const Color& color = WHITE,
                           const Mat4& place = Mat4(1.0f), bool capped = true);
    // Another mesh's triangles, placed and multiplied by color.
    MeshBuilder& Add(const Mesh& mesh, const Mat4& place = Mat4(1.0f), const Color& color = WHITE);

    // Following parts go into a new sub-mesh (the next material of the renderer).
    MeshBuilder& NextSubMesh();

    // Darkens the vertices from firstVertex (a vertexCount() taken before the parts) to the
    // last by the ambient occlusion `light` returns for each, from 0 (no light reaches it) to
    // 1 (open sky), given its position and normal in the mesh. The factor multiplies the
    // light in linear terms: a vertex colour is a screen colour, so it is scaled by the
    // factor's sRGB encoding. Baked once, it costs nothing per pixel.
    MeshBuilder& Occlusion(
        std::size_t firstVertex,
        const std::function<float(const Vec3& position, const Vec3& normal)>& light);

    std::size_t vertexCount() const { return vertices_.size(); }
    std::shared_ptr<Mesh> Build() const;

  private:
    void Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    std::uint32_t Push(Vertex v, const Mat4& place, const glm::mat3& normalMatrix,
                       const Color& color);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> sub_meshes_;
};

// Shorthands for single parts.
std::shared_ptr<Mesh> MakeBox(const Vec3& size, const Color& color = WHITE);
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments = 16,
                                   const Color& color = WHITE);
std::shared_ptr<Mesh> MakePlane(float width, float length, const Color& color = WHITE);

}  // namespace tt
