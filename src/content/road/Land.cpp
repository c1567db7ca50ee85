/*
 * Models the ground as a grid: columns are distances from the shoulder, rows are z along the tile,
 * and each row carries weights that mix the tile's own profile with the one shared at either end.
 * The LandShape constructor fixes profiles, rows and columns; Paint may then add bands and
 * columns, and has to run before Emit to show. Height and Emit both take their heights from
 * HeightAtRow, so objects placed by Height agree with the ground's vertices. Two neighbouring
 * tiles each work out their shared profile on their own.
 */
#include "content/road/Land.h"

#include <algorithm>
#include <cmath>

namespace tt::road {

namespace {

constexpr int JOIN_ROWS = 8;          // rows of the height field across each join
constexpr float UV_PER_METRE = 0.1f;  // 100 m of tile repeat the texture a whole number of times
constexpr float SAME = 1e-4f;         // metres: points this close are one
constexpr float MIN_SLAB_WIDTH = 0.5f;

// Builds a profile outward from the shoulder.
struct ProfileMaker {
    Profile p;
    ProfileMaker(float y0, int rank) {
        p.d.push_back(0.0f);
        p.y.push_back(y0);
        p.rank = rank;
    }
    ProfileMaker& To(float d, float y, Look look) {
        p.d.push_back(d);
        p.y.push_back(y);
        p.look.push_back(look);
        return *this;
    }
};

// The sort has to come first, since std::unique compares neighbours only and the unsigned
// difference y - x relies on rising order. Of two points closer than SAME the smaller stays, so no
// sliver columns arise.
std::vector<float> Union(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end(), [](float x, float y) { return y - x < SAME; }),
            a.end());
    return a;
}

// The slope is zero at t = 0 and t = 1, so a join starts and ends without a kink; Smooth(0.25) is
// 0.15625 and Smooth(0.5) is 0.5.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Heights are linear between points, so comparing them at the points of both profiles is enough.
// Looks change at points, so they are compared at the middle of each segment.
bool SameShape(const Profile& a, const Profile& b) {
    const std::vector<float> d = Union(a.d, b.d);
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (std::abs(a.At(d[i]) - b.At(d[i])) > SAME) return false;
        if (i + 1 < d.size()) {
            const float mid = (d[i] + d[i + 1]) * 0.5f;
            if (a.LookAt(mid) != b.LookAt(mid)) return false;
        }
    }
    return true;
}

}  // namespace

// The box's top face passes through a and b: its centre lies half of GROUND_DEPTH below their
// midpoint, along the normal that points up. The points must differ, as the normal is divided by
// their distance.
BoxPlace SlabUnder(Vec2 a, Vec2 b, float z0, float z1) {
    const Vec2 along = b - a;
    const float length = glm::length(along);
    Vec2 up = Vec2(-along.y, along.x) / length;
    if (up.y < 0.0f) up = -up;
    const Vec2 mid = (a + b) * 0.5f - up * (GROUND_DEPTH * 0.5f);
    return {Vec3(mid.x, mid.y, (z0 + z1) * 0.5f), Vec3(length, GROUND_DEPTH, z1 - z0),
            glm::angleAxis(std::atan2(along.y, along.x), Vec3(0, 0, 1))};
}

// Heights are held flat before the first point and after the last. On a HILL, 13 m lies halfway
// from 1 to 25, giving -0.02 + 10.02 * 0.5 = 4.99.
float Profile::At(float distance) const {
    if (distance <= d.front()) return y.front();
    for (std::size_t i = 1; i < d.size(); ++i)
        if (distance <= d[i]) {
            const float span = d[i] - d[i - 1];
            const float t = span > 0.0f ? (distance - d[i - 1]) / span : 1.0f;
            return y[i - 1] + (y[i] - y[i - 1]) * t;
        }
    return y.back();
}

// A distance exactly on a point takes the look of the segment outside it. The profile needs at
// least one segment.
Look Profile::LookAt(float distance) const {
    for (std::size_t i = 1; i < d.size(); ++i)
        if (distance < d[i]) return look[i - 1];
    return look.back();
}

Profile MakeProfile(Terrain terrain, Spread* strips) {
    constexpr float V = VERGE_Y;
    switch (terrain) {
        case Terrain::GRASS:
            return ProfileMaker(V, 3).To(LAND_FAR, V, Look::GRASS).p;
        case Terrain::STEPPE:
            return ProfileMaker(V, 3).To(LAND_FAR, V, Look::STEPPE).p;
        case Terrain::FIELDS: {
            // Strips of crop and ploughed soil running along the road; the last one runs on.
            constexpr float STRIPS_TO = 300.0f;
            ProfileMaker m(V, 3);
            if (!strips) return m.To(LAND_FAR, V, Look::FIELD).p;
            float d = 0.0f;
            bool crop = true;
            while (d < STRIPS_TO) {
                const float w = d < 4.0f ? 4.0f : strips->Next(18.0f, 40.0f);
                // The strip that would reach STRIPS_TO is stretched to LAND_FAR: at d = 290 a
                // width of 20 gives 310, so it ends at 600 and the loop stops.
                const float end = d + w >= STRIPS_TO ? LAND_FAR : d + w;
                m.To(end, V, crop || d < 4.0f ? Look::FIELD : Look::SOIL);
                d += w;
                crop = !crop;
            }
            return m.p;
        }
        case Terrain::HILL:
            // A slope from the verge to a 10 m plateau.
            return ProfileMaker(V, 2)
                .To(1.0f, V, Look::GRASS)
                .To(25.0f, 10.0f, Look::GRASS)
                .To(LAND_FAR, 10.0f, Look::GRASS)
                .p;
        case Terrain::ROCK_FACE: {
            // A steep face, then the mountain rising on behind it.
            constexpr float TOP = 16.0f + (150.0f - 6.0f) * 0.3f;
            return ProfileMaker(V, 1)
                .To(1.0f, V, Look::GRASS)
                .To(6.0f, 16.0f, Look::ROCK)
                .To(150.0f, TOP, Look::ROCK)
                .To(LAND_FAR, TOP, Look::ROCK)
                .p;
        }
        case Terrain::SEA_BELOW: {
            // A verge, a rocky drop, a strip of beach and the sea bed.
            Profile p = ProfileMaker(V, 0)
                            .To(2.0f, V, Look::GRASS)
                            .To(22.0f, SEA_LEVEL - 0.5f, Look::ROCK)
                            .To(30.0f, SEA_LEVEL - 0.5f, Look::SAND)
                            .To(40.0f, SEA_LEVEL - 3.0f, Look::SAND)
                            .To(LAND_FAR, SEA_LEVEL - 3.0f, Look::SAND)
                            .p;
            p.water = SEA_LEVEL;
            p.waterFrom = 28.0f;
            return p;
        }
        case Terrain::QUAY: {
            // The wall is 0.05 m wide rather than upright, so its two points stay distinct in
            // Union, which merges points closer than SAME.
            Profile p = ProfileMaker(V, 4)
                            .To(QUAY_DEPTH, V, Look::CONCRETE)
                            .To(QUAY_DEPTH + 0.05f, WATER_AT_QUAY - 2.0f, Look::CONCRETE)
                            .To(LAND_FAR, WATER_AT_QUAY - 2.0f, Look::SAND)
                            .p;
            p.water = WATER_AT_QUAY;
            p.waterFrom = QUAY_DEPTH;
            return p;
        }
    }
    return ProfileMaker(V, 3).To(LAND_FAR, V, Look::GRASS).p;
}

Profile JoinProfile(const Profile& a, Terrain ta, const Profile& b, Terrain tb) {
    if (ta == tb) return a;
    // Swapping the two tiles leaves the heights unchanged: the higher rank leads from either side,
    // and equal ranks are averaged. The edges would not meet otherwise.
    const Profile* lead = b.rank > a.rank ? &b : a.rank > b.rank ? &a : nullptr;
    // Where the two have different water, the shared profile stays above the higher one, so
    // that neither tile's water ends in the open at the boundary.
    const bool waterDiffers = a.water != b.water;
    const float water = std::max(a.water, b.water);
    const float from =
        std::min(a.HasWater() ? a.waterFrom : LAND_FAR, b.HasWater() ? b.waterFrom : LAND_FAR);
    Profile j;
    j.d = Union(Union(a.d, b.d), {from});
    for (float d : j.d) {
        float y = lead ? lead->At(d) : (a.At(d) + b.At(d)) * 0.5f;
        // A quay beside the sea has from = 24 and water = -2, so the quay's bed at -4 is raised to
        // -1.7.
        if (waterDiffers && d >= from - SAME) y = std::max(y, water + 0.3f);
        j.y.push_back(y);
    }
    for (std::size_t i = 0; i + 1 < j.d.size(); ++i) {
        const float mid = (j.d[i] + j.d[i + 1]) * 0.5f;
        // With equal ranks each tile keeps its own looks up to the boundary.
        j.look.push_back(lead == &b ? b.LookAt(mid) : a.LookAt(mid));
    }
    return j;
}

LandShape::LandShape(Terrain own, Terrain before, Terrain after, Spread& strips)
    : own_(MakeProfile(own, &strips)) {
    // Neighbours are made without strips, so only the tile's own profile draws from the generator.
    before_ = JoinProfile(own_, own, MakeProfile(before, nullptr), before);
    after_ = JoinProfile(own_, own, MakeProfile(after, nullptr), after);
    // Grass beside steppe needs no join: the heights are equal and the shared profile keeps this
    // tile's look.
    joinBefore_ = !SameShape(before_, own_);
    joinAfter_ = !SameShape(after_, own_);
    if (joinBefore_)
        for (int k = 0; k < JOIN_ROWS; ++k) {
            // Rows run from z = 0 in steps of 5 m, the weight falling from 1; at 10 m it is
            // 0.84375. The row at JOIN_LENGTH, with weight 0, is added after the loop.
            const float t = static_cast<float>(k) / JOIN_ROWS;
            rows_.push_back({JOIN_LENGTH * t, 1.0f - Smooth(t), 0.0f});
        }
    rows_.push_back({joinBefore_ ? JOIN_LENGTH : 0.0f, 0.0f, 0.0f});
    if (joinAfter_) {
        // Rows must rise in z, because Height divides by their spacing; with joins at both ends
        // this needs TILE_LENGTH to exceed twice JOIN_LENGTH.
        rows_.push_back({TILE_LENGTH - JOIN_LENGTH, 0.0f, 0.0f});
        for (int k = 1; k <= JOIN_ROWS; ++k) {
            const float t = static_cast<float>(k) / JOIN_ROWS;
            rows_.push_back({TILE_LENGTH - JOIN_LENGTH * (1.0f - t), 0.0f, Smooth(t)});
        }
    } else {
        rows_.push_back({TILE_LENGTH, 0.0f, 0.0f});
    }
    // Every profile in use has its points among the columns, so no bend falls inside a cell. The
    // column at NEAR_COLLISION lets the collision ground end at a cell's edge.
    grid_ = Union(Union(Union(own_.d, joinBefore_ ? before_.d : std::vector<float>{}),
                        joinAfter_ ? after_.d : std::vector<float>{}),
                  {NEAR_COLLISION});
}

float LandShape::HeightAtRow(float d, const Row& row) const {
    // The three weights sum to one. Halfway through a hill's join to grass, the plateau stands at
    // 10 * 0.5 - 0.02 * 0.5 = 4.99.
    float y = own_.At(d) * (1.0f - row.toBefore - row.toAfter);
    if (row.toBefore > 0.0f) y += before_.At(d) * row.toBefore;
    if (row.toAfter > 0.0f) y += after_.At(d) * row.toAfter;
    return y;
}

float LandShape::Height(float d, float z) const {
    z = std::clamp(z, 0.0f, TILE_LENGTH);
    for (std::size_t j = 1; j < rows_.size(); ++j)
        if (z <= rows_[j].z) {
            const Row& a = rows_[j - 1];
            const Row& b = rows_[j];
            const float t = (z - a.z) / (b.z - a.z);
            return HeightAtRow(d, a) + (HeightAtRow(d, b) - HeightAtRow(d, a)) * t;
        }
    return HeightAtRow(d, rows_.back());
}

void LandShape::Paint(float d0, float d1, Look look) {
    bands_.push_back({d0, d1, look});
    // Columns at the band's edges keep cells from straddling it, since a cell shows a single look.
    // Where bands overlap, the one painted first wins.
    grid_ = Union(grid_, {d0, d1});
}

Look LandShape::LookAt(float d, const Row& a, const Row& b) const {
    for (const Band& band : bands_)
        if (d > band.d0 && d < band.d1) return band.look;
    // The half of a join nearer the boundary shows the shared profile's looks.
    if (a.toBefore + b.toBefore > 1.0f) return before_.LookAt(d);
    if (a.toAfter + b.toAfter > 1.0f) return after_.LookAt(d);
    return own_.LookAt(d);
}

void LandShape::Emit(LandLayout& out, float edge, float s) const {
    for (std::size_t j = 0; j + 1 < rows_.size(); ++j) {
        const Row& ra = rows_[j];
        const Row& rb = rows_[j + 1];
        for (std::size_t i = 0; i + 1 < grid_.size(); ++i) {
            float d0 = grid_[i], d1 = grid_[i + 1];
            Look look = LookAt((d0 + d1) * 0.5f, ra, rb);
            // Corners counter-clockwise seen from above: inner x first on the right side.
            if (s < 0.0f) std::swap(d0, d1);
            // After the swap x0 is the smaller x on either side of the road, which keeps the
            // winding the same.
            const float x0 = s * (edge + d0), x1 = s * (edge + d1);
            const std::array<Vec3, 4> p = {
                Vec3(x0, HeightAtRow(d0, ra), ra.z), Vec3(x0, HeightAtRow(d0, rb), rb.z),
                Vec3(x1, HeightAtRow(d1, rb), rb.z), Vec3(x1, HeightAtRow(d1, ra), ra.z)};
            // Adding height to the distance across keeps steep faces from smearing the texture:
            // the quay's wall spans 0.05 m across but nearly 4 m down.
            std::array<Vec2, 4> uv;
            for (int k = 0; k < 4; ++k)
                uv[k] = Vec2(p[k].z, std::abs(p[k].x) + std::abs(p[k].y)) * UV_PER_METRE;
            out.looks[static_cast<int>(look)].AddPatch(p, uv);
            // The swap may have put the outer distance in d0, hence the max. Cells farther out are
            // only drawn.
            if (std::max(d0, d1) > NEAR_COLLISION + SAME) continue;
            out.ground.AddPatch(p, uv);
            // A cell as narrow as the quay's wall joins the ground mesh but gets no slab, which
            // also keeps SlabUnder from dividing by a length near zero.
            if (std::abs(x1 - x0) < MIN_SLAB_WIDTH) continue;
            // Bodies meet a slab under the cell, sloped as the cell is on average along z.
            const Vec2 a(x0, (p[0].y + p[1].y) * 0.5f), b(x1, (p[2].y + p[3].y) * 0.5f);
            out.slabs.push_back(SlabUnder(a, b, ra.z, rb.z));
        }
    }
}

}  // namespace tt::road
