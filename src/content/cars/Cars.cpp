// Traffic car templates, kinds A..J: saloons, hatchbacks, an estate, a taxi-capable saloon, a
// van, a minibus, a bus and a lorry. Everything but the per-car objects is built once here.
//
// Index
//   [SECTION] Shapes and colours
//   [SECTION] Meshes of one kind
//   [SECTION] Template
#include <algorithm>
#include <array>

#include "content/cars/CarParts.h"
#include "content/cars/Cars.h"
#include "game/data/Constants.h"
#include "game/vehicles/UnitTraffic.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"

namespace tt {

namespace {

using cars::UV_BODY;
using cars::UV_TRIM;

// [SECTION] Shapes and colours

// The spawner places a traffic car's origin this high above the road.
constexpr float ORIGIN_HEIGHT = 0.74f;

// Picks the geometry in BuildKind. Lorry has its own cab and cargo box, the others share one cabin
// layout, and the first three also get a narrower cabin.
enum class Style { Saloon, Hatchback, Estate, Van, Minibus, Bus, Lorry };

// One row per kind, and the row's index is the kind number. Heights are measured up from the road;
// BuildKind shifts them into the car's frame.
struct Shape {
    const char* name;
    Style style;
    float width, height;
    float clearance;  // body bottom above the road
    float belt;       // top of the lower body above the road
    float front;      // bonnet length: front bumper to the windscreen
    float rear;       // boot length: rear window to the rear bumper
    bool reverse, fog;
    float mass;
};

// Lengths come from Constants::Auto::SIZE; the rest is the look of each kind.
constexpr std::array<Shape, 10> SHAPES = {{
    {"traffic-a", Style::Saloon, 1.61f, 1.44f, 0.22f, 0.86f, 1.05f, 0.85f, true, false, 1030},
    {"traffic-b", Style::Hatchback, 1.65f, 1.40f, 0.20f, 0.84f, 0.95f, 0.25f, true, false, 950},
    {"traffic-c", Style::Saloon, 1.68f, 1.42f, 0.20f, 0.85f, 1.10f, 0.90f, true, false, 1080},
    {"traffic-d", Style::Saloon, 1.80f, 1.47f, 0.22f, 0.88f, 1.30f, 1.05f, true, false, 1400},
    {"traffic-e", Style::Hatchback, 1.55f, 1.40f, 0.20f, 0.83f, 0.80f, 0.22f, true, false, 880},
    {"traffic-f", Style::Estate, 1.62f, 1.44f, 0.22f, 0.86f, 1.05f, 0.20f, false, false, 1060},
    {"traffic-g", Style::Van, 1.94f, 2.10f, 0.30f, 1.15f, 0.55f, 0.15f, false, true, 1800},
    {"traffic-h", Style::Minibus, 2.07f, 2.20f, 0.25f, 1.05f, 0.95f, 0.15f, true, false, 2300},
    {"traffic-i", Style::Bus, 2.50f, 2.95f, 0.35f, 1.20f, 0.25f, 0.30f, false, false, 6000},
    {"traffic-j", Style::Lorry, 2.50f, 3.40f, 0.45f, 1.35f, 2.20f, 0.00f, false, true, 9000},
}};

// Body colours per kind; the last entry is never drawn. Kind D's entry 5 is the taxi.
const Color WHITE_BODY = Rgb8(226, 226, 220), BEIGE = Rgb8(200, 184, 150), RED = Rgb8(150, 22, 20),
            CHERRY = Rgb8(96, 16, 30), BLUE = Rgb8(28, 52, 120), SKY = Rgb8(90, 140, 190),
            GREEN = Rgb8(30, 88, 46), SILVER = Rgb8(168, 172, 176), BLACK_BODY = Rgb8(22, 22, 24),
            TAXI = Rgb8(232, 190, 24), KHAKI = Rgb8(96, 108, 64), ORANGE = Rgb8(210, 110, 24);

// The order matters: BuildKind makes one texture sheet per entry, in this order, and uses the
// first for the starting paint and the stand-by box. A list must therefore never be empty.
std::vector<Color> Palette(int kind) {
    switch (kind) {
        case UnitTraffic::Kind::D:
            return {WHITE_BODY, BLACK_BODY, SILVER, BLUE, BEIGE, TAXI, GREEN};
        case UnitTraffic::Kind::G:
            return {KHAKI, WHITE_BODY, SKY, GREEN, BEIGE};
        case UnitTraffic::Kind::H:
            return {WHITE_BODY, SILVER, TAXI, SKY, RED, BLUE};
        case UnitTraffic::Kind::I:
            return {ORANGE, WHITE_BODY};
        case UnitTraffic::Kind::J:
            return {SKY, WHITE_BODY};
        default:
            return {WHITE_BODY, RED, CHERRY, BLUE, SKY, GREEN, SILVER, BLACK_BODY, BEIGE, TAXI};
    }
}

const Color GLASS_LOW = Rgb8(16, 22, 30), GLASS_HIGH = Rgb8(112, 134, 156), TRIM = Rgb8(40, 40, 42),
            CHROME = Rgb8(170, 170, 170), SEAM = Rgb8(30, 30, 32), LENS_HEAD = Rgb8(190, 190, 180),
            LENS_REAR = Rgb8(90, 14, 14), LAMP_HEAD = Rgb8(255, 246, 214),
            LAMP_MARKER_FRONT = Rgb8(255, 236, 200), LAMP_MARKER_REAR = Rgb8(200, 20, 16),
            LAMP_STOP = Rgb8(255, 18, 12), LAMP_TURN = Rgb8(255, 140, 0),
            LAMP_REVERSE = Rgb8(255, 255, 255), LAMP_FOG = Rgb8(255, 226, 120),
            HALO_HEAD = Color(1.0f, 0.95f, 0.8f, 0.75f), HALO_REAR = Color(1.0f, 0.1f, 0.06f, 0.6f);

// How the cabin's glass leans: the windscreen's and the rear window's run at the roof, metres.
struct Rake {
    float front, rear;
};
Rake RakeOf(Style style) {
    switch (style) {
        case Style::Saloon:
            return {0.55f, 0.45f};
        case Style::Hatchback:
            return {0.50f, 0.18f};
        case Style::Estate:
            return {0.50f, 0.06f};
        case Style::Van:
            return {0.40f, 0.0f};
        case Style::Minibus:
            return {0.30f, 0.0f};
        default:
            return {0.04f, 0.0f};
    }
}

// [SECTION] Meshes of one kind

struct KindMeshes {
    std::shared_ptr<Mesh> frame, wheel, data, sign, shadow;
    std::shared_ptr<Mesh> head, marker, stop, turn_left, turn_right, reverse, fog;
    std::shared_ptr<Mesh> head_halo, rear_halo;
    // One sheet per Palette entry in the same order, so an index into one is an index into the
    // other.
    std::vector<std::shared_ptr<Texture>> textures;
    std::shared_ptr<Material> frame_material, lamp_material, data_material, sign_material;
    Vec3 wheel_front, wheel_rear;  // right-hand wheels; the left ones mirror x
    Vec3 head_light;               // where the head lights' glow sits
    Vec3 body_center, body_size;
    float radius;
};

// The measures every step of a kind's meshes shares, in the car's frame.
struct Frame {
    const Shape& s;
    float L, W, H;
    float g;       // the road
    float zf, zr;  // front and rear bumpers
    float lamp_x, lamp_y;
    float cabin_front, cabin_rear;
};

Frame FrameOf(int kind) {
    const Shape& s = SHAPES[kind];
    const float L = Constants::Auto::SIZE[kind];
    const float g = -ORIGIN_HEIGHT;
    return {s,
            L,
            s.width,
            s.height,
            g,
            L * 0.5f,
            -L * 0.5f,
            s.width * 0.5f - 0.24f,
            g + s.belt - 0.16f,
            L * 0.5f - s.front,
            -L * 0.5f + s.rear};
}

// A frustum of glass from the belt up to the roof: its top is narrower and, by the rake,
// shorter; the vertex colours darken from the sky's reflection at the top to the bottom.
Mesh GlassCabin(float width, float y0, float y1, float z0, float z1, Rake rake) {
    const float wb = width * 0.5f, wt = width * 0.5f - 0.08f;
    const Vec3 brl(-wb, y0, z0), brr(wb, y0, z0), bfl(-wb, y0, z1), bfr(wb, y0, z1);
    const Vec3 trl(-wt, y1, z0 + rake.rear), trr(wt, y1, z0 + rake.rear),
        tfl(-wt, y1, z1 - rake.front), tfr(wt, y1, z1 - rake.front);
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const auto base = static_cast<std::uint32_t>(v.size());
        for (const Vec3& p : {a, b, c, d})
            v.push_back({p, n, UV_TRIM, p.y > (y0 + y1) * 0.5f ? GLASS_HIGH : GLASS_LOW});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    quad(bfl, bfr, tfr, tfl);  // windscreen
    quad(brr, brl, trl, trr);  // rear window
    quad(brr, trr, tfr, bfr);  // right
    quad(bfl, tfl, trl, brl);  // left
    quad(trl, tfl, tfr, trr);  // under the roof
    return Mesh(std::move(v), std::move(idx));
}

// The painted lower body, bumpers, door seams, wheel arches and unlit lamp lenses.
void AddLowerBody(cars::PartMesh& frame, const Frame& f, const KindMeshes& m) {
    const Shape& s = f.s;
    const float lower_h = s.belt - s.clearance;
    frame.Box({f.W, lower_h, f.L - 0.16f}, {0, f.g + s.clearance + lower_h * 0.5f, 0}, WHITE,
              UV_BODY);
    // A bonnet that drops a little toward the front on cars.
    if (s.style == Style::Saloon || s.style == Style::Hatchback || s.style == Style::Estate)
        frame.Box({f.W - 0.06f, 0.05f, s.front - 0.2f},
                  {0, f.g + s.belt + 0.0f, f.zf - s.front * 0.5f - 0.05f}, WHITE, UV_BODY,
                  {-2.5f, 0, 0});
    for (float z : {f.zf - 0.06f, f.zr + 0.06f})
        frame.Box({f.W + 0.04f, 0.16f, 0.12f}, {0, f.g + s.clearance + 0.12f, z}, TRIM, UV_TRIM);
    // Door seams on both sides.
    const int doors = s.style == Style::Bus || s.style == Style::Lorry ? 0 : 2;
    for (int d = 0; d < doors; ++d) {
        const float z = f.cabin_rear + (f.cabin_front - f.cabin_rear) * (d + 1) / 3.0f;
        for (float side : {-1.0f, 1.0f})
            frame.Box({0.012f, lower_h * 0.8f, 0.02f},
                      {side * (f.W * 0.5f + 0.003f), f.g + s.clearance + lower_h * 0.5f, z}, SEAM,
                      UV_TRIM);
    }
    for (const Vec3& w : {m.wheel_front, m.wheel_rear})
        for (float side : {-1.0f, 1.0f})
            frame.Box({0.06f, m.radius * 1.2f, m.radius * 2.3f},
                      {side * (f.W * 0.5f + 0.005f), w.y + m.radius * 0.15f, w.z}, TRIM, UV_TRIM);
    for (float x : {-f.lamp_x, f.lamp_x}) {
        frame.Box({0.32f, 0.15f, 0.03f}, {x, f.lamp_y, f.zf - 0.07f}, LENS_HEAD, UV_TRIM);
        frame.Box({0.30f, 0.13f, 0.03f}, {x, f.lamp_y, f.zr + 0.07f}, LENS_REAR, UV_TRIM);
    }
    frame.Box({f.W - 0.8f, 0.1f, 0.02f}, {0, f.lamp_y, f.zf - 0.07f}, CHROME, UV_TRIM);  // grille
}

// Cab and cargo box of the lorry.
void AddLorryTop(cars::PartMesh& frame, const Frame& f) {
    const Shape& s = f.s;
    constexpr float roof = 0.07f, cab_h = 2.7f;
    const float cab_len = s.front, cab_z = f.zf - cab_len * 0.5f - 0.08f;
    const float glass_h = cab_h - s.belt - roof - 0.5f;
    frame.Add(GlassCabin(f.W - 0.04f, f.g + s.belt, f.g + s.belt + glass_h, cab_z - cab_len * 0.45f,
                         cab_z + cab_len * 0.45f, {0.12f, 0.0f}),
              UV_TRIM);
    frame.Box({f.W - 0.02f, 0.5f + roof, cab_len - 0.1f},
              {0, f.g + cab_h - (0.5f + roof) * 0.5f, cab_z}, WHITE, UV_BODY);
    const float box_len = f.L - cab_len - 0.35f;
    frame.Box({f.W, f.H - s.belt + 0.3f, box_len},
              {0, f.g + s.belt - 0.3f + (f.H - s.belt + 0.3f) * 0.5f, f.zr + box_len * 0.5f},
              Rgb8(200, 200, 196), UV_TRIM);
    for (int i = 1; i < 6; ++i)  // ribs along the box
        for (float side : {-1.0f, 1.0f})
            frame.Box(
                {0.03f, f.H - s.belt + 0.2f, 0.06f},
                {side * (f.W * 0.5f + 0.01f), f.g + s.belt - 0.25f + (f.H - s.belt + 0.3f) * 0.5f,
                 f.zr + box_len * i / 6.0f},
                Rgb8(150, 150, 148), UV_TRIM);
}

// Glass, roof and pillars between bonnet and boot; vans keep glass only by the driver, buses
// show a row of windows with pillars between them.
void AddCabin(cars::PartMesh& frame, const Frame& f) {
    const Shape& s = f.s;
    constexpr float roof = 0.07f;
    const float glass_h = f.H - s.belt - roof;
    const bool car =
        s.style == Style::Saloon || s.style == Style::Hatchback || s.style == Style::Estate;
    const float inset = car ? 0.10f : 0.02f;
    const float width = f.W - 2 * inset;
    const Rake rake = RakeOf(s.style);
    const float y0 = f.g + s.belt, y1 = f.g + f.H - roof;
    float glass_rear = f.cabin_rear;
    if (s.style == Style::Van) {
        // The cargo part behind the seats is panelled.
        glass_rear = f.cabin_front - 1.3f;
        frame.Box({width, glass_h, glass_rear - f.cabin_rear},
                  {0, y0 + glass_h * 0.5f, (glass_rear + f.cabin_rear) * 0.5f}, WHITE, UV_BODY);
    }
    frame.Add(GlassCabin(width, y0, y1, glass_rear, f.cabin_front, rake), UV_TRIM);
    const float roof_rear = glass_rear + rake.rear, roof_front = f.cabin_front - rake.front;
    const float roof_rear_all = s.style == Style::Van ? f.cabin_rear : roof_rear;
    frame.Box({width - 0.1f, roof, roof_front - roof_rear_all + 0.04f},
              {0, f.g + f.H - roof * 0.5f, (roof_front + roof_rear_all) * 0.5f}, WHITE, UV_BODY);
    // Pillars between the side windows.
    const int pillars = s.style == Style::Bus       ? 8
                        : s.style == Style::Minibus ? 3
                        : s.style == Style::Estate  ? 2
                        : car                       ? 1
                                                    : 0;
    for (int i = 1; i <= pillars; ++i) {
        const float z = roof_rear + (roof_front - roof_rear) * i / (pillars + 1.0f);
        frame.Box({width + 0.012f, glass_h - 0.02f, car ? 0.09f : 0.12f},
                  {0, y0 + glass_h * 0.5f, z}, WHITE, UV_BODY);
    }
    if (s.style == Style::Estate)  // roof rails
        for (float side : {-1.0f, 1.0f})
            frame.Box({0.04f, 0.05f, roof_front - roof_rear - 0.2f},
                      {side * (width * 0.5f - 0.12f), f.g + f.H + 0.025f,
                       (roof_front + roof_rear) * 0.5f},
                      TRIM, UV_TRIM);
    if (s.style == Style::Bus) {
        // The route board over the windscreen and the front door on the kerb side.
        frame.Box({width * 0.7f, 0.22f, 0.03f}, {0, y1 - 0.14f, f.cabin_front + 0.01f}, SEAM,
                  UV_TRIM);
        frame.Box({0.02f, f.H - s.clearance - 0.4f, 1.0f},
                  {f.W * 0.5f + 0.005f, f.g + s.clearance + (f.H - s.clearance - 0.4f) * 0.5f,
                   f.zf - 1.2f},
                  SEAM, UV_TRIM);
    }
}

// Wheels sit inside the body's length, their bottoms on the road.
void PlaceWheels(KindMeshes& m, const Frame& f) {
    const float overhang = std::min(f.L * 0.2f, 1.0f + (f.L > 6 ? 1.4f : 0.0f));
    m.wheel_front = {f.W * 0.5f - 0.14f, f.g + m.radius, f.zf - overhang};
    m.wheel_rear = {f.W * 0.5f - 0.14f, f.g + m.radius, f.zr + overhang * (f.L > 6 ? 0.9f : 0.85f)};
    m.wheel = cars::MakeRimmedWheelMesh(m.radius, 0.2f + m.radius * 0.1f);
}

// A halo quad per lamp centre, facing along +z (front) or -z.
std::shared_ptr<Mesh> Halos(std::initializer_list<Vec3> at, float size, bool front) {
    MeshBuilder b;
    for (const Vec3& c : at)
        b.Plane(size, size, WHITE, Place(c, Vec3(front ? 90.0f : -90.0f, 0, 0)));
    return b.Build();
}

// Lit lamps, each set its own object so that it can be shown alone, and their halos.
void AddLitLamps(KindMeshes& m, const Frame& f) {
    const Shape& s = f.s;
    const float lamp_x = f.lamp_x, lamp_y = f.lamp_y;
    const float front = f.zf - 0.045f, back = f.zr + 0.045f;
    m.head = cars::PartMesh()
                 .Box({0.30f, 0.13f, 0.02f}, {-lamp_x, lamp_y, front}, LAMP_HEAD, UV_TRIM)
                 .Box({0.30f, 0.13f, 0.02f}, {lamp_x, lamp_y, front}, LAMP_HEAD, UV_TRIM)
                 .Build();
    m.head_light = {0, lamp_y, f.zf + 0.3f};
    m.head_halo =
        Halos({{-lamp_x, lamp_y, f.zf + 0.03f}, {lamp_x, lamp_y, f.zf + 0.03f}}, 0.9f, true);
    m.rear_halo =
        Halos({{-lamp_x, lamp_y + 0.03f, f.zr - 0.03f}, {lamp_x, lamp_y + 0.03f, f.zr - 0.03f}},
              0.55f, false);
    const float mx = f.W * 0.5f - 0.05f;
    m.marker =
        cars::PartMesh()
            .Box({0.07f, 0.07f, 0.02f}, {-mx, lamp_y + 0.1f, front}, LAMP_MARKER_FRONT, UV_TRIM)
            .Box({0.07f, 0.07f, 0.02f}, {mx, lamp_y + 0.1f, front}, LAMP_MARKER_FRONT, UV_TRIM)
            .Box({0.16f, 0.06f, 0.02f}, {-lamp_x, lamp_y + 0.03f, back}, LAMP_MARKER_REAR, UV_TRIM)
            .Box({0.16f, 0.06f, 0.02f}, {lamp_x, lamp_y + 0.03f, back}, LAMP_MARKER_REAR, UV_TRIM)
            .Build();
    m.stop = cars::PartMesh()
                 .Box({0.22f, 0.1f, 0.02f}, {-lamp_x, lamp_y - 0.02f, back}, LAMP_STOP, UV_TRIM)
                 .Box({0.22f, 0.1f, 0.02f}, {lamp_x, lamp_y - 0.02f, back}, LAMP_STOP, UV_TRIM)
                 .Build();
    const float tx = f.W * 0.5f - 0.04f;
    auto turn = [&](float sx) {
        return cars::PartMesh()
            .Box({0.08f, 0.08f, 0.02f}, {sx * tx, lamp_y, front}, LAMP_TURN, UV_TRIM)
            .Box({0.08f, 0.08f, 0.02f}, {sx * tx, lamp_y, back}, LAMP_TURN, UV_TRIM)
            .Box({0.02f, 0.05f, 0.12f},
                 {sx * (f.W * 0.5f + 0.01f), f.g + s.belt - 0.05f, f.zf - s.front * 0.6f},
                 LAMP_TURN, UV_TRIM)
            .Build();
    };
    m.turn_left = turn(-1.0f);  // x grows to the driver's right
    m.turn_right = turn(1.0f);
    if (s.reverse)
        m.reverse =
            cars::PartMesh()
                .Box({0.08f, 0.06f, 0.02f}, {-lamp_x + 0.17f, lamp_y - 0.02f, back - 0.003f},
                     LAMP_REVERSE, UV_TRIM)
                .Box({0.08f, 0.06f, 0.02f}, {lamp_x - 0.17f, lamp_y - 0.02f, back - 0.003f},
                     LAMP_REVERSE, UV_TRIM)
                .Build();
    if (s.fog) {
        const float fy = f.g + s.clearance + 0.12f;
        m.fog = cars::PartMesh()
                    .Box({0.16f, 0.09f, 0.02f}, {-lamp_x, fy, f.zf + 0.005f}, LAMP_FOG, UV_TRIM)
                    .Box({0.16f, 0.09f, 0.02f}, {lamp_x, fy, f.zf + 0.005f}, LAMP_FOG, UV_TRIM)
                    .Build();
    }
}

// The taxi's roof sign, with its chequered band.
std::shared_ptr<Mesh> TaxiSign(const Frame& f) {
    const float y = f.g + f.H + 0.09f, z = (f.cabin_front + f.cabin_rear) * 0.5f;
    cars::PartMesh sign;
    sign.Box({0.56f, 0.16f, 0.22f}, {0, y, z}, TAXI, UV_TRIM);
    for (int i = 0; i < 4; ++i)
        sign.Box({0.07f, 0.05f, 0.225f}, {-0.21f + i * 0.14f, y + 0.02f, z}, BLACK_BODY, UV_TRIM);
    return sign.Build();
}

KindMeshes BuildKind(int kind) {
    const Frame f = FrameOf(kind);
    KindMeshes m;
    m.radius = UnitTraffic::RADIUS_[kind];
    PlaceWheels(m, f);
    cars::PartMesh frame;
    AddLowerBody(frame, f, m);
    if (f.s.style == Style::Lorry)
        AddLorryTop(frame, f);
    else
        AddCabin(frame, f);
    m.frame = frame.Build();
    AddLitLamps(m, f);
    if (kind == UnitTraffic::Kind::D) m.sign = TaxiSign(f);
    m.shadow = cars::MakeContactShadowMesh({f.W + 0.5f, f.L + 0.6f}, f.g + 0.03f);

    // Stand-by: one box in a colour of its own.
    m.body_size = {f.W, f.H - f.s.clearance, f.L};
    m.body_center = {0, f.g + f.s.clearance + (f.H - f.s.clearance) * 0.5f, 0};
    Color data_color = Palette(kind).front() * 0.9f;
    data_color.a = 1.0f;
    m.data = cars::PartMesh().Box(m.body_size, m.body_center, data_color, UV_TRIM).Build();

    for (const Color& c : Palette(kind)) m.textures.push_back(cars::MakeSheet(c));
    m.frame_material = cars::MakeMaterial("Diffuse", WHITE, m.textures.front());
    m.lamp_material = cars::MakeMaterial("Self-Illumin/Diffuse", WHITE, m.textures.front());
    m.lamp_material->illumination = 2.5f;  // lit lamps glow well above what lights them
    m.data_material = cars::MakeMaterial("Diffuse");
    m.sign_material = cars::MakeMaterial("Self-Illumin/Diffuse");
    return m;
}

// Materials every kind shares.
struct SharedLooks {
    std::shared_ptr<Material> shadow, head_halo, rear_halo;
};

// [SECTION] Template

void AddBody(GameObject& root, const KindMeshes& m, float mass) {
    // The physics parts go on the root, beside the visible objects, so they do not depend on which
    // of those is shown.
    auto& body = root.AddComponent<Rigidbody>();
    body.mass = mass;
    body.isKinematic = true;  // moved by setting its position every frame
    auto& box = root.AddComponent<BoxCollider>();
    box.center = m.body_center;
    box.size = m.body_size;
    // The trigger reaches a little beyond the body, so a car that runs into another one is
    // told even when the kinematic bodies only just meet.
    auto& trigger = root.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = m.body_center;
    // The margin is doubled because the size covers both sides: the trigger reaches one margin
    // beyond the body in each direction.
    trigger.size = m.body_size + Vec3(2.0f * UnitTraffic::TRIGGER_MARGIN_);
}

void BuildTraffic(GameObject& root, int kind, const KindMeshes& m, const SharedLooks& looks) {
    root.tag = std::string(Constants::Tags::TRAFFIC);
    auto& unit_traffic = root.AddComponent<UnitTraffic>();
    unit_traffic.kind = kind;
    unit_traffic.texture = m.textures;

    GameObject& unit = cars::AddEmpty(root, "unit");
    GameObject& frame = cars::AddPart(unit, "frame", m.frame, m.frame_material);
    unit_traffic.unit = &unit;
    unit_traffic.frame = &frame;

    const Vec3 fr = m.wheel_front, rr = m.wheel_rear;
    const Vec3 mirror(-1.0f, 1.0f, 1.0f);
    unit_traffic.transform_wheel_front_left =
        &cars::AddPart(unit, "wheel-front-left", m.wheel, m.data_material, fr * mirror).transform();
    unit_traffic.transform_wheel_front_right =
        &cars::AddPart(unit, "wheel-front-right", m.wheel, m.data_material, fr).transform();
    unit_traffic.transform_wheel_rear_left =
        &cars::AddPart(unit, "wheel-rear-left", m.wheel, m.data_material, rr * mirror).transform();
    unit_traffic.transform_wheel_rear_right =
        &cars::AddPart(unit, "wheel-rear-right", m.wheel, m.data_material, rr).transform();

    GameObject& head = cars::AddPart(unit, "light-head", m.head, m.lamp_material);
    // One cone from the front, a little down onto the road before the car.
    GameObject& glow = cars::AddEmpty(head, "glow", m.head_light, {4.0f, 0.0f, 0.0f});
    auto& light = glow.AddComponent<Light>(LightType::Spot);
    light.color = Rgb8(255, 240, 200);
    light.intensity = 1.4f;
    light.range = 28.0f;
    light.spotAngle = 70.0f;
    light.innerSpotAngle = 30.0f;
    light.mount = &unit.transform();
    cars::AddPart(head, "halo", m.head_halo, looks.head_halo);
    unit_traffic.light_head = &head;
    unit_traffic.light_marker = &cars::AddPart(unit, "light-marker", m.marker, m.lamp_material);
    cars::AddPart(*unit_traffic.light_marker, "halo", m.rear_halo, looks.rear_halo);
    unit_traffic.light_stop = &cars::AddPart(unit, "light-stop", m.stop, m.lamp_material);
    unit_traffic.light_turn_left =
        &cars::AddPart(unit, "light-turn-left", m.turn_left, m.lamp_material);
    unit_traffic.light_turn_right =
        &cars::AddPart(unit, "light-turn-right", m.turn_right, m.lamp_material);
    if (m.reverse)
        unit_traffic.light_reverse =
            &cars::AddPart(unit, "light-reverse", m.reverse, m.lamp_material);
    if (m.fog) unit_traffic.light_fog = &cars::AddPart(unit, "light-fog", m.fog, m.lamp_material);
    if (m.sign) {
        GameObject& sign = cars::AddPart(unit, "sign", m.sign, m.sign_material);
        sign.SetActive(false);
        unit_traffic.sign = &sign;
    }

    cars::AddPart(root, "shadow", m.shadow, looks.shadow);
    GameObject& data = cars::AddPart(root, "data", m.data, m.data_material);
    unit_traffic.data = &data;
    AddBody(root, m, SHAPES[kind].mass);
}

}  // namespace

std::vector<Template> MakeTrafficTemplates(Scene& /*scene*/) {
    std::vector<Template> templates;
    auto looks = std::make_shared<const SharedLooks>(
        SharedLooks{cars::MakeContactShadowMaterial(), cars::MakeHaloMaterial(HALO_HEAD),
                    cars::MakeHaloMaterial(HALO_REAR)});
    for (int kind = 0; kind < Constants::Auto::COUNT; ++kind) {
        auto meshes = std::make_shared<const KindMeshes>(BuildKind(kind));
        templates.push_back(Template{SHAPES[kind].name, [kind, meshes, looks](GameObject& root) {
                                         BuildTraffic(root, kind, *meshes, *looks);
                                     }});
    }
    return templates;
}

}  // namespace tt
