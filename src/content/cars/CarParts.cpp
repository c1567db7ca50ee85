/*
 * Makes the meshes, textures and materials that cars are put together from, and hangs them into
 * the scene as child objects. PartMesh builds each part by itself, sets all its texture
 * coordinates to a single point of a two-colour sheet, and appends it to one growing mesh, so
 * parts in body colour and parts in white can share a material. Wheels are stacks of ever wider
 * cylinders and bars around the x axis. Shadows and halos come from one soft spot picture, used as
 * it is or whitened.
 */
#include "content/cars/CarParts.h"

#include <algorithm>

#include "content/scenery/SceneryPictures.h"
#include "platform/engine/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace tt::cars {

namespace {

constexpr int SHEET_SIZE = 16;

// With the same uv at every vertex, the whole part samples one spot of the sheet, whatever its
// shape. The source mesh is const and may be used again, so the vertices are changed in a copy;
// indices and sub-meshes carry over as they are.
std::shared_ptr<Mesh> Pinned(const Mesh& mesh, Vec2 cell) {
    std::vector<Vertex> vertices = mesh.vertices();
    for (Vertex& v : vertices) v.uv = cell;
    return std::make_shared<Mesh>(std::move(vertices), mesh.indices(), mesh.subMeshes());
}

}  // namespace

// Columns 0 to 7 hold the body colour and 8 to 15 white, so a cell with x below 0.5 picks the body
// colour and one above it picks white. Cells should keep away from the seam.
std::shared_ptr<Texture> MakeSheet(const Color& body) {
    std::vector<std::uint8_t> rgba(SHEET_SIZE * SHEET_SIZE * 4);
    for (int y = 0; y < SHEET_SIZE; ++y)
        for (int x = 0; x < SHEET_SIZE; ++x) {
            const Color c = x < SHEET_SIZE / 2 ? body : WHITE;
            std::uint8_t* p = &rgba[(y * SHEET_SIZE + x) * 4];
            // Adding 0.5 rounds to the nearest step: 0.5 becomes 128 and 1.0 stays 255. Channels
            // must lie within 0 to 1, as a larger value does not fit the byte.
            for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f);
        }
    auto texture = std::make_shared<Texture>(SHEET_SIZE, SHEET_SIZE, std::move(rgba));
    texture->filterMode = FilterMode::Point;  // the halves never bleed into each other
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

PartMesh& PartMesh::Box(const Vec3& size, const Vec3& center, const Color& color, Vec2 cell,
                        const Vec3& eulerDegrees) {
    // Built in a builder of its own, so that pinning reaches this part only and the parts already
    // in builder_ keep their cells.
    const auto part = MeshBuilder().Box(size, color, Place(center, eulerDegrees)).Build();
    builder_.Add(*Pinned(*part, cell));
    return *this;
}

PartMesh& PartMesh::Cylinder(float radius, float height, int segments, const Mat4& place,
                             const Color& color, Vec2 cell) {
    const auto part = MeshBuilder().Cylinder(radius, height, segments, color, place).Build();
    builder_.Add(*Pinned(*part, cell));
    return *this;
}

PartMesh& PartMesh::Add(const Mesh& mesh, Vec2 cell, const Mat4& place) {
    builder_.Add(*Pinned(mesh, cell), place);
    return *this;
}

PartMesh& PartMesh::GradientBox(const Vec3& size, const Vec3& center, const Color& bottom,
                                const Color& top, Vec2 cell) {
    const auto part = MeshBuilder().Box(size, WHITE, Place(center)).Build();
    std::vector<Vertex> vertices = part->vertices();
    for (Vertex& v : vertices) {
        // The corners lie half the height above or below the center, so this test parts the top
        // from the bottom: height 0.4 around y 1.0 gives corners at 1.2 and 0.8. The colours blend
        // in between across the side faces. It works because the box is never rotated.
        v.color = v.position.y > center.y ? top : bottom;
        v.uv = cell;
    }
    builder_.Add(Mesh(std::move(vertices), part->indices()));
    return *this;
}

PartMesh& PartMesh::NextSubMesh() {
    builder_.NextSubMesh();
    return *this;
}

PartMesh& PartMesh::Occlusion(std::size_t first,
                              const std::function<float(const Vec3&, const Vec3&)>& light) {
    builder_.Occlusion(first, light);
    return *this;
}

std::shared_ptr<Mesh> MakeWheelMesh(float radius, float width) {
    const Mat4 axle = Place(Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f));  // cylinder's y onto x
    MeshBuilder b;
    b.Cylinder(radius, width, 14, Rgb8(28, 28, 30), axle);
    // Wider than the tyre by 0.02, so it stands out 0.01 on either side; with equal widths the end
    // faces would lie in one plane and flicker. The spoke stands out another 0.01 for the same
    // reason.
    b.Cylinder(radius * 0.55f, width + 0.02f, 10, Rgb8(150, 150, 155), axle);
    // A spoke shows the wheel turning.
    b.Box(Vec3(width + 0.04f, radius * 0.9f, radius * 0.12f), Rgb8(90, 90, 95));
    return b.Build();
}

std::shared_ptr<Mesh> MakeRimmedWheelMesh(float radius, float width) {
    const Mat4 axle = Place(Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f));
    MeshBuilder b;
    b.Cylinder(radius, width, 16, Rgb8(24, 24, 26), axle);
    b.Cylinder(radius * 0.64f, width + 0.01f, 14, Rgb8(178, 180, 186), axle);
    b.Cylinder(radius * 0.50f, width + 0.02f, 12, Rgb8(52, 54, 58), axle);
    // Each bar runs through the axle and shows on both sides of it, so five bars at steps of 72
    // degrees give ten arms, 36 degrees apart. They reach 0.475 of the radius, just inside the
    // dark disc of 0.50.
    for (int i = 0; i < 5; ++i)
        b.Box(Vec3(width + 0.03f, radius * 0.95f, radius * 0.11f), Rgb8(170, 172, 178),
              Place(Vec3(0.0f), Vec3(72.0f * i, 0.0f, 0.0f)));
    b.Cylinder(radius * 0.16f, width + 0.05f, 8, Rgb8(200, 202, 206), axle);
    return b.Build();
}

std::shared_ptr<Mesh> MakeContactShadowMesh(Vec2 size, float y) {
    return MeshBuilder().Plane(size.x, size.y, WHITE, Place(Vec3(0.0f, y, 0.0f))).Build();
}

namespace {

std::shared_ptr<Texture> SoftSpot(float squareness, bool white) {
    scenery::Picture p = scenery::MakeContactShadow(squareness);
    if (white)
        for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
            p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 255;
            // Alpha grows by half and is capped: 100 becomes 150, and from 170 upward it is 255.
            // The product is computed as int, so it cannot wrap before the cap.
            p.rgba[i + 3] = static_cast<std::uint8_t>(std::min(255, p.rgba[i + 3] * 3 / 2));
        }
    auto texture = std::make_shared<Texture>(p.width, p.height, std::move(p.rgba));
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

}  // namespace

std::shared_ptr<Material> MakeContactShadowMaterial() {
    return MakeMaterial("Unlit/Transparent", WHITE, SoftSpot(4.0f, false));
}

// The spot's own colour is replaced by white, so the tint comes from the material's colour alone
// and one picture serves any halo.
std::shared_ptr<Material> MakeHaloMaterial(const Color& color) {
    return MakeMaterial("Unlit/Transparent", color, SoftSpot(2.0f, true));
}

GameObject& AddEmpty(GameObject& parent, std::string name, const Vec3& localPosition,
                     const Vec3& localEuler) {
    GameObject& object = parent.scene().CreateObject(std::move(name), &parent.transform());
    object.transform().SetLocalPosition(localPosition);
    object.transform().SetLocalEulerAngles(localEuler);
    return object;
}

// The mesh and material are shared pointers, so several parts, such as four wheels, can use the
// same ones.
GameObject& AddPart(GameObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, const Vec3& localPosition,
                    const Vec3& localEuler) {
    GameObject& object = AddEmpty(parent, std::move(name), localPosition, localEuler);
    object.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return object;
}

std::shared_ptr<Material> MakeMaterial(const char* shader, const Color& color,
                                       std::shared_ptr<Texture> texture) {
    auto material = Material::Create(shader, color);
    // Without a texture the material keeps what Material::Create gave it.
    if (texture) material->SetMainTexture(std::move(texture));
    return material;
}

}  // namespace tt::cars
