#include "content/road/RoadTemplates.h"

#include <string>
#include <vector>

#include "content/road/Tiles.h"
#include "content/scenery/Scenery.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace tt {

namespace {

using road::Geometry;
using road::Look;
using road::TileLayout;

// A grey speckle that breaks up large flat surfaces; tinted by each material's colour.
std::shared_ptr<Texture> MakeSpeckle(std::uint32_t seed, int contrast) {
    constexpr int SIZE = 64;
    std::vector<std::uint8_t> rgba(SIZE * SIZE * 4);
    road::Spread spread(seed);
    for (int i = 0; i < SIZE * SIZE; ++i) {
        const auto v = static_cast<std::uint8_t>(255 - spread.Next(0, contrast));
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = v;
        rgba[i * 4 + 3] = 255;
    }
    return std::make_shared<Texture>(SIZE, SIZE, std::move(rgba));
}

struct LookStyle {
    Color color;
    int speckle;  // 0: plain
};

// Colours of the route's surfaces.
constexpr std::array<LookStyle, road::LOOK_COUNT> STYLES = {{
    {Rgb8(72, 74, 78), 40},     // ASPHALT
    {Rgb8(236, 236, 228), 0},   // PAINT
    {Rgb8(128, 120, 104), 60},  // SHOULDER
    {Rgb8(92, 128, 60), 50},    // GRASS
    {Rgb8(168, 156, 98), 60},   // STEPPE
    {Rgb8(196, 170, 80), 50},   // FIELD
    {Rgb8(112, 86, 60), 60},    // SOIL
    {Rgb8(140, 130, 118), 70},  // ROCK
    {Rgb8(206, 190, 150), 40},  // SAND
    {Rgb8(38, 92, 138), 30},    // WATER
    {Rgb8(170, 168, 160), 30},  // CONCRETE
    {Rgb8(150, 120, 100), 0},   // WALL
    {Rgb8(222, 214, 196), 0},   // WALL_LIGHT
    {Rgb8(150, 62, 48), 0},     // ROOF
    {Rgb8(52, 96, 44), 50},     // CROWN
    {Rgb8(96, 70, 48), 0},      // TRUNK
    {Rgb8(64, 112, 46), 40},    // VINE
    {Rgb8(130, 136, 142), 0},   // METAL
    {Rgb8(170, 52, 40), 0},     // CONTAINER_RED
    {Rgb8(44, 84, 150), 0},     // CONTAINER_BLUE
    {Rgb8(36, 40, 52), 0},      // HULL
}};

// Metres at which the lane marks have faded into the asphalt.
constexpr float PAINT_FADE = 160.0f;
constexpr std::pair<road::Look, float> GROUND_VARIATION[] = {
    {road::Look::ASPHALT, 0.2f}, {road::Look::SHOULDER, 0.35f}, {road::Look::GRASS, 0.45f},
    {road::Look::STEPPE, 0.45f}, {road::Look::FIELD, 0.4f},     {road::Look::SOIL, 0.35f},
    {road::Look::ROCK, 0.3f},    {road::Look::SAND, 0.3f}};

// One shared material per look for every tile of every level.
std::array<std::shared_ptr<Material>, road::LOOK_COUNT> MakeMaterials() {
    std::array<std::shared_ptr<Material>, road::LOOK_COUNT> materials;
    for (int i = 0; i < road::LOOK_COUNT; ++i) {
        materials[i] = Material::Create("Diffuse", STYLES[i].color);
        if (STYLES[i].speckle > 0)
            materials[i]->SetMainTexture(
                MakeSpeckle(static_cast<std::uint32_t>(i + 1), STYLES[i].speckle));
    }
    auto look = [&](road::Look l) -> Material& { return *materials[static_cast<std::size_t>(l)]; };
    // The paint lies 6 mm over the asphalt, below the depth buffer's step far down the road;
    // far away, where its lines are thinner than a pixel, it fades into the asphalt.
    look(road::Look::PAINT).decal = true;
    look(road::Look::PAINT).fadeDistance = PAINT_FADE;
    look(road::Look::PAINT).fadeColor = STYLES[static_cast<std::size_t>(road::Look::ASPHALT)].color;
    // The ground's slow patches of lighter and darker, over its repeated speckle.
    for (auto [l, strength] : GROUND_VARIATION) look(l).variation = strength;
    look(road::Look::WATER).water = true;
    return materials;
}

// The visible part of a tile is cut into pieces, each one mesh with a sub-mesh per look it uses.
// A piece is lit by the point lights nearest its bounds and fogged only if it reaches into
// the fog, so the street lamps' corridor is cut short along the road and the wide land beyond
// it stays whole: the far land is never lit by a lamp and the pieces near the car need no fog.
constexpr float CORRIDOR = 30.0f;  // metres either side of the centre: beyond every lamp's reach
constexpr float PIECE = 25.0f;     // metres along the road

struct TileMesh {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
};

using Looks = std::array<Geometry, road::LOOK_COUNT>;

// Every look cut at one plane.
void SplitLooks(const Looks& from, int axis, float at, Looks& below, Looks& above) {
    for (int i = 0; i < road::LOOK_COUNT; ++i) road::SplitAt(from[i], axis, at, below[i], above[i]);
}

std::vector<Looks> CutIntoPieces(const Looks& looks) {
    Looks left, rest, middle, right;
    SplitLooks(looks, 0, -CORRIDOR, left, rest);
    SplitLooks(rest, 0, CORRIDOR, middle, right);
    std::vector<Looks> pieces{std::move(left), std::move(right)};
    for (float z = PIECE; z < road::TILE_LENGTH; z += PIECE) {
        Looks near, far;
        SplitLooks(middle, 2, z, near, far);
        pieces.push_back(std::move(near));
        middle = std::move(far);
    }
    pieces.push_back(std::move(middle));
    return pieces;
}

TileMesh MakeMesh(const Looks& looks,
                  const std::array<std::shared_ptr<Material>, road::LOOK_COUNT>& materials) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subs;
    TileMesh out;
    for (int i = 0; i < road::LOOK_COUNT; ++i) {
        const Geometry& g = looks[i];
        if (g.empty()) continue;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (std::size_t v = 0; v < g.positions.size(); ++v)
            vertices.push_back({g.positions[v], g.normals[v], g.uvs[v], WHITE});
        SubMesh sub;
        sub.firstIndex = static_cast<std::uint32_t>(indices.size());
        for (std::uint32_t index : g.indices) indices.push_back(base + index);
        sub.indexCount = static_cast<std::uint32_t>(indices.size()) - sub.firstIndex;
        subs.push_back(sub);
        out.materials.push_back(materials[i]);
    }
    if (!subs.empty())
        out.mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices), std::move(subs));
    return out;
}

std::vector<TileMesh> MakeTileMeshes(
    const TileLayout& layout,
    const std::array<std::shared_ptr<Material>, road::LOOK_COUNT>& materials) {
    std::vector<TileMesh> out;
    for (const Looks& piece : CutIntoPieces(layout.looks)) {
        TileMesh m = MakeMesh(piece, materials);
        if (m.mesh) out.push_back(std::move(m));
    }
    return out;
}

Template MakeTileTemplate(int level, int index,
                          const std::array<std::shared_ptr<Material>, road::LOOK_COUNT>& materials,
                          const std::shared_ptr<const SceneryAssets>& scenery) {
    auto layout = std::make_shared<const TileLayout>(road::BuildTileLayout(level, index));
    const std::vector<TileMesh> visible = MakeTileMeshes(*layout, materials);
    auto ground =
        std::make_shared<const CollisionMesh>(layout->ground.positions, layout->ground.indices);
    std::string name = "road-" + std::to_string(level + 1) + "-" + std::to_string(index);
    return Template{std::move(name), [layout, visible, ground, scenery](GameObject& root) {
                        for (const TileMesh& piece : visible)
                            root.scene()
                                .CreateObject("ground", &root.transform())
                                .AddComponent<MeshRenderer>(piece.mesh, piece.materials);
                        auto& surface = root.AddComponent<MeshCollider>();
                        surface.mesh = ground;
                        surface.hitByBodies = false;
                        auto& slabs = root.AddComponent<CompoundCollider>();
                        slabs.hitByRays = false;
                        for (const road::BoxPlace& b : layout->slabs)
                            slabs.AddBox(b.center, b.size, b.rotation);
                        if (!layout->solids.empty()) {
                            auto& solids = root.AddComponent<CompoundCollider>();
                            for (const road::BoxPlace& b : layout->solids)
                                solids.AddBox(b.center, b.size);
                        }
                        if (!scenery) return;
                        for (const road::LightsPlace& l : layout->lights)
                            AddStreetLights(root, *scenery, l.x, l.z, l.spacing, l.count);
                        for (const road::WindowPlace& w : layout->windows)
                            AddWindow(root, *scenery, w.position, w.yaw, w.size);
                        for (const road::BillboardPlace& b : layout->billboards)
                            AddBillboard(root, *scenery, b.position, b.picture);
                    }};
}

}  // namespace

std::array<std::vector<Template>, 9> MakeRoadTemplates(
    std::shared_ptr<const SceneryAssets> scenery) {
    const auto materials = MakeMaterials();
    std::array<std::vector<Template>, 9> levels;
    for (int level = 0; level < static_cast<int>(levels.size()); ++level)
        for (int index = 0; index < road::TemplateCount(level); ++index)
            levels[level].push_back(MakeTileTemplate(level, index, materials, scenery));
    return levels;
}

}  // namespace tt
