// Player car templates, car kinds 0..5: the body, the cockpit with its two dials seen from the
// driver's camera, the mirror camera, the light object, and the car package tuned per kind.
//
// Index
//   [SECTION] Models
//   [SECTION] Meshes of one kind
//   [SECTION] Template
#include <algorithm>
#include <array>
#include <cmath>

#include "content/Occlusion.h"
#include "content/cars/CarParts.h"
#include "content/cars/Cars.h"
#include "content/cars/Cockpit.h"
#include "content/sounds/CarSounds.h"
#include "game/data/Constants.h"
#include "game/vehicles/AxisCarController.h"
#include "game/vehicles/UnitAuto.h"
#include "game/world/GameLevel.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarSound.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {

namespace {

using cars::UV_BODY;
using cars::UV_TRIM;

// [SECTION] Models

struct Model {
    const char* name;
    float length, width, height;
    float clearance, belt;  // above the road
    float bonnet, boot;     // lengths in front of the windscreen and behind the rear window
    float eye_height;       // the driver's eyes above the road
    float eye_z;            // along the car from its centre
    Color paint;
    // Car package tuning.
    float mass, com_height;  // kg; centre of mass above the road
    float drag_area;
    float wheel_radius, wheelbase_front, wheelbase_rear, track;
    bool front_drive, rear_drive;
    float idle, red_line, launch;
    std::vector<TorquePoint> torque;
    std::vector<float> ratios;
    float final_drive, reverse;
    float brake_front, brake_rear;
    float steer_lock, steer_lock_high;
    float stiffness;
};

// Two rear-driven saloons, a front-driven saloon and hatchback, a four-wheel-drive off-roader,
// a van, and a heavy four-wheel-drive estate with a big diesel.
const std::array<Model, 6>& Models() {
    // clang-format off
    static const std::array<Model, 6> models = {{
        // name               length width height clear belt bonnet boot eye_h eye_z paint
        {"auto-lada-2107",    4.13f, 1.62f, 1.44f, 0.17f, 0.84f, 1.10f, 0.80f, 1.16f, -0.25f, Rgb8(120, 24, 30),
        //  mass com  drag   wheel front rear  track  fwd    rwd    idle red   launch
            1030, 0.50f, 0.55f, 0.29f, 1.23f, 1.19f, 1.36f, false, true,  850, 5800, 2400,
            {{800, 78}, {1500, 98}, {2500, 110}, {3400, 116}, {4500, 110}, {5400, 100}, {6000, 86}},
        //  ratios                              final  rev    brakes     lock  high stiffness
            {3.67f, 2.10f, 1.36f, 1.00f, 0.82f}, 4.10f, 3.53f, 1500, 700, 35, 7, 30},
        {"auto-lada-priora",  4.35f, 1.68f, 1.42f, 0.16f, 0.86f, 1.15f, 0.90f, 1.15f, -0.25f, Rgb8(30, 34, 40),
            1090, 0.50f, 0.41f, 0.29f, 1.30f, 1.19f, 1.40f, true,  false, 800, 6300, 2600,
            {{800, 90}, {1500, 115}, {2500, 130}, {4000, 145}, {5000, 140}, {6000, 125}, {6600, 105}},
            {3.64f, 1.95f, 1.36f, 0.94f, 0.78f}, 3.70f, 3.53f, 1800, 800, 36, 6.5f, 32},
        {"auto-lada-samara",  4.00f, 1.62f, 1.40f, 0.16f, 0.84f, 1.05f, 0.25f, 1.14f, -0.15f, Rgb8(210, 210, 200),
            915,  0.48f, 0.43f, 0.28f, 1.20f, 1.26f, 1.38f, true,  false, 850, 5800, 2400,
            {{800, 72}, {1500, 92}, {2500, 102}, {3400, 106}, {4500, 100}, {5400, 90}, {6000, 78}},
            {3.64f, 1.95f, 1.36f, 0.94f, 0.78f}, 3.94f, 3.53f, 1500, 700, 36, 7, 30},
        {"auto-lada-4x4",     3.74f, 1.68f, 1.64f, 0.22f, 1.00f, 0.95f, 0.25f, 1.42f, -0.20f, Rgb8(70, 96, 60),
            1210, 0.62f, 0.70f, 0.34f, 1.05f, 1.15f, 1.43f, true,  true,  850, 5600, 2400,
            {{800, 88}, {1500, 110}, {2500, 122}, {4000, 127}, {4800, 120}, {5400, 108}, {6000, 90}},
            {3.67f, 2.10f, 1.36f, 1.00f, 0.82f}, 4.70f, 3.53f, 1700, 800, 34, 8, 34},
        {"auto-gazelle",      5.50f, 2.10f, 2.20f, 0.22f, 1.15f, 0.90f, 0.15f, 1.95f, 0.50f, Rgb8(230, 230, 226),
            2500, 0.72f, 1.44f, 0.36f, 1.45f, 1.45f, 1.70f, false, true,  750, 4500, 1900,
            {{700, 140}, {1500, 170}, {2500, 181}, {3200, 176}, {4000, 160}, {4600, 135}},
            {4.05f, 2.34f, 1.39f, 1.00f, 0.85f}, 5.13f, 3.80f, 3600, 2200, 33, 8, 42},
        {"auto-g-class",      4.66f, 1.86f, 1.95f, 0.24f, 1.10f, 1.05f, 0.20f, 1.72f, -0.25f, Rgb8(18, 18, 20),
            2500, 0.70f, 0.84f, 0.39f, 1.40f, 1.45f, 1.55f, true,  true,  700, 4600, 1800,
            {{700, 300}, {1400, 480}, {2000, 530}, {2800, 520}, {3800, 470}, {4600, 400}},
            {3.95f, 2.42f, 1.49f, 1.00f, 0.83f}, 3.70f, 3.42f, 4200, 2600, 34, 7, 40},
    }};
    // clang-format on
    return models;
}

// Where each kind's car is created above the road: the car frame's origin.
float OriginHeight(int kind) {
    return GameLevel::POSITION_START_Y_[kind];
}

// The driver's view, as angles from the eyes' level: the road and what lies beside it fill
// the band between the windscreen's header above and the dashboard's top below, about half
// the frame; the dials stand whole between the dashboard's top and the steering wheel's rim.
constexpr float EYE_PITCH = 1.5f;       // degrees the driver looks down the road
constexpr float HEADER_ANGLE = 25.0f;   // the header's lower edge, above the eyes' level
constexpr float DASH_ANGLE = 12.0f;     // the dashboard's top, below it
constexpr float BONNET_ANGLE = 10.5f;   // the bonnet's front edge, just over the dashboard
constexpr float DASH_DISTANCE = 0.70f;  // from the eyes to the dials' face
constexpr float HOOD_DEPTH = 0.2f;      // the hood over the dials, from their face forward
constexpr float DIAL_SIZE = 0.11f, DIAL_SPACING = 0.122f;  // diameter; centre to centre
constexpr float DASH_HEIGHT = 0.34f;                       // the dashboard's face, top to bottom
constexpr float FLOOR_THICKNESS = 0.06f;
constexpr float DEG = PI / 180.0f;

// Ambient occlusion baked into the cabin's trim (linear light that reaches it, from where the
// surfaces meet to their reach): the upright trim on the floor, the dashboard under the
// windscreen, the footwell under the dashboard, the roof lining's corners along the sides.
constexpr float FLOOR_REACH = 0.3f, FLOOR_LEAST = 0.45f;
constexpr float SCREEN_REACH = 0.3f, SCREEN_LEAST = 0.5f;
constexpr float FOOTWELL_REACH = 0.4f, FOOTWELL_LEAST = 0.5f;
constexpr float LINING_REACH = 0.3f, LINING_LEAST = 0.5f;
constexpr float CABIN_SIDE = 0.1f;  // the pillars' and the lining's side, in from the body's

const Color HEADLINER = Rgb8(150, 144, 132), TRIM = Rgb8(34, 34, 36), SEAT = Rgb8(62, 58, 54),
            LAMP = Rgb8(255, 246, 214), NEEDLE = Rgb8(255, 120, 20);

// Each car's cabin: dashboard, door card and its cloth insert; the pillars take the door's.
const std::array<cars::CabinColors, 6> CABINS = {{
    {Rgb8(44, 38, 34), Rgb8(96, 62, 48), Rgb8(128, 88, 66)},       // 2107: brown vinyl
    {Rgb8(36, 36, 40), Rgb8(70, 70, 76), Rgb8(98, 98, 106)},       // Priora: grey
    {Rgb8(42, 42, 46), Rgb8(90, 88, 84), Rgb8(116, 112, 106)},     // Samara: light grey
    {Rgb8(36, 36, 38), Rgb8(66, 72, 60), Rgb8(92, 98, 84)},        // 4x4: olive
    {Rgb8(62, 64, 68), Rgb8(118, 120, 124), Rgb8(140, 142, 146)},  // Gazelle: work grey
    {Rgb8(26, 26, 28), Rgb8(60, 44, 34), Rgb8(92, 66, 48)},        // G-class: tan leather
}};

// The head lights' cones: pitch down in degrees, full and inner angle, reach in metres.
struct HeadBeam {
    const char* name;
    float pitch, angle, inner, range, intensity;
};
constexpr HeadBeam HEAD_BEAMS[] = {{"beam-dipped", 2.2f, 56.0f, 26.0f, 48.0f, 1.3f},
                                   {"beam-full", 0.6f, 22.0f, 8.0f, 85.0f, 1.0f}};
// How brightly the lit head lamps and the instruments glow (linear, on top of their light).
constexpr float LAMP_GLOW = 3.0f, DIAL_GLOW = 0.6f;

// [SECTION] Meshes of one kind

struct KindParts {
    std::shared_ptr<Mesh> body, dashboard, dashboard_face, interior, door_cards, wheel, lamps,
        dial_rpm, dial_speed, needle, digit, steering;
    std::shared_ptr<Material> body_material, trim_material, dashboard_material, interior_material,
        arrow_material, digit_material, lamp_material;
    std::vector<std::shared_ptr<Texture>> digits;
    Vec3 eye, dial_rpm_at, dial_speed_at, digit_at, steering_at, lamp_light_at, mirror_at,
        dashboard_face_at;
    CarSetup setup;
    CompoundCollider::Part lower, cabin;
};

// The body's measures in the car's frame, and where the driver sits.
struct Frame {
    float g;                // the road
    float L, W, H, zf, zr;  // length, width, height; nose and tail
    float screen, back;     // windscreen and rear window, along the car
    float cabin, cz;        // the cabin's length and middle
    float driver_x;
    Vec3 eye;
    float header_z, roof_under;    // where the headliner ends in front; its underside
    float dash_near, dash_far;     // the dials' face and the dashboard's far edge
    float hood_top, dash_top;      // the hood's top over the dials; the dashboard's top
    float dash_bottom, dash_half;  // the dashboard's lower edge; half its width
    float floor_top;
    float nose_top;  // the bonnet's top at its front edge
};

Frame FrameOf(const Model& m, int kind) {
    Frame f;
    f.g = -OriginHeight(kind);
    f.L = m.length, f.W = m.width, f.H = m.height;
    f.zf = f.L * 0.5f, f.zr = -f.L * 0.5f;
    f.screen = f.zf - m.bonnet, f.back = f.zr + m.boot;
    f.cabin = f.screen - f.back, f.cz = (f.screen + f.back) * 0.5f;
    f.driver_x = -(f.W * 0.5f - 0.5f);
    f.eye = {f.driver_x, f.g + m.eye_height, m.eye_z};
    f.roof_under = f.g + f.H - 0.12f;
    f.header_z = m.eye_z + std::max(f.roof_under - f.eye.y, 0.05f) / std::tan(HEADER_ANGLE * DEG);
    // The far edges of the hood and of the dashboard draw the line under the road's band.
    const float slope = std::tan(DASH_ANGLE * DEG);
    f.dash_near = m.eye_z + DASH_DISTANCE;
    f.dash_far = std::max(f.screen - 0.05f, f.dash_near + HOOD_DEPTH + 0.05f);
    f.hood_top = f.eye.y - (DASH_DISTANCE + HOOD_DEPTH) * slope;
    f.dash_top = f.eye.y - (f.dash_far - m.eye_z) * slope;
    f.dash_bottom = f.dash_top - DASH_HEIGHT;
    f.dash_half = (f.W - 0.26f) * 0.5f;
    f.floor_top = f.g + m.clearance + FLOOR_THICKNESS;
    // The bonnet's top drops so that its front edge shows just over the dashboard.
    f.nose_top = std::min(f.g + m.belt, f.eye.y - (f.zf - m.eye_z) * std::tan(BONNET_ANGLE * DEG));
    return f;
}

// The light that reaches a point of the cabin's trim facing `n` (see CABIN_SIDE above).
float CabinLight(const Frame& f, const Vec3& p, const Vec3& n) {
    float light = 1.0f;
    if (std::abs(n.y) < 0.5f)  // upright faces standing on the floor
        light *= OcclusionRamp(p.y - f.floor_top, FLOOR_REACH, FLOOR_LEAST);
    if (std::abs(p.x) <= f.dash_half + 0.002f)
        light *= OcclusionRamp(std::hypot(f.dash_far - p.z, p.y - f.dash_top), SCREEN_REACH,
                               SCREEN_LEAST);
    if (p.y <= f.dash_bottom + 0.005f)
        light *= OcclusionRamp(std::max(0.0f, f.dash_near - p.z), FOOTWELL_REACH, FOOTWELL_LEAST);
    const float side = std::max(0.0f, f.W * 0.5f - CABIN_SIDE - std::abs(p.x));
    light *= OcclusionRamp(std::hypot(f.roof_under - p.y, side), LINING_REACH, LINING_LEAST);
    return light;
}

// A panel across the cabin as three boxes, so that its ends darken apart from its middle.
void AcrossInThree(cars::PartMesh& mesh, Vec3 size, Vec3 center, const Color& color, Vec2 cell) {
    const float end = std::min(LINING_REACH, size.x * 0.25f), middle = size.x - 2.0f * end;
    mesh.Box({middle, size.y, size.z}, center, color, cell);
    for (float side : {-1.0f, 1.0f})
        mesh.Box({end, size.y, size.z}, center + Vec3(side * (middle + end) * 0.5f, 0, 0), color,
                 cell);
}

// A list of textured quads, each seen from both sides.
struct Quads {
    std::vector<Vertex> v;
    std::vector<std::uint32_t> i;
    // From corner o along right and up; texture coordinates uv_min (at o) to uv_max.
    Quads& Add(Vec3 o, Vec3 right, Vec3 up, Vec2 uv_min, Vec2 uv_max) {
        const Vec3 n = glm::normalize(glm::cross(right, up));
        for (const Vec3 normal : {n, -n}) {
            const auto base = static_cast<std::uint32_t>(v.size());
            v.push_back({o, normal, uv_min, WHITE});
            v.push_back({o + right, normal, {uv_max.x, uv_min.y}, WHITE});
            v.push_back({o + right + up, normal, uv_max, WHITE});
            v.push_back({o + up, normal, {uv_min.x, uv_max.y}, WHITE});
            const bool front = normal == n;
            const std::array<std::uint32_t, 6> t =
                front ? std::array<std::uint32_t, 6>{0, 1, 2, 0, 2, 3}
                      : std::array<std::uint32_t, 6>{0, 2, 1, 0, 3, 2};
            for (std::uint32_t k : t) i.push_back(base + k);
        }
        return *this;
    }
    std::shared_ptr<Mesh> Build() { return std::make_shared<Mesh>(std::move(v), std::move(i)); }
};

// A quad facing the driver (-z), texture coordinates spanning uv_min..uv_max.
std::shared_ptr<Mesh> FacingQuad(float w, float h, Vec2 uv_min, Vec2 uv_max) {
    const Vec3 n(0, 0, -1);
    std::vector<Vertex> v = {
        {{-w * 0.5f, -h * 0.5f, 0}, n, {uv_min.x, uv_min.y}, WHITE},
        {{w * 0.5f, -h * 0.5f, 0}, n, {uv_max.x, uv_min.y}, WHITE},
        {{w * 0.5f, h * 0.5f, 0}, n, {uv_max.x, uv_max.y}, WHITE},
        {{-w * 0.5f, h * 0.5f, 0}, n, {uv_min.x, uv_max.y}, WHITE},
    };
    return std::make_shared<Mesh>(std::move(v), std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
}

// A bar from a to b (about the car's x axis only), of the given cross-section.
void Bar(cars::PartMesh& mesh, Vec3 a, Vec3 b, float width, float depth, const Color& color,
         Vec2 cell) {
    const Vec3 d = b - a;
    const float tilt = std::atan2(d.z, d.y) / DEG;
    mesh.Box({width, glm::length(d), depth}, (a + b) * 0.5f, color, cell, {tilt, 0.0f, 0.0f});
}

// The body seen from inside: the painted bonnet, boot and roof out beyond the glass (its
// first part), and inside the trimmed sills, pillars and headliner (its second, drawn
// untextured: most of what the driver sees of the body, and the sheet is white there); no
// glass, so nothing hides the road.
std::shared_ptr<Mesh> BodyMesh(const Model& m, const Frame& f, const cars::CabinColors& cabin) {
    cars::PartMesh body;
    const float g = f.g, W = f.W;
    const float lower = f.nose_top - g - m.clearance, ly = g + m.clearance + lower * 0.5f;
    if (m.bonnet > 0.05f)
        body.Box({W, lower, m.bonnet}, {0, ly, f.zf - m.bonnet * 0.5f}, WHITE, UV_BODY);
    const float belt = m.belt - m.clearance, by = g + m.clearance + belt * 0.5f;
    if (m.boot > 0.05f) body.Box({W, belt, m.boot}, {0, by, f.zr + m.boot * 0.5f}, WHITE, UV_BODY);
    // Roof and headliner end at the header, the top of the windscreen.
    const float roof_back = f.back + 0.1f, roof_len = f.header_z - roof_back;
    const float roof_z = (f.header_z + roof_back) * 0.5f;
    body.Box({W - 0.16f, 0.08f, roof_len}, {0, g + f.H - 0.04f, roof_z}, WHITE, UV_BODY);
    body.NextSubMesh();
    const auto light = [&f](const Vec3& p, const Vec3& n) { return CabinLight(f, p, n); };
    std::size_t inside = body.vertexCount();
    for (float side : {-1.0f, 1.0f})  // sills and doors, trimmed inside
        body.Box({0.12f, belt, f.cabin}, {side * (W * 0.5f - 0.06f), by, f.cz}, cabin.door,
                 UV_TRIM);
    body.Box({W - 0.24f, FLOOR_THICKNESS, f.cabin},
             {0, g + m.clearance + FLOOR_THICKNESS * 0.5f, f.cz}, TRIM, UV_TRIM);
    body.Occlusion(inside, light);
    inside = body.vertexCount();
    AcrossInThree(body, {W - 0.2f, 0.04f, roof_len}, {0, f.roof_under + 0.02f, roof_z}, HEADLINER,
                  UV_TRIM);
    AcrossInThree(body, {W - 0.2f, 0.06f, 0.08f}, {0, f.roof_under + 0.03f, f.header_z + 0.04f},
                  cabin.door, UV_TRIM);  // the header rail
    body.Occlusion(inside, light);
    const Color pillar = cabin.insert;
    const float px = W * 0.5f - CABIN_SIDE, glass_h = f.roof_under - (g + m.belt);
    for (float side : {-1.0f, 1.0f}) {
        // The A pillars lean from the scuttle up to the header; B and C pillars stand upright
        // and darken toward the lining.
        Bar(body, {side * px, g + m.belt - 0.05f, f.screen - 0.05f},
            {side * px, f.roof_under + 0.04f, f.header_z}, 0.07f, 0.08f, pillar, UV_TRIM);
        inside = body.vertexCount();
        body.Box({0.08f, glass_h, 0.12f}, {side * px, g + m.belt + glass_h * 0.5f, f.cz - 0.25f},
                 pillar, UV_TRIM);
        body.Box({0.08f, glass_h, 0.18f}, {side * px, g + m.belt + glass_h * 0.5f, f.back + 0.1f},
                 pillar, UV_TRIM);
        body.Occlusion(inside, light);
    }
    body.Box({W + 0.04f, 0.16f, 0.12f}, {0, g + m.clearance + 0.1f, f.zf - 0.06f}, TRIM, UV_TRIM);
    body.Box({W + 0.04f, 0.16f, 0.12f}, {0, g + m.clearance + 0.1f, f.zr + 0.06f}, TRIM, UV_TRIM);
    return body.Build();
}

// The door cards on the inside of the sills, from the floor to the belt line, in two rows so
// that their foot darkens against the floor on its own.
std::shared_ptr<Mesh> DoorCards(const Model& m, const Frame& f) {
    const float x = f.W * 0.5f - 0.125f, y0 = f.floor_top, h = m.belt - m.clearance;
    const float z0 = f.eye.z - 0.45f, len = std::min(f.dash_near, f.screen) - z0;
    const float foot = std::min(FLOOR_REACH, h * 0.5f);
    const Vec2 lo = cars::UV_DOOR_MIN, hi = cars::UV_DOOR_MAX;
    const Vec2 split{hi.x, lo.y + (hi.y - lo.y) * foot / h};
    Quads q;
    for (float side : {-1.0f, 1.0f}) {
        q.Add({side * x, y0, z0}, {0, 0, len}, {0, foot, 0}, lo, split);
        q.Add({side * x, y0 + foot, z0}, {0, 0, len}, {0, h - foot, 0}, {lo.x, split.y}, hi);
    }
    MeshBuilder cards;
    cards.Add(*q.Build());
    cards.Occlusion(0, [&f](const Vec3& p, const Vec3& n) { return CabinLight(f, p, n); });
    return cards.Build();
}

// The dashboard across the car under the windscreen, its top edge kept below the road's band,
// with its grained face towards the driver and a hood over the dials.
void Dashboard(const Frame& f, const Color& dash, KindParts& k) {
    const float W = f.W, depth = f.dash_far - f.dash_near, height = DASH_HEIGHT;
    const float hood_w = DIAL_SPACING + DIAL_SIZE + 0.06f, hood_h = f.hood_top - f.dash_top;
    cars::PartMesh mesh;
    // In two lengths: the far one under the windscreen darkens apart from the rest.
    const float far = std::min(depth, SCREEN_REACH), near = depth - far;
    const float y = f.dash_top - height * 0.5f;
    mesh.Box({W - 0.26f, height, far}, {0, y, f.dash_far - far * 0.5f}, dash, cars::UV_CABIN_PLAIN);
    if (near > 0.0f)
        mesh.Box({W - 0.26f, height, near}, {0, y, f.dash_near + near * 0.5f}, dash,
                 cars::UV_CABIN_PLAIN);
    if (hood_h > 0.0f)  // the hood over the dials, risen from the dashboard
        mesh.Box({hood_w, hood_h, HOOD_DEPTH},
                 {f.driver_x, f.dash_top + hood_h * 0.5f, f.dash_near + HOOD_DEPTH * 0.5f}, dash,
                 cars::UV_CABIN_PLAIN);
    mesh.Occlusion(0, [&f](const Vec3& p, const Vec3& n) { return CabinLight(f, p, n); });
    k.dashboard = mesh.Build();
    k.dashboard_face_at = {0, f.dash_top - height * 0.5f, f.dash_near - 0.002f};
    MeshBuilder face;
    face.Add(*FacingQuad(W - 0.26f, height, cars::UV_DASH_MIN, cars::UV_DASH_MAX));
    face.Occlusion(0, [&f, at = k.dashboard_face_at](const Vec3& p, const Vec3& n) {
        return CabinLight(f, p + at, n);
    });
    k.dashboard_face = face.Build();
}

// The two dials side by side just under the dashboard's top, the digital gear display of the
// car that has one between their lower halves, and the needles.
void Dials(int kind, const Frame& f, KindParts& k) {
    const UnitAuto::Arrow& arrow = UnitAuto::ARROW_[kind];
    // In front of the face by more than a tilted dial leans back.
    const float dial_y = f.hood_top - 0.014f - DIAL_SIZE * 0.5f, dial_z = f.dash_near - 0.03f;
    k.dial_rpm_at = {f.driver_x - DIAL_SPACING * 0.5f, dial_y, dial_z};
    k.dial_speed_at = {f.driver_x + DIAL_SPACING * 0.5f, dial_y, dial_z};
    k.digit_at = {f.driver_x, dial_y - DIAL_SIZE * 0.36f, dial_z - 0.004f};
    k.dial_rpm = FacingQuad(DIAL_SIZE, DIAL_SIZE, cars::UV_DIAL_RPM_MIN, cars::UV_DIAL_RPM_MAX);
    k.dial_speed =
        FacingQuad(DIAL_SIZE, DIAL_SIZE, cars::UV_DIAL_SPEED_MIN, cars::UV_DIAL_SPEED_MAX);
    // The needle points to the driver's left at angle 0 and turns about the dial's centre.
    const float reach = DIAL_SIZE * 0.42f;
    k.needle = cars::PartMesh()
                   .Box({reach, 0.0035f, 0.003f}, {-reach * 0.5f + 0.004f, 0, -0.004f}, NEEDLE,
                        cars::UV_NEEDLE)
                   .Build();
    k.digit = FacingQuad(0.022f, 0.033f, {0, 0}, {1, 1});
    k.arrow_material = cars::MakeMaterial(
        "Diffuse", WHITE,
        cars::MakeDialSheet(
            cars::RpmScale(arrow.angle_z, arrow.rpm_angle_max, arrow.rpm_value_max),
            cars::SpeedScale(arrow.angle_z, arrow.speed_angle_max, arrow.speed_value_max)));
}

// A rim of short bars, its top leaning away from the driver and below the dials, and a hub.
void SteeringWheel(const Frame& f, KindParts& k) {
    k.steering_at = {f.driver_x, f.eye.y - 0.5f, f.eye.z + 0.5f};
    cars::PartMesh wheel;
    constexpr int RIM = 18;
    constexpr float RIM_R = 0.18f, LEAN = 22.0f;
    const Vec2 cell = cars::UV_CABIN_PLAIN;
    const Mat4 lean = Place(Vec3(0.0f), Vec3(LEAN, 0.0f, 0.0f));
    for (int i = 0; i < RIM; ++i) {
        const float a = 360.0f * i / RIM, r = a * DEG;
        const Vec3 at = Vec3(lean * Vec4(RIM_R * std::cos(r), RIM_R * std::sin(r), 0.0f, 1.0f));
        wheel.Box({0.028f, RIM_R * 6.2832f / RIM * 1.08f, 0.028f}, at, TRIM, cell, {LEAN, 0.0f, a});
    }
    wheel.Box({RIM_R * 2.0f, 0.035f, 0.02f}, Vec3(0.0f), TRIM, cell, {LEAN, 0.0f, 0.0f});
    wheel.Cylinder(0.05f, 0.06f, 10, Place(Vec3(0.0f), Vec3(LEAN - 90.0f, 0.0f, 0.0f)),
                   Rgb8(60, 60, 64), cell);
    k.steering = wheel.Build();
}

std::shared_ptr<Mesh> Seats(const Model& m, const Frame& f) {
    const float x = f.driver_x, low = f.g + m.clearance + 0.4f;
    const float back_y = f.g + m.eye_height - 0.45f;
    const Vec2 cell = cars::UV_CABIN_PLAIN;
    return cars::PartMesh()
        .Box({0.5f, 0.5f, 0.5f}, {x, low, m.eye_z - 0.05f}, SEAT, cell)
        .Box({0.5f, 0.5f, 0.5f}, {-x, low, m.eye_z - 0.05f}, SEAT, cell)
        .Box({0.5f, 0.7f, 0.12f}, {x, back_y, m.eye_z - 0.38f}, SEAT, cell)
        .Box({0.5f, 0.7f, 0.12f}, {-x, back_y, m.eye_z - 0.38f}, SEAT, cell)
        .Build();
}

// Head lamps and their light, switched with the light toggle; the mirror camera's place.
void Lamps(const Model& m, const Frame& f, KindParts& k) {
    // Under the bonnet's front edge, so the driver never sees his own lamps.
    const float lamp_y = std::min(f.g + m.belt, f.nose_top) - 0.15f, lamp_x = f.W * 0.5f - 0.25f;
    k.lamps = cars::PartMesh()
                  .Box({0.28f, 0.13f, 0.02f}, {-lamp_x, lamp_y, f.zf + 0.005f}, LAMP, UV_TRIM)
                  .Box({0.28f, 0.13f, 0.02f}, {lamp_x, lamp_y, f.zf + 0.005f}, LAMP, UV_TRIM)
                  .Build();
    k.lamp_light_at = {0, lamp_y, f.zf + 0.3f};  // just before the lamps, between them
    k.mirror_at = {0, f.g + f.H + 0.05f, f.back - 0.1f};
}

// The car package tuned for the model.
CarSetup Package(const Model& m, float g) {
    CarSetup s;
    s.mass = m.mass;
    s.centerOfMass = {0, g + m.com_height, 0.05f};
    s.dragArea = m.drag_area;
    s.wheelRadius = m.wheel_radius;
    const float strut = g + s.suspensionRestLength + m.wheel_radius;
    const float tx = m.track * 0.5f;
    s.wheels = {{
        {{-tx, strut, m.wheelbase_front}, true, m.front_drive, false, true},
        {{tx, strut, m.wheelbase_front}, true, m.front_drive, false, true},
        {{-tx, strut, -m.wheelbase_rear}, false, m.rear_drive, true, false},
        {{tx, strut, -m.wheelbase_rear}, false, m.rear_drive, true, false},
    }};
    s.suspensionStiffness = m.stiffness;
    s.idleRpm = m.idle;
    s.redLineRpm = m.red_line;
    s.launchRpm = m.launch;
    s.torqueCurve = m.torque;
    s.forwardRatios = m.ratios;
    s.finalDrive = m.final_drive;
    s.reverseRatio = m.reverse;
    s.brakeTorqueFront = m.brake_front;
    s.brakeTorqueRear = m.brake_rear;
    s.steerLock = m.steer_lock;
    s.steerLockHigh = m.steer_lock_high;
    s.startGear = Gear::NEUTRAL;  // the driver puts it in first
    return s;
}

KindParts BuildKind(int kind) {
    const Model& m = Models()[kind];
    const Frame f = FrameOf(m, kind);
    const cars::CabinColors& cabin = CABINS[kind];
    KindParts k;
    k.eye = f.eye;
    k.body = BodyMesh(m, f, cabin);
    k.door_cards = DoorCards(m, f);
    Dashboard(f, cabin.dash, k);
    Dials(kind, f, k);
    SteeringWheel(f, k);
    k.interior = Seats(m, f);
    Lamps(m, f, k);
    k.wheel = cars::MakeWheelMesh(m.wheel_radius, 0.19f);

    // Colliders: a low box for the body and a narrower one for the cabin.
    const float g = f.g;
    k.lower = {Vec3(0, g + m.clearance + 0.08f + (m.belt - m.clearance - 0.08f) * 0.5f, 0),
               IDENTITY_ROTATION, Vec3(f.W, m.belt - m.clearance - 0.08f, f.L), 0.0f};
    k.cabin = {Vec3(0, g + m.belt + (f.H - m.belt) * 0.5f, f.cz), IDENTITY_ROTATION,
               Vec3(f.W - 0.2f, f.H - m.belt, f.cabin), 0.0f};

    // Materials: the three the light toggle switches, and the rest.
    const auto cabin_sheet = cars::MakeCabinSheet(cabin);
    k.body_material = cars::MakeMaterial("Diffuse", WHITE, cars::MakeSheet(m.paint));
    k.trim_material = cars::MakeMaterial("Diffuse");
    k.dashboard_material = cars::MakeMaterial("Diffuse", WHITE, cabin_sheet);
    k.interior_material = cars::MakeMaterial("Diffuse", WHITE, cabin_sheet);
    k.lamp_material = cars::MakeMaterial("Self-Illumin/Diffuse");
    if (kind == Constants::Auto::LADA_PRIORA) {
        k.digits = cars::MakeGearDigits();
        k.digit_material = cars::MakeMaterial("Self-Illumin/Diffuse", WHITE, k.digits[1]);
        k.digit_material->illumination = DIAL_GLOW;
    }
    k.lamp_material->illumination = LAMP_GLOW;
    // With the lights on only the instruments glow; the dashboard and the cabin stay lit by
    // what reaches them.
    k.dashboard_material->illumination = 0.0f;
    k.interior_material->illumination = 0.0f;
    k.arrow_material->illumination = DIAL_GLOW;
    k.setup = Package(m, g);
    return k;
}

// [SECTION] Template

using CarClips = std::array<std::shared_ptr<const CarSound::Clips>, 6>;

void BuildPlayerCar(GameObject& root, int kind, const KindParts& k, const CarClips& clips) {
    root.tag = std::string(Constants::Tags::AUTO);
    auto& unit_auto = root.AddComponent<UnitAuto>();

    cars::AddEmpty(root, "body")
        .AddComponent<MeshRenderer>(
            k.body, std::vector<std::shared_ptr<Material>>{k.body_material, k.trim_material});
    GameObject& cockpit = cars::AddEmpty(root, "cockpit");
    cars::AddPart(cockpit, "dashboard", k.dashboard, k.dashboard_material);
    cars::AddPart(cockpit, "dashboard-face", k.dashboard_face, k.dashboard_material,
                  k.dashboard_face_at);
    cars::AddPart(cockpit, "interior", k.interior, k.interior_material);
    cars::AddPart(cockpit, "door-cards", k.door_cards, k.interior_material);
    cars::AddPart(cockpit, "steering-wheel", k.steering, k.interior_material, k.steering_at);
    const float tilt = UnitAuto::ARROW_[kind].angle_x;
    GameObject& dial_rpm = cars::AddEmpty(cockpit, "dial-rpm", k.dial_rpm_at);
    GameObject& dial_speed = cars::AddEmpty(cockpit, "dial-speed", k.dial_speed_at);
    cars::AddPart(dial_rpm, "face", k.dial_rpm, k.arrow_material, Vec3(0.0f), {tilt, 0, 0});
    cars::AddPart(dial_speed, "face", k.dial_speed, k.arrow_material, Vec3(0.0f), {tilt, 0, 0});
    unit_auto.transform_arrow_rpm =
        &cars::AddPart(dial_rpm, "arrow-rpm", k.needle, k.arrow_material).transform();
    unit_auto.transform_arrow_speed =
        &cars::AddPart(dial_speed, "arrow-speed", k.needle, k.arrow_material).transform();
    unit_auto.material_dashboard = k.dashboard_material;
    unit_auto.material_arrow = k.arrow_material;
    unit_auto.material_interior = k.interior_material;
    if (k.digit) {
        if (kind == Constants::Auto::LADA_PRIORA) {
            GameObject& digit = cars::AddPart(cockpit, "digit", k.digit, k.digit_material,
                                              k.digit_at, {tilt, 0, 0});
            unit_auto.object_digit = &digit;
            unit_auto.texture = k.digits;
        }
    }

    GameObject& light = cars::AddPart(root, "light", k.lamps, k.lamp_material);
    // Two cones from between the lamps: the dipped beam, wide and down onto the road ahead,
    // and the full beam, narrow and far.
    for (const HeadBeam& b : HEAD_BEAMS) {
        GameObject& beam = cars::AddEmpty(light, b.name, k.lamp_light_at, {b.pitch, 0.0f, 0.0f});
        auto& lamp = beam.AddComponent<Light>(LightType::Spot);
        lamp.color = Rgb8(255, 244, 220);
        lamp.intensity = b.intensity;
        lamp.range = b.range;
        lamp.spotAngle = b.angle;
        lamp.innerSpotAngle = b.inner;
        lamp.mount = &root.transform();
    }
    light.SetActive(false);
    unit_auto.object_light = &light;

    // Looking a little down the road, as a driver does: the dials show under the view.
    GameObject& eye = cars::AddEmpty(root, "camera-driver", k.eye, {EYE_PITCH, 0.0f, 0.0f});
    eye.tag = MAIN_CAMERA_TAG;
    auto& driver = eye.AddComponent<Camera>();
    driver.fieldOfView = 62.0f;
    driver.nearClipPlane = 0.05f;
    driver.farClipPlane = 1200.0f;
    unit_auto.camera_auto = &driver;
    eye.AddComponent<AudioListener>();
    GameObject& mirror_eye = cars::AddEmpty(root, "camera-mirror", k.mirror_at, {4.0f, 180.0f, 0});
    auto& mirror = mirror_eye.AddComponent<Camera>();
    mirror.fieldOfView = 24.0f;
    mirror.nearClipPlane = 0.1f;
    mirror.farClipPlane = 400.0f;
    mirror.depth = 1.0f;
    mirror.clearFlags = ClearFlags::Skybox;
    mirror_eye.SetActive(false);
    unit_auto.camera_mirror = &mirror;

    auto& body = root.AddComponent<Rigidbody>();
    body.mass = k.setup.mass;
    body.centerOfMass = k.setup.centerOfMass;
    auto& collider = root.AddComponent<CompoundCollider>();
    collider.parts = {k.lower, k.cabin};

    auto& drivetrain = root.AddComponent<Drivetrain>();
    drivetrain.setup = k.setup;
    for (int i = 0; i < 4; ++i) {
        const WheelSetup& w = k.setup.wheels[i];
        const Vec3 at(w.position.x, w.position.y - k.setup.suspensionRestLength, w.position.z);
        drivetrain.wheelObjects[i] =
            &cars::AddPart(root, "wheel-" + std::to_string(i), k.wheel, k.trim_material, at);
    }
    root.AddComponent<AxisCarController>();
    sounds::VoiceCar(root.AddComponent<CarSound>(), kind, clips);
}

}  // namespace

std::array<Template, 6> MakePlayerCarTemplates(Scene& scene) {
    std::array<Template, 6> templates;
    auto clips =
        std::make_shared<const CarClips>(sounds::MakeCarSoundClips(scene.GetService<Audio>()));
    for (int kind = 0; kind < 6; ++kind) {
        auto parts = std::make_shared<const KindParts>(BuildKind(kind));
        templates[kind] = Template{Models()[kind].name, [kind, parts, clips](GameObject& root) {
                                       BuildPlayerCar(root, kind, *parts, *clips);
                                   }};
    }
    return templates;
}

}  // namespace tt
