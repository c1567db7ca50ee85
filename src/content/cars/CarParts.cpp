/*
 * Makes the small building blocks of a car: a two-colour texture sheet, meshes whose texture
 * coordinates all sit on one point of that sheet, wheels, and child objects to show them. PartMesh
 * builds each part on its own, pins its coordinates through Pinned and then merges it into one
 * builder, so parts of different cells can share a mesh and a material. Colour comes from the
 * sheet for body panels and from the vertices for the rest.
 */
#include "content/cars/CarParts.h"

#include "platform/engine/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace tt::cars {

namespace {

constexpr int SHEET_SIZE = 16;

// Works on a copy of the vertices, so the source mesh keeps its own coordinates. Indices and
// submeshes carry over because the vertex count and order do not change.
std::shared_ptr<Mesh> Pinned(const Mesh& mesh, Vec2 cell) {
    std::vector<Vertex> vertices = mesh.vertices();
    for (Vertex& v : vertices) v.uv = cell;
    return std::make_shared<Mesh>(std::move(vertices), mesh.indices(), mesh.subMeshes());
}

}  // namespace

std::shared_ptr<Texture> MakeSheet(const Color& body) {
    std::vector<std::uint8_t> rgba(SHEET_SIZE * SHEET_SIZE * 4);
    for (int y = 0; y < SHEET_SIZE; ++y)
        for (int x = 0; x < SHEET_SIZE; ++x) {
            // Columns 0 to 7 are the body colour and 8 to 15 white. UV_BODY's 0.25 lands at column
            // 4 and UV_TRIM's 0.75 at column 12, both well inside their halves.
            const Color c = x < SHEET_SIZE / 2 ? body : WHITE;
            std::uint8_t* p = &rgba[(y * SHEET_SIZE + x) * 4];
            // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128 and 1.0 stays 255.
            // Components must lie in 0..1 to fit a byte.
            for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f);
        }
    auto texture = std::make_shared<Texture>(SHEET_SIZE, SHEET_SIZE, std::move(rgba));
    texture->filterMode = FilterMode::Point;  // the halves never bleed into each other
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

PartMesh& PartMesh::Box(const Vec3& size, const Vec3& center, const Color& color, Vec2 cell,
                        const Vec3& eulerDegrees) {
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

// Here the placement is applied while merging, unlike Box and Cylinder, whose parts are already
// placed when they are built.
PartMesh& PartMesh::Add(const Mesh& mesh, Vec2 cell, const Mat4& place) {
    builder_.Add(*Pinned(mesh, cell), place);
    return *this;
}

PartMesh& PartMesh::NextSubMesh() {
    builder_.NextSubMesh();
    return *this;
}

std::shared_ptr<Mesh> MakeWheelMesh(float radius, float width) {
    const Mat4 axle = Place(Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f));  // cylinder's y onto x
    MeshBuilder b;
    b.Cylinder(radius, width, 14, Rgb8(28, 28, 30), axle);
    // Each piece is 0.02 wider than the one before it, so the hub shows past the tyre and the
    // spoke past the hub on both sides.
    b.Cylinder(radius * 0.55f, width + 0.02f, 10, Rgb8(150, 150, 155), axle);
    // A spoke shows the wheel turning.
    b.Box(Vec3(width + 0.04f, radius * 0.9f, radius * 0.12f), Rgb8(90, 90, 95));
    return b.Build();
}

GameObject& AddEmpty(GameObject& parent, std::string name, const Vec3& localPosition,
                     const Vec3& localEuler) {
    GameObject& object = parent.scene().CreateObject(std::move(name), &parent.transform());
    object.transform().SetLocalPosition(localPosition);
    object.transform().SetLocalEulerAngles(localEuler);
    return object;
}

GameObject& AddPart(GameObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, const Vec3& localPosition,
                    const Vec3& localEuler) {
    GameObject& object = AddEmpty(parent, std::move(name), localPosition, localEuler);
    object.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return object;
}

std::shared_ptr<Material> MakeMaterial(const char* shader, const Color& color,
                                       std::shared_ptr<Texture> texture) {
    // Without a texture the material keeps the main texture that Create gave it.
    auto material = Material::Create(shader, color);
    if (texture) material->SetMainTexture(std::move(texture));
    return material;
}

}  // namespace tt::cars
