#include "content/road/RoadTemplates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "content/Occlusion.h"
#include "content/road/Surfaces.h"
#include "content/road/Tiles.h"
#include "content/scenery/Scenery.h"
#include "content/scenery/SceneryPictures.h"
#include "game/data/Constants.h"
#include "game/world/GameLevel.h"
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

// Colours of the route's surfaces; their pictures (Surfaces) vary each across its surface.
constexpr std::array<Color, road::LOOK_COUNT> STYLES = {{
    Rgb8(72, 74, 78),     // ASPHALT
    Rgb8(236, 236, 228),  // PAINT
    Rgb8(128, 120, 104),  // SHOULDER
    Rgb8(92, 128, 60),    // GRASS
    Rgb8(168, 156, 98),   // STEPPE
    Rgb8(196, 170, 80),   // FIELD
    Rgb8(112, 86, 60),    // SOIL
    Rgb8(140, 130, 118),  // ROCK
    Rgb8(206, 190, 150),  // SAND
    Rgb8(38, 92, 138),    // WATER
    Rgb8(170, 168, 160),  // CONCRETE
    Rgb8(150, 120, 100),  // WALL
    Rgb8(222, 214, 196),  // WALL_LIGHT
    Rgb8(150, 62, 48),    // ROOF
    Rgb8(52, 96, 44),     // CROWN
    Rgb8(96, 70, 48),     // TRUNK
    Rgb8(64, 112, 46),    // VINE
    Rgb8(130, 136, 142),  // METAL
    Rgb8(170, 52, 40),    // CONTAINER_RED
    Rgb8(44, 84, 150),    // CONTAINER_BLUE
    Rgb8(36, 40, 52),     // HULL
    WHITE,                // SHADOW: a blended picture of its own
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
        if (i == static_cast<int>(Look::SHADOW)) {
            scenery::Picture p = scenery::MakeContactShadow(2.0f);
            auto texture = std::make_shared<Texture>(p.width, p.height, std::move(p.rgba));
            texture->wrapMode = WrapMode::Clamp;
            materials[i] = Material::Create("Unlit/Transparent", STYLES[i]);
            materials[i]->SetMainTexture(std::move(texture));
            continue;
        }
        materials[i] = Material::Create("Diffuse", STYLES[i]);
        // Looks that wear one picture share its texture, made once (each comes before its users).
        const int shared = static_cast<int>(road::SurfaceOf(static_cast<Look>(i)));
        if (shared != i) {
            materials[i]->SetMainTexture(materials[shared]->mainTexture());
            continue;
        }
        road::Surface surface = road::MakeSurface(static_cast<Look>(i));
        if (!surface.rgba.empty())
            materials[i]->SetMainTexture(
                std::make_shared<Texture>(surface.width, surface.height, std::move(surface.rgba)));
    }
    auto look = [&](road::Look l) -> Material& { return *materials[static_cast<std::size_t>(l)]; };
    // The paint lies 6 mm over the asphalt, below the depth buffer's step far down the road;
    // far away, where its lines are thinner than a pixel, it fades into the asphalt.
    look(road::Look::PAINT).decal = true;
    look(road::Look::PAINT).fadeDistance = PAINT_FADE;
    look(road::Look::PAINT).fadeColor = STYLES[static_cast<std::size_t>(road::Look::ASPHALT)];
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

// Ambient occlusion baked into the vertex colours: walls darken toward the ground they stand
// on, over their lowest OCCLUDED_HEIGHT metres, and under a roof or cap that overhangs them,
// over their top EAVE_BAND (cut there so each ramp has its own vertices).
constexpr float OCCLUDED_HEIGHT = 1.2f;
constexpr float OCCLUDED_FOOT = 0.62f;  // the colour's factor where a wall meets the ground
constexpr float EAVE_BAND = 0.9f;
constexpr float EAVE_TOP = 0.7f;     // the colour's factor right under the eave
constexpr float EAVE_SLACK = 0.01f;  // metres: a wall's face lies on its box's side

bool Occluded(int look) {
    switch (static_cast<Look>(look)) {
        case Look::WALL:
        case Look::WALL_LIGHT:
        case Look::CONCRETE:
        case Look::CONTAINER_RED:
        case Look::CONTAINER_BLUE:
        case Look::METAL:
            return true;
        default:
            return false;
    }
}

// How far below the eave of a wall box the point on that box's sides lies, or -1.
float BelowEave(const road::BoxPlace& wall, const Vec3& p) {
    const Vec3 d = glm::abs(p - wall.center) - wall.size * 0.5f;
    if (d.x > EAVE_SLACK || d.z > EAVE_SLACK || d.y > EAVE_SLACK) return -1.0f;
    return std::max(0.0f, wall.center.y + wall.size.y * 0.5f - p.y);
}

Color Occlusion(int look, const Vec3& position, const Vec3& normal,
                std::span<const road::BoxPlace> eaves) {
    if (!Occluded(look) || std::abs(normal.y) > 0.3f) return WHITE;
    float f = OcclusionRamp(position.y, OCCLUDED_HEIGHT, OCCLUDED_FOOT);
    for (const road::BoxPlace& wall : eaves)
        if (const float below = BelowEave(wall, position); below >= 0.0f)
            f *= OcclusionRamp(below, EAVE_BAND, EAVE_TOP);
    return Color(f, f, f, 1.0f);
}

Looks WithOcclusionCuts(const Looks& looks, std::span<const road::BoxPlace> eaves) {
    std::vector<float> cuts{OCCLUDED_HEIGHT};
    for (const road::BoxPlace& wall : eaves)
        cuts.push_back(wall.center.y + wall.size.y * 0.5f - EAVE_BAND);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    Looks out = looks;
    for (int i = 0; i < road::LOOK_COUNT; ++i) {
        if (!Occluded(i) || looks[i].empty()) continue;
        for (float at : cuts) {
            Geometry below, above;
            road::SplitAt(out[i], 1, at, below, above);
            out[i] = std::move(below);
            out[i].Append(above);
        }
    }
    return out;
}

TileMesh MakeMesh(const Looks& looks,
                  const std::array<std::shared_ptr<Material>, road::LOOK_COUNT>& materials,
                  std::span<const road::BoxPlace> eaves) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subs;
    TileMesh out;
    for (int i = 0; i < road::LOOK_COUNT; ++i) {
        const Geometry& g = looks[i];
        if (g.empty()) continue;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (std::size_t v = 0; v < g.positions.size(); ++v)
            vertices.push_back({g.positions[v], g.normals[v], g.uvs[v],
                                Occlusion(i, g.positions[v], g.normals[v], eaves)});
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
    const Looks& looks, const std::array<std::shared_ptr<Material>, road::LOOK_COUNT>& materials,
    std::span<const road::BoxPlace> eaves = {}) {
    std::vector<TileMesh> out;
    for (const Looks& piece : CutIntoPieces(WithOcclusionCuts(looks, eaves))) {
        TileMesh m = MakeMesh(piece, materials, eaves);
        if (m.mesh) out.push_back(std::move(m));
    }
    return out;
}

// One side's land as laid between one pair of neighbours: its meshes and what it collides as.
struct LandPiece {
    int side, key;
    std::vector<TileMesh> visible;
    std::shared_ptr<const CollisionMesh> ground;
    std::vector<road::BoxPlace> slabs;
};

LandPiece MakeLandPiece(int side, int key, const road::LandLayout& land,
                        const std::array<std::shared_ptr<Material>, road::LOOK_COUNT>& materials) {
    return {side, key, MakeTileMeshes(land.looks, materials),
            std::make_shared<const CollisionMesh>(land.ground.positions, land.ground.indices),
            land.slabs};
}

// Every land a template's sides get somewhere in its level's road array; the first of each
// side is the land between tiles of the template's own kind.
std::vector<LandPiece> MakeLandPieces(
    int level, int index,
    const std::array<std::shared_ptr<Material>, road::LOOK_COUNT>& materials) {
    std::vector<road::Neighbours> seen{{}};
    const std::span<const int> road = Constants::Level::Road(level);
    for (std::size_t i = 0; i < road.size(); ++i)
        if (road[i] == index)
            seen.push_back({i > 0 ? road[i - 1] : -1, i + 1 < road.size() ? road[i + 1] : -1});
    std::vector<LandPiece> pieces;
    std::map<std::pair<int, int>, bool> made;
    for (const road::Neighbours& n : seen) {
        const int keys[2] = {road::LandKey(level, index, 0, n), road::LandKey(level, index, 1, n)};
        if (made.count({0, keys[0]}) && made.count({1, keys[1]})) continue;
        const TileLayout layout = road::BuildTileLayout(level, index, n);
        for (int side = 0; side < 2; ++side)
            if (!made[{side, keys[side]}]) {
                made[{side, keys[side]}] = true;
                pieces.push_back(MakeLandPiece(side, keys[side], layout.land[side], materials));
            }
    }
    return pieces;
}

// Switches on the land that suits the tile's neighbours once the tile stands where the level
// laid it; a tile laid anywhere else keeps the land between tiles of its own kind.
class TileLand : public Component {
  public:
    int level = 0, kind = 0;
    struct Choice {
        int side, key;
        GameObject* object;
    };
    std::vector<Choice> choices;

    void Awake() override {
        const road::Neighbours n = NeighboursHere();
        for (int side = 0; side < 2; ++side) {
            const int key = road::LandKey(level, kind, side, n);
            GameObject* chosen = nullptr;
            for (const Choice& c : choices)
                if (c.side == side && (c.key == key || !chosen)) chosen = c.object;
            if (chosen) chosen->SetActive(true);
        }
    }

  private:
    road::Neighbours NeighboursHere() const {
        constexpr float FIRST_Z =
            GameLevel::POSITION_START_Z_ - GameLevel::DISTANCE_ROAD_ * GameLevel::OFFSET_ROADS_;
        const float at = (transform().position().z - FIRST_Z) / GameLevel::DISTANCE_ROAD_;
        const int index = static_cast<int>(std::lround(at));
        const std::span<const int> road = Constants::Level::Road(level);
        if (std::abs(at - static_cast<float>(index)) > 1e-3f || index < 0 ||
            index >= static_cast<int>(road.size()) || road[index] != kind)
            return {};
        return {index > 0 ? road[index - 1] : -1,
                index + 1 < static_cast<int>(road.size()) ? road[index + 1] : -1};
    }
};

GameObject& AddLand(GameObject& root, const LandPiece& piece) {
    GameObject& land = root.scene().CreateObject("land", &root.transform());
    land.SetActive(false);
    for (const TileMesh& m : piece.visible)
        root.scene()
            .CreateObject("ground", &land.transform())
            .AddComponent<MeshRenderer>(m.mesh, m.materials);
    auto& surface = land.AddComponent<MeshCollider>();
    surface.mesh = piece.ground;
    surface.hitByBodies = false;
    auto& slabs = land.AddComponent<CompoundCollider>();
    slabs.hitByRays = false;
    for (const road::BoxPlace& b : piece.slabs) slabs.AddBox(b.center, b.size, b.rotation);
    return land;
}

Template MakeTileTemplate(int level, int index,
                          const std::array<std::shared_ptr<Material>, road::LOOK_COUNT>& materials,
                          const std::shared_ptr<const SceneryAssets>& scenery) {
    auto layout = std::make_shared<const TileLayout>(road::BuildTileLayout(level, index));
    const std::vector<TileMesh> visible = MakeTileMeshes(layout->looks, materials, layout->eaves);
    auto lands =
        std::make_shared<const std::vector<LandPiece>>(MakeLandPieces(level, index, materials));
    auto ground =
        std::make_shared<const CollisionMesh>(layout->ground.positions, layout->ground.indices);
    std::string name = "road-" + std::to_string(level + 1) + "-" + std::to_string(index);
    return Template{
        std::move(name), [layout, visible, lands, ground, scenery, level, index](GameObject& root) {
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
                for (const road::BoxPlace& b : layout->solids) solids.AddBox(b.center, b.size);
            }
            auto& chooser = root.AddComponent<TileLand>();
            chooser.level = level;
            chooser.kind = index;
            for (const LandPiece& piece : *lands)
                chooser.choices.push_back({piece.side, piece.key, &AddLand(root, piece)});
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
