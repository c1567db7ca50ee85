// Tiles: the nine levels' tile layouts. A tile is the road with its lane marks and shoulders,
// then each side of the road on its own: a terrain (flat, hillside, rock face, drop to the sea,
// quay) and a feature standing on it (trees, fields, a village, town blocks, the port).
//
// [SECTION] Side descriptions
// [SECTION] Level tables (the route from the port to Simferopol)
// [SECTION] Terrain
// [SECTION] Features
// [SECTION] Road
// [SECTION] Layout
#include "content/road/Tiles.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "content/road/Land.h"
#include "content/road/Surfaces.h"

#include "game/data/Constants.h"

namespace tt::road {

namespace {

// [SECTION] Side descriptions

enum class Feature {
    NONE,
    SHRUBS,
    TREES,
    PINES,
    POWER_LINE,
    VILLAGE,
    TOWN,
    PARK,
    VINEYARD,
    CONTAINERS,
    CRANES,
    TERMINAL,
    FERRY,
    WAREHOUSES,
    PETROL,
};

struct SidePlan {
    Terrain terrain;
    Feature feature;
};

struct TilePlan {
    SidePlan left, right;
    bool billboard = false;  // a roadside advert on the right
    bool farHills = false;   // hills on the horizon on both sides
};

using T = Terrain;
using F = Feature;

// [SECTION] Level tables
// Left is the driver's left (x < 0). The route runs from the Kerch ferry port across the
// steppe to Feodosia, through the vineyards to Sudak, over the mountain road to Alushta, along
// the south coast with the sea below the road to Yalta and Sevastopol, and inland through the
// hills to Bakhchysarai and Simferopol.

// Level 0, Port to Kerch: ferry terminal and quays, the port's yards, then the town.
const std::vector<TilePlan> TILES_LEVEL_0 = {
    {{T::QUAY, F::FERRY}, {T::GRASS, F::TERMINAL}},
    {{T::QUAY, F::CRANES}, {T::GRASS, F::CONTAINERS}},
    {{T::QUAY, F::CONTAINERS}, {T::GRASS, F::WAREHOUSES}},
    {{T::SEA_BELOW, F::NONE}, {T::GRASS, F::WAREHOUSES}, true},
    {{T::STEPPE, F::SHRUBS}, {T::STEPPE, F::POWER_LINE}},
    {{T::GRASS, F::TREES}, {T::GRASS, F::TREES}},
    {{T::STEPPE, F::SHRUBS}, {T::GRASS, F::PETROL}, true},
    {{T::GRASS, F::VILLAGE}, {T::GRASS, F::VILLAGE}},
    {{T::GRASS, F::TOWN}, {T::GRASS, F::TOWN}},
    {{T::GRASS, F::TOWN}, {T::GRASS, F::PARK}, true},
    {{T::GRASS, F::PARK}, {T::GRASS, F::TOWN}},
};

// Level 1, Kerch to Leninskoye: the four-lane highway across the steppe.
const std::vector<TilePlan> TILES_LEVEL_1 = {
    {{T::STEPPE, F::SHRUBS}, {T::STEPPE, F::POWER_LINE}},
    {{T::FIELDS, F::NONE}, {T::STEPPE, F::SHRUBS}, true},
    {{T::STEPPE, F::TREES}, {T::GRASS, F::VILLAGE}},
};

// Level 2, Leninskoye to Feodosia: steppe and villages, then the bay and the town.
const std::vector<TilePlan> TILES_LEVEL_2 = {
    {{T::STEPPE, F::SHRUBS}, {T::STEPPE, F::SHRUBS}},
    {{T::FIELDS, F::NONE}, {T::STEPPE, F::POWER_LINE}},
    {{T::STEPPE, F::TREES}, {T::FIELDS, F::NONE}},
    {{T::GRASS, F::VILLAGE}, {T::STEPPE, F::TREES}},
    {{T::STEPPE, F::POWER_LINE}, {T::GRASS, F::VILLAGE}},
    {{T::FIELDS, F::NONE}, {T::STEPPE, F::SHRUBS}, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::SHRUBS}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::GRASS, F::TREES}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::NONE}, true, true},
    {{T::GRASS, F::PARK}, {T::HILL, F::SHRUBS}, false, true},
    {{T::GRASS, F::TOWN}, {T::GRASS, F::TOWN}},
    {{T::SEA_BELOW, F::NONE}, {T::GRASS, F::TOWN}},
    {{T::GRASS, F::TOWN}, {T::GRASS, F::PARK}, true},
    {{T::GRASS, F::PARK}, {T::GRASS, F::TOWN}},
    {{T::GRASS, F::TOWN}, {T::GRASS, F::PETROL}},
};

// Level 3, Feodosia to Sudak: vineyards between the hills.
const std::vector<TilePlan> TILES_LEVEL_3 = {
    {{T::HILL, F::SHRUBS}, {T::GRASS, F::VINEYARD}, false, true},
    {{T::GRASS, F::VINEYARD}, {T::GRASS, F::VINEYARD}, false, true},
    {{T::HILL, F::TREES}, {T::GRASS, F::VINEYARD}, true, true},
    {{T::GRASS, F::VILLAGE}, {T::HILL, F::SHRUBS}, false, true},
    {{T::HILL, F::PINES}, {T::HILL, F::TREES}, false, true},
    {{T::GRASS, F::VINEYARD}, {T::HILL, F::NONE}, true, true},
    {{T::ROCK_FACE, F::NONE}, {T::GRASS, F::VINEYARD}, false, true},
    {{T::GRASS, F::VINEYARD}, {T::GRASS, F::VILLAGE}, false, true},
};

// Level 4, Sudak to Alushta: the mountain road, then down to the coast.
const std::vector<TilePlan> TILES_LEVEL_4 = {
    {{T::SEA_BELOW, F::NONE}, {T::ROCK_FACE, F::NONE}, false, true},
    {{T::HILL, F::PINES}, {T::ROCK_FACE, F::NONE}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::PINES}, false, true},
    {{T::HILL, F::PINES}, {T::HILL, F::PINES}, true, true},
    {{T::ROCK_FACE, F::NONE}, {T::HILL, F::PINES}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::ROCK_FACE, F::NONE}, false, true},
    {{T::HILL, F::TREES}, {T::ROCK_FACE, F::NONE}, false, true},
    {{T::GRASS, F::VILLAGE}, {T::HILL, F::PINES}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::VINEYARD}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::GRASS, F::VILLAGE}, true, true},
    {{T::SEA_BELOW, F::NONE}, {T::ROCK_FACE, F::NONE}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::PINES}, false, true},
    {{T::GRASS, F::PARK}, {T::GRASS, F::TOWN}, false, true},
};

// Level 5, Alushta to Yalta: the south coast, sea below on the left, mountains on the right.
const std::vector<TilePlan> TILES_LEVEL_5 = {
    {{T::SEA_BELOW, F::NONE}, {T::ROCK_FACE, F::NONE}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::PINES}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::VINEYARD}, true, true},
    {{T::SEA_BELOW, F::NONE}, {T::GRASS, F::VILLAGE}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::ROCK_FACE, F::NONE}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::TREES}, false, true},
    {{T::GRASS, F::PARK}, {T::HILL, F::PINES}, true, true},
    {{T::SEA_BELOW, F::NONE}, {T::GRASS, F::TOWN}, false, true},
};

// Level 6, Yalta to Sevastopol: the three-lane coast highway.
const std::vector<TilePlan> TILES_LEVEL_6 = {
    {{T::SEA_BELOW, F::NONE}, {T::ROCK_FACE, F::NONE}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::PINES}, false, true},
    {{T::HILL, F::PINES}, {T::ROCK_FACE, F::NONE}, true, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::TREES}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::GRASS, F::VILLAGE}, false, true},
    {{T::HILL, F::VINEYARD}, {T::HILL, F::PINES}, false, true},
    {{T::SEA_BELOW, F::NONE}, {T::ROCK_FACE, F::NONE}, true, true},
    {{T::SEA_BELOW, F::NONE}, {T::HILL, F::SHRUBS}, false, true},
};

// Level 7, Sevastopol to Bakhchysarai: inland hills, orchards and vineyards.
const std::vector<TilePlan> TILES_LEVEL_7 = {
    {{T::HILL, F::TREES}, {T::GRASS, F::VINEYARD}, false, true},
    {{T::GRASS, F::VINEYARD}, {T::HILL, F::SHRUBS}, false, true},
    {{T::GRASS, F::VILLAGE}, {T::GRASS, F::TREES}, true, true},
    {{T::HILL, F::PINES}, {T::FIELDS, F::NONE}, false, true},
    {{T::FIELDS, F::NONE}, {T::HILL, F::TREES}, false, true},
    {{T::ROCK_FACE, F::NONE}, {T::GRASS, F::VINEYARD}, true, true},
    {{T::GRASS, F::TREES}, {T::GRASS, F::VILLAGE}, false, true},
    {{T::HILL, F::SHRUBS}, {T::GRASS, F::PETROL}, false, true},
};

// Level 8, Bakhchysarai to Simferopol: three lanes through the fields, then the city.
const std::vector<TilePlan> TILES_LEVEL_8 = {
    {{T::FIELDS, F::NONE}, {T::HILL, F::TREES}, false, true},
    {{T::STEPPE, F::POWER_LINE}, {T::FIELDS, F::NONE}, true, true},
    {{T::GRASS, F::TREES}, {T::GRASS, F::VILLAGE}},
    {{T::GRASS, F::TOWN}, {T::GRASS, F::TOWN}},
    {{T::GRASS, F::PARK}, {T::GRASS, F::TOWN}, true},
    {{T::GRASS, F::TOWN}, {T::GRASS, F::PARK}},
};

const std::array<const std::vector<TilePlan>*, 9> LEVELS = {
    &TILES_LEVEL_0, &TILES_LEVEL_1, &TILES_LEVEL_2, &TILES_LEVEL_3, &TILES_LEVEL_4,
    &TILES_LEVEL_5, &TILES_LEVEL_6, &TILES_LEVEL_7, &TILES_LEVEL_8};

// Sizes of the scenery, metres.
constexpr float LINE_WIDTH = 0.15f;
constexpr float DASH = 4.0f;  // dash and gap repeat every 10 m: seamless from tile to tile
constexpr float DASH_PERIOD = 10.0f;
constexpr float LAMP_BEYOND_SHOULDER = 0.8f;
// One façade picture covers four bays by two floors.
constexpr Vec2 FACADE_UV(1.0f / (FACADE_BAYS * FACADE_BAY), 1.0f / (FACADE_FLOORS * FACADE_FLOOR));
constexpr float SHADOW_LIFT = 0.04f;  // contact shadows float this far over the ground

// A soft shadow square centred at (x, z), half width r; height(x, z) is the ground under it.
template <typename GroundAt>
void AddShadow(Geometry& g, float x, float z, float r, GroundAt height) {
    std::array<Vec3, 4> p = {Vec3(x - r, 0, z - r), Vec3(x - r, 0, z + r), Vec3(x + r, 0, z + r),
                             Vec3(x + r, 0, z - r)};
    for (Vec3& c : p) c.y = height(c.x, std::clamp(c.z, 0.0f, TILE_LENGTH)) + SHADOW_LIFT;
    g.AddPatch(p, {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
}

// A flat stretch of collision ground from x0 to x1 along the whole tile, its top at y.
void AddFlatGround(TileLayout& t, float x0, float x1, float y) {
    t.ground.AddGround(x0, x1, 0.0f, TILE_LENGTH, y);
    t.slabs.push_back(SlabUnder(Vec2(x0, y), Vec2(x1, y), 0.0f, TILE_LENGTH));
}

// Builds one side: s is +1 for the right, -1 for the left.
class SideBuilder {
  public:
    SideBuilder(TileLayout& tile, float edge, float s, Spread& spread)
        : t_(tile), land_(tile.land[s < 0.0f ? 0 : 1]), edge_(edge), s_(s), r_(spread) {}

    // World x of a distance d beyond the shoulder edge on this side.
    float X(float d) const { return s_ * (edge_ + d); }

    // [SECTION] Terrain
    // The land's shape between the terrains of the tiles before and after on this side, and
    // what stands on it whatever its neighbours.
    void LayTerrain(enum Terrain terrain, enum Terrain before, enum Terrain after) {
        terrain_ = terrain;
        shape_.emplace(terrain, before, after, r_);
        if (terrain == T::SEA_BELOW) SeaBelow();
        if (terrain == T::QUAY) Quay();
    }
    // The land's triangles, once the features have painted it.
    void FinishLand() { shape_->Emit(land_, edge_, s_); }

    // Height of the ground at distance d beyond the edge, z along the tile.
    float Height(float d, float z) const { return shape_->Height(d, z); }
    bool FlatNear() const { return terrain_ != T::HILL && terrain_ != T::ROCK_FACE; }

    // [SECTION] Features
    void LayFeature(enum Feature feature) {
        switch (feature) {
            case F::NONE:
                break;
            case F::SHRUBS:
                Shrubs();
                break;
            case F::TREES:
                TreeRow();
                break;
            case F::PINES:
                Pines();
                break;
            case F::POWER_LINE:
                PowerLine();
                break;
            case F::VILLAGE:
                Village();
                break;
            case F::TOWN:
                Town();
                break;
            case F::PARK:
                Park();
                break;
            case F::VINEYARD:
                Vineyard();
                break;
            case F::CONTAINERS:
                Containers();
                break;
            case F::CRANES:
                Cranes();
                break;
            case F::TERMINAL:
                Terminal();
                break;
            case F::FERRY:
                Ferry();
                break;
            case F::WAREHOUSES:
                Warehouses();
                break;
            case F::PETROL:
                Petrol();
                break;
        }
    }

  private:
    // Ground quad between distances d0 and d1 beyond the edge, at height y, never collided.
    void Ground(Look look, float d0, float d1, float y) {
        const float a = X(d0), b = X(d1);
        t_[look].AddGround(std::min(a, b), std::max(a, b), 0.0f, TILE_LENGTH, y);
    }
    void Solid(Look look, const Vec3& center, const Vec3& size) {
        const bool facade = look == Look::WALL || look == Look::WALL_LIGHT;
        t_[look].AddBox(center, size, false, facade ? FACADE_UV : Vec2(0.25f));
        t_.solids.push_back({center, size});
    }
    // A solid whose top stands under an overhang: its sides darken toward it.
    void UnderEave(Look look, const Vec3& center, const Vec3& size) {
        Solid(look, center, size);
        t_.eaves.push_back({center, size});
    }

    void SeaBelow() {
        // A verge, the guard rail, a rocky drop, a strip of beach and the sea.
        Solid(Look::METAL, Vec3(X(0.6f), 0.45f, TILE_LENGTH / 2), Vec3(0.12f, 0.3f, TILE_LENGTH));
        for (float z = 2.0f; z < TILE_LENGTH; z += 4.0f)
            t_[Look::METAL].AddBox(Vec3(X(0.6f), 0.3f, z), Vec3(0.1f, 0.6f, 0.1f));
        Ground(Look::WATER, 28.0f, LAND_FAR, SEA_LEVEL);
    }

    void Quay() {
        // The quay wall and bollards; the wall keeps cars out of the harbour.
        Solid(Look::CONCRETE, Vec3(X(QUAY_DEPTH), -1.0f, TILE_LENGTH / 2),
              Vec3(0.8f, 2.4f, TILE_LENGTH));
        for (float z = 8.0f; z < TILE_LENGTH; z += 16.0f)
            Solid(Look::METAL, Vec3(X(QUAY_DEPTH - 1.0f), 0.35f, z), Vec3(0.5f, 0.7f, 0.5f));
        Ground(Look::WATER, QUAY_DEPTH, LAND_FAR, WATER_AT_QUAY);
    }

    // A contact shadow on the land at distance d, z along the tile.
    void Shadow(float d, float z, float r) {
        AddShadow(land_[Look::SHADOW], X(d), z, r,
                  [this](float x, float zz) { return Height(std::abs(x) - edge_, zz); });
    }

    // Crowns stay inside the tile's 100 m.
    static float Inside(float z) { return std::clamp(z, 3.0f, TILE_LENGTH - 3.0f); }

    void Tree(float d, float z, float scale) {
        z = Inside(z);
        const Vec3 base(X(d), Height(d, z), z);
        land_[Look::TRUNK].AddBox(base + Vec3(0, 1.2f * scale, 0), Vec3(0.3f, 2.4f, 0.3f) * scale);
        Shadow(d, z, 2.0f * scale);
        land_[Look::CROWN].AddTaper(base + Vec3(0, 1.8f * scale, 0), 1.8f * scale, 0.9f * scale,
                                    3.6f * scale);
    }
    void Pine(float d, float z, float scale) {
        z = Inside(z);
        const Vec3 base(X(d), Height(d, z), z);
        land_[Look::TRUNK].AddBox(base + Vec3(0, 0.8f * scale, 0), Vec3(0.3f, 1.6f, 0.3f) * scale);
        Shadow(d, z, 1.8f * scale);
        land_[Look::CROWN].AddTaper(base + Vec3(0, 1.4f * scale, 0), 1.6f * scale, 0.0f,
                                    6.5f * scale);
    }

    void Shrubs() {
        for (int i = 0; i < 14; ++i) {
            const float d = r_.Next(6.0f, 90.0f), z = Inside(r_.Next(0.0f, TILE_LENGTH));
            land_[Look::CROWN].AddTaper(Vec3(X(d), Height(d, z), z), r_.Next(0.5f, 1.1f), 0.3f,
                                        r_.Next(0.6f, 1.4f));
        }
    }
    void TreeRow() {
        const float d = FlatNear() ? 7.0f : 30.0f;
        for (float z = 5.0f; z < TILE_LENGTH; z += 10.0f) Tree(d + r_.Next(-1.0f, 1.0f), z, 1.0f);
        for (int i = 0; i < 6; ++i) Tree(r_.Next(d + 12.0f, 80.0f), r_.Next(0.0f, 100.0f), 1.2f);
    }
    void Pines() {
        for (int i = 0; i < 12; ++i)
            Pine(r_.Next(FlatNear() ? 8.0f : 14.0f, 90.0f), r_.Next(0.0f, TILE_LENGTH),
                 r_.Next(0.8f, 1.4f));
    }
    void PowerLine() {
        const float d = 10.0f;
        for (float z : {25.0f, 75.0f}) {
            t_[Look::METAL].AddBox(Vec3(X(d), 5.0f, z), Vec3(0.3f, 10.0f, 0.3f));
            t_[Look::METAL].AddBox(Vec3(X(d), 9.6f, z), Vec3(3.0f, 0.2f, 0.2f));
        }
        // Wires run the whole tile, so they join from one tile to the next.
        for (float o : {-1.3f, 0.0f, 1.3f})
            t_[Look::METAL].AddBox(Vec3(X(d) + o, 9.4f, TILE_LENGTH / 2),
                                   Vec3(0.04f, 0.04f, TILE_LENGTH));
        Shrubs();
    }

    // Street lamps stand just beyond the shoulder, arms over the road, so that the start
    // column beside the road's edge stays clear.
    void Lamps(float firstZ, float spacing, int count) {
        t_.lights.push_back({X(LAMP_BEYOND_SHOULDER), firstZ, spacing, count});
    }
    // Windows on the wall of a building that faces the road, lit at night.
    // Lit windows on the road-facing wall of a building whose façade starts at zMin: on the
    // façade's own window places (every FACADE_BAY metres, a floor every FACADE_FLOOR), in
    // the bays `wanted` of each of `floors` floors, at most perFloor a floor and never on a
    // door. The façade's pattern runs from the wall's end that faces the road's start on the
    // right, from its far end on the left.
    void Windows(float wallD, float zMin, int bays, int floors, std::initializer_list<int> wanted,
                 int perFloor) {
        const float yaw = s_ > 0 ? 270.0f : 90.0f;
        const float x = X(wallD) - s_ * 0.06f;
        const float y0 = FACADE_WINDOW_SILL + FACADE_WINDOW_HEIGHT * 0.5f;
        for (int f = 0; f < floors; ++f) {
            int placed = 0;
            for (int bay : wanted) {
                const int fromOrigin = s_ > 0 ? bay : bays - 1 - bay;
                if (bay >= bays || placed == perFloor) continue;
                if (f == 0 && fromOrigin % FACADE_BAYS == FACADE_DOOR_BAY) continue;
                t_.windows.push_back(
                    {Vec3(x, y0 + FACADE_FLOOR * f, zMin + FACADE_BAY * (bay + 0.5f)), yaw,
                     Vec2(FACADE_WINDOW_WIDTH, FACADE_WINDOW_HEIGHT)});
                ++placed;
            }
        }
    }

    void House(float d, float z, Vec2 size, float height) {
        const Vec3 center(X(d + size.x / 2), height / 2, z);
        UnderEave(Look::WALL_LIGHT, center, Vec3(size.x, height, size.y));
        t_[Look::ROOF].AddRoof(Vec3(center.x, height, z), size + Vec2(0.8f), 2.6f);
        Windows(d, z - size.y / 2, static_cast<int>(size.y / FACADE_BAY), 1, {0, 1, 2}, 2);
    }
    void Village() {
        for (float z : {15.0f, 50.0f, 82.0f})
            House(r_.Next(7.0f, 11.0f), z, Vec2(8.0f, 9.0f), 3.6f);
        for (int i = 0; i < 5; ++i) Tree(r_.Next(22.0f, 40.0f), r_.Next(0.0f, 100.0f), 1.1f);
        Lamps(10.0f, 30.0f, 3);
    }
    void Town() {
        // A sidewalk, then three blocks of flats with their road-facing windows.
        t_[Look::CONCRETE].AddGround(std::min(X(0.0f), X(3.5f)), std::max(X(0.0f), X(3.5f)), 0.0f,
                                     TILE_LENGTH, 0.02f, Vec2(0.25f));
        float z = 3.5f;
        for (int i = 0; i < 3; ++i) {
            const int floors = r_.Next(3, 7);
            const float height = floors * FACADE_FLOOR, length = 9 * FACADE_BAY, depth = 14.0f;
            UnderEave(i % 2 ? Look::WALL : Look::WALL_LIGHT,
                      Vec3(X(4.5f + depth / 2), height / 2, z + length / 2),
                      Vec3(depth, height, length));
            t_[Look::CONCRETE].AddBox(Vec3(X(4.5f + depth / 2), height + 0.3f, z + length / 2),
                                      Vec3(depth + 0.4f, 0.6f, length + 0.4f));
            Windows(4.5f, z, 9, 2, {1, 3, 5, 7}, 4);
            z += length + 6.0f;
        }
        for (int i = 0; i < 8; ++i) Tree(r_.Next(1.8f, 2.6f), 5.0f + i * 12.5f, 0.8f);
        Lamps(6.0f, 25.0f, 4);
    }
    void Park() {
        for (int i = 0; i < 16; ++i) Tree(r_.Next(4.0f, 45.0f), r_.Next(0.0f, 100.0f), 1.1f);
        t_[Look::CONCRETE].AddGround(std::min(X(0.0f), X(2.5f)), std::max(X(0.0f), X(2.5f)), 0.0f,
                                     TILE_LENGTH, 0.02f, Vec2(0.25f));
        Lamps(12.0f, 25.0f, 4);
    }
    void Vineyard() {
        // Rows of vines across the slope, at right angles to the road.
        const float d0 = FlatNear() ? 5.0f : 26.0f;
        for (float z = 1.5f; z < TILE_LENGTH; z += 3.0f) {
            const float y = Height(d0 + 20.0f, z);
            land_[Look::VINE].AddBox(Vec3(X(d0 + 20.0f), y + 0.6f, z), Vec3(40.0f, 1.2f, 0.7f));
        }
        shape_->Paint(d0 - 1.0f, d0 + 41.0f, Look::SOIL);
    }
    void Containers() {
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 8; ++i) {
                const int high = r_.Next(1, 4);
                for (int k = 0; k < high; ++k) {
                    const Vec3 c(X(6.0f + row * 3.0f), 1.3f + 2.6f * k, 6.0f + i * 12.0f);
                    const Vec3 size(2.5f, 2.6f, 6.1f);
                    const Look look =
                        (row + i + k) % 3 ? Look::CONTAINER_BLUE : Look::CONTAINER_RED;
                    if (row == 0 && k == 0)
                        Solid(look, c, size);
                    else
                        t_[look].AddBox(c, size);
                }
            }
        Lamps(20.0f, 40.0f, 2);
    }
    void Cranes() {
        for (float z : {25.0f, 70.0f}) {
            for (float dz : {-4.0f, 4.0f})
                for (float d : {QUAY_DEPTH - 14.0f, QUAY_DEPTH - 2.0f})
                    t_[Look::CONTAINER_RED].AddBox(Vec3(X(d), 9.0f, z + dz),
                                                   Vec3(0.8f, 18.0f, 0.8f));
            t_[Look::CONTAINER_RED].AddBox(Vec3(X(QUAY_DEPTH + 6.0f), 18.5f, z),
                                           Vec3(44.0f, 1.4f, 2.0f));
            t_[Look::WALL_LIGHT].AddBox(Vec3(X(QUAY_DEPTH - 8.0f), 20.5f, z),
                                        Vec3(5.0f, 3.0f, 4.0f));
        }
        Lamps(10.0f, 40.0f, 3);
    }
    void Terminal() {
        const float length = 60.0f, depth = 18.0f, height = 9.0f;
        UnderEave(Look::WALL_LIGHT, Vec3(X(8.0f + depth / 2), height / 2, 20.0f + length / 2),
                  Vec3(depth, height, length));
        t_[Look::METAL].AddBox(Vec3(X(8.0f + depth / 2), height + 0.4f, 20.0f + length / 2),
                               Vec3(depth + 2.0f, 0.8f, length + 2.0f));
        Windows(8.0f, 20.0f, 20, 2, {1, 3, 5, 7, 9, 11, 13, 15}, 8);
        t_[Look::CONCRETE].AddGround(std::min(X(0.0f), X(8.0f)), std::max(X(0.0f), X(8.0f)), 0.0f,
                                     TILE_LENGTH, 0.01f, Vec2(0.25f));
        Lamps(5.0f, 30.0f, 4);
    }
    void Ferry() {
        // The ferry lies at the quay, bow toward the town.
        const float d = QUAY_DEPTH + 11.0f;
        t_[Look::HULL].AddBox(Vec3(X(d), WATER_AT_QUAY + 3.5f, 50.0f), Vec3(18.0f, 7.0f, 84.0f));
        t_[Look::WALL_LIGHT].AddBox(Vec3(X(d), WATER_AT_QUAY + 10.0f, 42.0f),
                                    Vec3(15.0f, 6.0f, 44.0f));
        t_[Look::CONTAINER_RED].AddBox(Vec3(X(d), WATER_AT_QUAY + 16.0f, 36.0f),
                                       Vec3(3.0f, 6.0f, 5.0f));
        t_[Look::METAL].AddBox(Vec3(X(QUAY_DEPTH - 3.0f), 0.6f, 88.0f), Vec3(6.0f, 1.2f, 10.0f));
        Lamps(10.0f, 30.0f, 3);
    }
    void Warehouses() {
        for (float z : {6.0f, 54.0f}) {
            UnderEave(Look::CONCRETE, Vec3(X(7.0f + 11.0f), 4.0f, z + 20.0f),
                      Vec3(22.0f, 8.0f, 40.0f));
            t_[Look::METAL].AddRoof(Vec3(X(18.0f), 8.0f, z + 20.0f), Vec2(23.0f, 41.0f), 2.0f);
        }
    }
    void Petrol() {
        const Vec3 c(X(12.0f), 0.0f, 50.0f);
        t_[Look::CONCRETE].AddGround(std::min(X(0.0f), X(22.0f)), std::max(X(0.0f), X(22.0f)),
                                     30.0f, 70.0f, 0.01f, Vec2(0.25f));
        t_[Look::WALL_LIGHT].AddBox(c + Vec3(0, 5.2f, 0), Vec3(10.0f, 0.6f, 16.0f));
        for (float dx : {-4.0f, 4.0f})
            for (float dz : {-6.0f, 6.0f})
                UnderEave(Look::METAL, c + Vec3(dx, 2.5f, dz), Vec3(0.4f, 5.0f, 0.4f));
        Solid(Look::WALL, Vec3(X(20.0f), 2.0f, 50.0f), Vec3(5.0f, 4.0f, 3 * FACADE_BAY));
        Windows(17.5f, 50.0f - 1.5f * FACADE_BAY, 3, 1, {0, 1, 2}, 2);
        Lamps(35.0f, 15.0f, 3);
    }

    TileLayout& t_;
    LandLayout& land_;
    std::optional<LandShape> shape_;
    float edge_;
    float s_;
    Spread& r_;
    enum Terrain terrain_ = T::GRASS;
};

// [SECTION] Road
void Road(TileLayout& t, int lanes) {
    constexpr float WIDTH_LANE = Constants::Level::WIDTH_LANE;
    const float half = WIDTH_LANE * lanes * 0.5f;
    const float edge = half + SHOULDER_WIDTH;
    // The asphalt's picture spans one lane across and 10 m along, so its tyre tracks follow
    // the lanes.
    t[Look::ASPHALT].AddGround(-half, half, 0.0f, TILE_LENGTH, 0.0f, Vec2(1.0f / WIDTH_LANE, 0.1f));
    t[Look::SHOULDER].AddGround(half, edge, 0.0f, TILE_LENGTH, -0.005f, Vec2(0.25f));
    t[Look::SHOULDER].AddGround(-edge, -half, 0.0f, TILE_LENGTH, -0.005f, Vec2(0.25f));
    AddFlatGround(t, -edge, edge, 0.0f);

    const float y = 0.006f;
    auto solid = [&](float x) {
        t[Look::PAINT].AddGround(x - LINE_WIDTH / 2, x + LINE_WIDTH / 2, 0.0f, TILE_LENGTH, y);
    };
    auto dashed = [&](float x) {
        for (float z = 0.0f; z < TILE_LENGTH; z += DASH_PERIOD)
            t[Look::PAINT].AddGround(x - LINE_WIDTH / 2, x + LINE_WIDTH / 2, z, z + DASH, y);
    };
    solid(half - 0.25f);
    solid(-half + 0.25f);
    // Lanes below lanes / 2 run with the player, the others against: the line between the two
    // directions is solid on a multi-lane road, dashed on a two-lane one.
    for (int boundary = 1; boundary < lanes; ++boundary) {
        const float x = half - WIDTH_LANE * boundary;
        const bool divide = boundary == (lanes + 1) / 2;
        if (lanes == 2)
            dashed(x);
        else if (divide && lanes == 4) {
            solid(x - 0.12f);
            solid(x + 0.12f);
        } else if (divide)
            solid(x);
        else
            dashed(x);
    }
}

}  // namespace

// [SECTION] Layout

int TemplateCount(int level) {
    if (level < 0 || level >= static_cast<int>(LEVELS.size())) return 0;
    return static_cast<int>(LEVELS[level]->size());
}

namespace {

const TilePlan& PlanOr(int level, int index, const TilePlan& otherwise) {
    return index >= 0 && index < TemplateCount(level) ? (*LEVELS[level])[index] : otherwise;
}

}  // namespace

int LandKey(int level, int index, int side, Neighbours n) {
    if (index < 0 || index >= TemplateCount(level)) return 0;
    const TilePlan& plan = (*LEVELS[level])[index];
    auto terrain = [side](const TilePlan& p) {
        return static_cast<int>(side == 0 ? p.left.terrain : p.right.terrain);
    };
    return terrain(PlanOr(level, n.before, plan)) * TERRAIN_COUNT +
           terrain(PlanOr(level, n.after, plan));
}

TileLayout BuildTileLayout(int level, int index, Neighbours neighbours) {
    TileLayout tile;
    if (index < 0 || index >= TemplateCount(level)) return tile;
    const TilePlan& plan = (*LEVELS[level])[index];
    const TilePlan& before = PlanOr(level, neighbours.before, plan);
    const TilePlan& after = PlanOr(level, neighbours.after, plan);
    const int lanes = Constants::Level::LANES[level];
    const float edge = Constants::Level::WIDTH_LANE * lanes * 0.5f + SHOULDER_WIDTH;
    Spread spread(static_cast<std::uint32_t>(level * 97 + index * 13 + 7));

    Road(tile, lanes);
    SideBuilder left(tile, edge, -1.0f, spread), right(tile, edge, 1.0f, spread);
    left.LayTerrain(plan.left.terrain, before.left.terrain, after.left.terrain);
    right.LayTerrain(plan.right.terrain, before.right.terrain, after.right.terrain);
    left.LayFeature(plan.left.feature);
    right.LayFeature(plan.right.feature);
    left.FinishLand();
    right.FinishLand();
    // Lamp posts and billboard poles stand on the flat verge.
    const auto verge = [](float, float) { return VERGE_Y; };
    for (const LightsPlace& l : tile.lights)
        for (int k = 0; k < l.count; ++k)
            AddShadow(tile[Look::SHADOW], l.x, l.z + l.spacing * k, 0.7f, verge);
    if (plan.billboard && right.FlatNear())
        tile.billboards.push_back({Vec3(right.X(5.0f), 0.0f, 50.0f), level + index});
    else if (plan.billboard && left.FlatNear())
        tile.billboards.push_back({Vec3(left.X(5.0f), 0.0f, 50.0f), level + index});
    for (const BillboardPlace& b : tile.billboards)
        AddShadow(tile[Look::SHADOW], b.position.x, b.position.z, 1.1f, verge);
    if (plan.farHills) {
        for (float s : {-1.0f, 1.0f}) {
            const Terrain side = s < 0 ? plan.left.terrain : plan.right.terrain;
            if (side == T::SEA_BELOW || side == T::QUAY) continue;  // open sea to the horizon
            // One hill per tile and side, its foot filling the tile's length, so that the
            // hills of neighbouring tiles join into a ridge.
            const float x = s * spread.Next(160.0f, 230.0f);
            tile[Look::GRASS].AddTaper(Vec3(x, -1.0f, TILE_LENGTH / 2), TILE_LENGTH / 2,
                                       spread.Next(8.0f, 20.0f), spread.Next(25.0f, 55.0f));
        }
    }
    return tile;
}

}  // namespace tt::road
