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

enum class Style { Saloon, Hatchback, Estate, Van, Minibus, Bus, Lorry };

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

const Color GLASS = Rgb8(30, 38, 46), TRIM = Rgb8(40, 40, 42), CHROME = Rgb8(170, 170, 170),
            LENS_HEAD = Rgb8(190, 190, 180), LENS_REAR = Rgb8(90, 14, 14),
            LAMP_HEAD = Rgb8(255, 246, 214), LAMP_MARKER_FRONT = Rgb8(255, 236, 200),
            LAMP_MARKER_REAR = Rgb8(200, 20, 16), LAMP_STOP = Rgb8(255, 18, 12),
            LAMP_TURN = Rgb8(255, 140, 0), LAMP_REVERSE = Rgb8(255, 255, 255),
            LAMP_FOG = Rgb8(255, 226, 120);

// [SECTION] Meshes of one kind

struct KindMeshes {
    std::shared_ptr<Mesh> frame, wheel, data, sign;
    std::shared_ptr<Mesh> head, marker, stop, turn_left, turn_right, reverse, fog;
    std::vector<std::shared_ptr<Texture>> textures;
    std::shared_ptr<Material> frame_material, lamp_material, data_material, sign_material;
    Vec3 wheel_front, wheel_rear;  // right-hand wheels; the left ones mirror x
    Vec3 head_light;               // where the head lights' glow sits
    Vec3 body_center, body_size;
    float radius;
};

KindMeshes BuildKind(int kind) {
    const Shape& s = SHAPES[kind];
    const float L = Constants::Auto::SIZE[kind];
    const float W = s.width, H = s.height;
    const float g = -ORIGIN_HEIGHT;  // the road, in the car's frame
    const float zf = L * 0.5f, zr = -L * 0.5f;
    KindMeshes m;
    m.radius = UnitTraffic::RADIUS_[kind];

    cars::PartMesh frame;
    // Lower body, the painted part.
    const float lower_h = s.belt - s.clearance;
    frame.Box({W, lower_h, L - 0.16f}, {0, g + s.clearance + lower_h * 0.5f, 0}, WHITE, UV_BODY);
    // Bumpers.
    frame.Box({W + 0.04f, 0.16f, 0.12f}, {0, g + s.clearance + 0.12f, zf - 0.06f}, TRIM, UV_TRIM);
    frame.Box({W + 0.04f, 0.16f, 0.12f}, {0, g + s.clearance + 0.12f, zr + 0.06f}, TRIM, UV_TRIM);

    // Cabin: glass band and roof between bonnet and boot.
    const float roof = 0.07f;
    const float glass_h = H - s.belt - roof;
    const float cabin_front = zf - s.front, cabin_rear = zr + s.rear;
    const float cabin_len = cabin_front - cabin_rear;
    const float cabin_z = (cabin_front + cabin_rear) * 0.5f;
    const float inset =
        s.style == Style::Saloon || s.style == Style::Hatchback || s.style == Style::Estate ? 0.10f
                                                                                            : 0.02f;
    if (s.style == Style::Lorry) {
        // Cab at the front, cargo box behind it.
        const float cab_len = s.front;
        const float cab_z = zf - cab_len * 0.5f - 0.08f;
        const float cab_h = 2.7f;
        frame.Box({W - 0.04f, cab_h - s.belt - roof - 0.5f, cab_len - 0.1f},
                  {0, g + s.belt + (cab_h - s.belt - roof - 0.5f) * 0.5f, cab_z}, GLASS, UV_TRIM);
        frame.Box({W - 0.02f, 0.5f + roof, cab_len - 0.1f},
                  {0, g + cab_h - (0.5f + roof) * 0.5f, cab_z}, WHITE, UV_BODY);
        const float box_len = L - cab_len - 0.35f;
        frame.Box({W, H - s.belt + 0.3f, box_len},
                  {0, g + s.belt - 0.3f + (H - s.belt + 0.3f) * 0.5f, zr + box_len * 0.5f},
                  Rgb8(200, 200, 196), UV_TRIM);
    } else {
        frame.Box({W - 2 * inset, glass_h, cabin_len}, {0, g + s.belt + glass_h * 0.5f, cabin_z},
                  GLASS, UV_TRIM);
        frame.Box({W - 2 * inset - 0.04f, roof, cabin_len - 0.12f},
                  {0, g + H - roof * 0.5f, cabin_z}, WHITE, UV_BODY);
        // Pillars between the windows.
        for (float z : {cabin_front - 0.06f, cabin_rear + 0.06f})
            frame.Box({W - 2 * inset + 0.01f, glass_h, 0.08f}, {0, g + s.belt + glass_h * 0.5f, z},
                      WHITE, UV_BODY);
    }

    // Lamp lenses as they look unlit.
    const float lamp_y = g + s.belt - 0.16f;
    const float lamp_x = W * 0.5f - 0.24f;
    for (float x : {-lamp_x, lamp_x}) {
        frame.Box({0.32f, 0.15f, 0.03f}, {x, lamp_y, zf - 0.07f}, LENS_HEAD, UV_TRIM);
        frame.Box({0.30f, 0.13f, 0.03f}, {x, lamp_y, zr + 0.07f}, LENS_REAR, UV_TRIM);
    }
    frame.Box({W - 0.8f, 0.1f, 0.02f}, {0, lamp_y, zf - 0.07f}, CHROME, UV_TRIM);  // grille

    // Wheels sit inside the body's length, their bottoms on the road.
    const float overhang = std::min(L * 0.2f, 1.0f + (L > 6 ? 1.4f : 0.0f));
    m.wheel_front = {W * 0.5f - 0.14f, g + m.radius, zf - overhang};
    m.wheel_rear = {W * 0.5f - 0.14f, g + m.radius, zr + overhang * (L > 6 ? 0.9f : 0.85f)};
    m.wheel = cars::MakeWheelMesh(m.radius, 0.2f + m.radius * 0.1f);
    // Dark arches over the wheels.
    for (const Vec3& w : {m.wheel_front, m.wheel_rear})
        for (float side : {-1.0f, 1.0f})
            frame.Box({0.06f, m.radius * 1.2f, m.radius * 2.3f},
                      {side * (W * 0.5f + 0.005f), w.y + m.radius * 0.15f, w.z}, TRIM, UV_TRIM);
    m.frame = frame.Build();

    // Lit lamps, each set its own object so that it can be shown alone.
    const float front = zf - 0.045f, back = zr + 0.045f;
    m.head = cars::PartMesh()
                 .Box({0.30f, 0.13f, 0.02f}, {-lamp_x, lamp_y, front}, LAMP_HEAD, UV_TRIM)
                 .Box({0.30f, 0.13f, 0.02f}, {lamp_x, lamp_y, front}, LAMP_HEAD, UV_TRIM)
                 .Build();
    m.head_light = {0, lamp_y, zf + 0.3f};
    const float mx = W * 0.5f - 0.05f;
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
    const float tx = W * 0.5f - 0.04f;
    auto turn = [&](float sx) {
        return cars::PartMesh()
            .Box({0.08f, 0.08f, 0.02f}, {sx * tx, lamp_y, front}, LAMP_TURN, UV_TRIM)
            .Box({0.08f, 0.08f, 0.02f}, {sx * tx, lamp_y, back}, LAMP_TURN, UV_TRIM)
            .Box({0.02f, 0.05f, 0.12f},
                 {sx * (W * 0.5f + 0.01f), g + s.belt - 0.05f, zf - s.front * 0.6f}, LAMP_TURN,
                 UV_TRIM)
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
        const float fy = g + s.clearance + 0.12f;
        m.fog = cars::PartMesh()
                    .Box({0.16f, 0.09f, 0.02f}, {-lamp_x, fy, zf + 0.005f}, LAMP_FOG, UV_TRIM)
                    .Box({0.16f, 0.09f, 0.02f}, {lamp_x, fy, zf + 0.005f}, LAMP_FOG, UV_TRIM)
                    .Build();
    }
    if (kind == UnitTraffic::Kind::D) {
        const float y = g + H + 0.09f;
        cars::PartMesh sign;
        sign.Box({0.56f, 0.16f, 0.22f}, {0, y, cabin_z}, TAXI, UV_TRIM);
        for (int i = 0; i < 4; ++i)  // the chequered band
            sign.Box({0.07f, 0.05f, 0.225f}, {-0.21f + i * 0.14f, y + 0.02f, cabin_z}, BLACK_BODY,
                     UV_TRIM);
        m.sign = sign.Build();
    }

    // Stand-by: one box in a colour of its own.
    m.body_size = {W, H - s.clearance, L};
    m.body_center = {0, g + s.clearance + (H - s.clearance) * 0.5f, 0};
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

// [SECTION] Template

void AddBody(GameObject& root, const KindMeshes& m, float mass) {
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
    trigger.size = m.body_size + Vec3(2.0f * UnitTraffic::TRIGGER_MARGIN_);
}

void BuildTraffic(GameObject& root, int kind, const KindMeshes& m) {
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
    unit_traffic.light_head = &head;
    unit_traffic.light_marker = &cars::AddPart(unit, "light-marker", m.marker, m.lamp_material);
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

    GameObject& data = cars::AddPart(root, "data", m.data, m.data_material);
    unit_traffic.data = &data;
    AddBody(root, m, SHAPES[kind].mass);
}

}  // namespace

std::vector<Template> MakeTrafficTemplates(Scene& /*scene*/) {
    std::vector<Template> templates;
    for (int kind = 0; kind < Constants::Auto::COUNT; ++kind) {
        auto meshes = std::make_shared<const KindMeshes>(BuildKind(kind));
        templates.push_back(Template{SHAPES[kind].name, [kind, meshes](GameObject& root) {
                                         BuildTraffic(root, kind, *meshes);
                                     }});
    }
    return templates;
}

}  // namespace tt
