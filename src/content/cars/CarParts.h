// Shared pieces of the car templates: texture sheets, part meshes placed on one sheet cell,
// wheels, and the objects a template hangs them on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace tt::cars {

// A car's texture sheet: the left half is the body colour, the right half white. Body panels
// sample the left half; glass, trim and lamps the right half and take their colour from the
// vertices, so that one texture paints a body and its lamps together.
inline constexpr Vec2 UV_BODY{0.25f, 0.5f};
inline constexpr Vec2 UV_TRIM{0.75f, 0.5f};
std::shared_ptr<Texture> MakeSheet(const Color& body);

// Collects parts into one mesh, each part's texture coordinates pinned to one sheet cell.
class PartMesh {
  public:
    PartMesh& Box(const Vec3& size, const Vec3& center, const Color& color, Vec2 cell,
                  const Vec3& eulerDegrees = Vec3(0.0f));
    PartMesh& Cylinder(float radius, float height, int segments, const Mat4& place,
                       const Color& color, Vec2 cell);
    PartMesh& Add(const Mesh& mesh, Vec2 cell, const Mat4& place = Mat4(1.0f));
    // A box whose vertex colours run from bottom (its lower face) to top (its upper face):
    // tinted glass that catches the sky at the top.
    PartMesh& GradientBox(const Vec3& size, const Vec3& center, const Color& bottom,
                          const Color& top, Vec2 cell);
    PartMesh& NextSubMesh();
    // Bakes ambient occlusion into the parts added since vertexCount() was `first` (see
    // MeshBuilder::Occlusion).
    PartMesh& Occlusion(
        std::size_t first,
        const std::function<float(const Vec3& position, const Vec3& normal)>& light);
    std::size_t vertexCount() const { return builder_.vertexCount(); }
    std::shared_ptr<Mesh> Build() const { return builder_.Build(); }
    bool empty() const { return builder_.vertexCount() == 0; }

  private:
    MeshBuilder builder_;
};

// A wheel: tyre and hub, its axle along x, centred at the origin.
std::shared_ptr<Mesh> MakeWheelMesh(float radius, float width);
// A wheel with a rim: tyre, silver rim, dark dish, five spokes and a hub cap.
std::shared_ptr<Mesh> MakeRimmedWheelMesh(float radius, float width);

// A soft dark patch on the ground under a car: size across (x) and along (z), at height y of
// the car's frame, facing up. Blended: a little fill and no light.
std::shared_ptr<Mesh> MakeContactShadowMesh(Vec2 size, float y);
std::shared_ptr<Material> MakeContactShadowMaterial();
// A lamp's halo: a soft round glow in `color`, blended.
std::shared_ptr<Material> MakeHaloMaterial(const Color& color);

// A child object showing mesh with material, placed in the parent's frame.
GameObject& AddPart(GameObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, const Vec3& localPosition = Vec3(0.0f),
                    const Vec3& localEuler = Vec3(0.0f));
GameObject& AddEmpty(GameObject& parent, std::string name, const Vec3& localPosition = Vec3(0.0f),
                     const Vec3& localEuler = Vec3(0.0f));

std::shared_ptr<Material> MakeMaterial(const char* shader, const Color& color = WHITE,
                                       std::shared_ptr<Texture> texture = nullptr);

}  // namespace tt::cars
