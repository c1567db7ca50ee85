#include "content/scenery/Scenery.h"

#include <algorithm>
#include <array>
#include <vector>

#include "content/scenery/SceneryPictures.h"
#include "game/data/Constants.h"
#include "game/world/UnitBackground.h"
#include "game/world/UnitBillboard.h"
#include "game/world/UnitLight.h"
#include "game/world/UnitStop.h"
#include "game/world/UnitWindow.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace tt {

// [SECTION] Sizes and looks

namespace {

// Street lamp: a pole with an arm over the road toward local +x.
constexpr float LAMP_HEIGHT = 8.0f;
constexpr float LAMP_ARM = 1.8f;                         // reach of the arm from the pole
constexpr Vec3 LAMP_HEAD{1.7f, LAMP_HEIGHT - 0.25f, 0};  // the bulb under the arm's end
constexpr float LAMP_POOL = 12.0f;                       // diameter of the pool on the road
constexpr Color LAMP_LIGHT{1.0f, 0.82f, 0.55f, 1.0f};
constexpr float LAMP_RANGE = 14.0f;
constexpr float LAMP_INTENSITY = 1.8f;

// Billboard: a board on a pole, its face on local +z.
constexpr float BOARD_POLE = 4.0f;
constexpr Vec2 BOARD_SIZE{6.0f, 3.0f};
constexpr float BOARD_FACE_Z = 0.06f;  // the poster, in front of the board's centre
constexpr float BOARD_FRAME_DEPTH = 0.1f;
constexpr float BOARD_FRAME_Z = -0.08f;  // the frame's centre: its front 9 cm behind the poster

// Gate: one lane wide; the posts stand inside the lane.
constexpr float GATE_HALF = 1.7f;  // x of the posts from the lane's centre
constexpr float GATE_HEIGHT = 5.0f;
constexpr float GATE_BANNER = 1.2f;

std::shared_ptr<Texture> ToTexture(scenery::Picture p, WrapMode wrap = WrapMode::Clamp) {
    auto t = std::make_shared<Texture>(p.width, p.height, std::move(p.rgba));
    t->wrapMode = wrap;
    return t;
}

std::shared_ptr<Material> MakeMaterial(std::string_view shader, Color color,
                                       std::shared_ptr<Texture> texture = nullptr) {
    auto m = Material::Create(shader, color);
    if (texture) m->SetMainTexture(std::move(texture));
    return m;
}

// Quads and boxes with their own texture rectangles, for parts that show one region of a
// picture (gate banner and posts). Texture rectangles are fractions from the picture's
// top-left corner.
struct UvRect {
    float u0, v0, u1, v1;
};

class Parts {
  public:
    // A rectangle centred at c spanning right (width) and up (height), read the right way
    // round by a viewer who has `right` on the right: with x right of a viewer facing +z,
    // that viewer faces -(up x right), so the face's normal is up x right.
    void Quad(Vec3 c, Vec3 right, Vec3 up, UvRect uv) {
        const Vec3 n = glm::normalize(glm::cross(up, right));
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        const Vec3 r = right * 0.5f, u = up * 0.5f;
        vertices_.push_back({c - r - u, n, Uv(uv.u0, uv.v1), WHITE});
        vertices_.push_back({c + r - u, n, Uv(uv.u1, uv.v1), WHITE});
        vertices_.push_back({c + r + u, n, Uv(uv.u1, uv.v0), WHITE});
        vertices_.push_back({c - r + u, n, Uv(uv.u0, uv.v0), WHITE});
        // Wound as the engine's builders wind: (b - a) x (c - a) along the normal.
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) indices_.push_back(base + i);
    }
    // A box whose front and back show `face` (each read the right way round from its side)
    // and whose other sides show `side`. Solid parts only: see the banner below.
    void Box(Vec3 c, Vec3 size, UvRect face, UvRect side) {
        const Vec3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
        Quad(c - z * 0.5f, x, y, face);   // front, seen from -z
        Quad(c + z * 0.5f, -x, y, face);  // back, seen from +z
        Quad(c + x * 0.5f, z, y, side);
        Quad(c - x * 0.5f, -z, y, side);
        Quad(c + y * 0.5f, x, z, side);
        Quad(c - y * 0.5f, x, -z, side);
    }
    std::shared_ptr<Mesh> Build() const { return std::make_shared<Mesh>(vertices_, indices_); }

  private:
    // Texture rows run from the top down; texture coordinates count v from the bottom up.
    static Vec2 Uv(float u, float vFromTop) { return Vec2(u, 1.0f - vFromTop); }
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

constexpr UvRect WHOLE{0, 0, 1, 1};

GameObject& Child(GameObject& parent, const char* name, const Vec3& local,
                  const Vec3& euler = Vec3(0.0f)) {
    GameObject& o = parent.scene().CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    o.transform().SetLocalEulerAngles(euler);
    return o;
}

}  // namespace

// [SECTION] Assets

struct SceneryAssets {
    std::shared_ptr<Mesh> lamp, bulb, halo, pool;
    std::shared_ptr<Material> lamp_paint, bulb_lit, halo_lit, pool_lit;
    std::shared_ptr<Mesh> window;  // one metre square, scaled per window
    std::shared_ptr<Material> window_dark, window_lit;
    std::shared_ptr<Mesh> board_pole, board_face, board_frame;
    std::shared_ptr<Material> board_paint;
    std::vector<std::shared_ptr<Material>> adverts;
};

std::shared_ptr<const SceneryAssets> MakeSceneryAssets() {
    auto a = std::make_shared<SceneryAssets>();
    const Color steel{0.42f, 0.44f, 0.47f, 1};

    a->lamp = MeshBuilder()
                  .Cylinder(0.1f, LAMP_HEIGHT, 10, steel, Place(Vec3(0, LAMP_HEIGHT * 0.5f, 0)))
                  .Box(Vec3(LAMP_ARM, 0.1f, 0.1f), steel,
                       Place(Vec3(LAMP_ARM * 0.5f, LAMP_HEIGHT - 0.05f, 0)))
                  .Box(Vec3(0.7f, 0.18f, 0.32f), steel, Place(LAMP_HEAD + Vec3(0, 0.14f, 0)))
                  .Build();
    a->lamp_paint = MakeMaterial("Diffuse", WHITE);
    a->bulb = MakeBox(Vec3(0.55f, 0.06f, 0.24f));
    a->bulb_lit = MakeMaterial("Unlit/Color", Color(1.0f, 0.95f, 0.8f, 1));
    {  // two crossed upright squares: the halo is seen from every side
        Parts halo;
        halo.Quad(Vec3(0), Vec3(1.4f, 0, 0), Vec3(0, 1.4f, 0), WHOLE);
        halo.Quad(Vec3(0), Vec3(-1.4f, 0, 0), Vec3(0, 1.4f, 0), WHOLE);
        halo.Quad(Vec3(0), Vec3(0, 0, 1.4f), Vec3(0, 1.4f, 0), WHOLE);
        halo.Quad(Vec3(0), Vec3(0, 0, -1.4f), Vec3(0, 1.4f, 0), WHOLE);
        a->halo = halo.Build();
    }
    a->halo_lit = MakeMaterial("Unlit/Transparent", WHITE, ToTexture(scenery::MakeLampGlow()));
    a->pool = MakePlane(LAMP_POOL, LAMP_POOL);
    a->pool_lit = MakeMaterial("Unlit/Transparent", WHITE, ToTexture(scenery::MakeLightPool()));

    {
        Parts quad;
        quad.Quad(Vec3(0), Vec3(-1, 0, 0), Vec3(0, 1, 0), WHOLE);  // looks along +z
        a->window = quad.Build();
    }
    a->window_dark = MakeMaterial("Diffuse", WHITE, ToTexture(scenery::MakeWindowDark()));
    a->window_lit = MakeMaterial("Unlit/Texture", WHITE, ToTexture(scenery::MakeWindowLit()));

    a->board_pole = MakeCylinder(0.15f, BOARD_POLE + BOARD_SIZE.y * 0.5f, 10, steel);
    {
        Parts face;
        face.Quad(Vec3(0, 0, BOARD_FACE_Z), Vec3(-BOARD_SIZE.x, 0, 0), Vec3(0, BOARD_SIZE.y, 0),
                  WHOLE);
        a->board_face = face.Build();
    }
    a->board_frame =
        MakeBox(Vec3(BOARD_SIZE.x + 0.2f, BOARD_SIZE.y + 0.2f, BOARD_FRAME_DEPTH), steel);
    a->board_paint = MakeMaterial("Diffuse", WHITE);
    for (int i = 0; i < scenery::ADVERT_COUNT; ++i)
        a->adverts.push_back(MakeMaterial("Diffuse", WHITE, ToTexture(scenery::MakeAdvert(i))));
    return a;
}

// [SECTION] Placing

GameObject& AddStreetLights(GameObject& tile, const SceneryAssets& a, float x, float z,
                            float spacing, int count) {
    Scene& scene = tile.scene();
    GameObject* group = nullptr;
    // One build, so that the lights wake (and take the clock's state) once they are listed.
    scene.Load([&] {
        group = &Child(tile, "street-lights", Vec3(0.0f));
        auto& unit = group->AddComponent<UnitLight>();
        // The arm is built toward +x; on the right of the road it turns to reach over it.
        const float yaw = x > 0 ? 180.0f : 0.0f;
        for (int i = 0; i < count; ++i) {
            GameObject& lamp =
                Child(*group, "street-lamp", Vec3(x, 0, z + spacing * i), Vec3(0, yaw, 0));
            lamp.AddComponent<MeshRenderer>(a.lamp, a.lamp_paint);
            GameObject& lit = Child(lamp, "street-lamp-lit", Vec3(0.0f));
            Child(lit, "bulb", LAMP_HEAD).AddComponent<MeshRenderer>(a.bulb, a.bulb_lit);
            Child(lit, "halo", LAMP_HEAD - Vec3(0, 0.1f, 0))
                .AddComponent<MeshRenderer>(a.halo, a.halo_lit);
            Child(lit, "pool", Vec3(LAMP_HEAD.x, 0.03f, 0))
                .AddComponent<MeshRenderer>(a.pool, a.pool_lit);
            auto& light = Child(lit, "light", LAMP_HEAD - Vec3(0, 0.4f, 0))
                              .AddComponent<Light>(LightType::Point);
            light.color = LAMP_LIGHT;
            light.range = LAMP_RANGE;
            light.intensity = LAMP_INTENSITY;
            unit.lights.emplace_back(lit);
        }
    });
    return *group;
}

GameObject& AddWindow(GameObject& tile, const SceneryAssets& a, const Vec3& position, float yaw,
                      Vec2 size) {
    Scene& scene = tile.scene();
    GameObject* window = nullptr;
    scene.Load([&] {
        window = &Child(tile, "window", position, Vec3(0, yaw, 0));
        window->transform().SetLocalScale(Vec3(size.x, size.y, 1));
        auto& unit = window->AddComponent<UnitWindow>();
        GameObject& dark = Child(*window, "window-dark", Vec3(0.0f));
        dark.AddComponent<MeshRenderer>(a.window, a.window_dark);
        GameObject& lit = Child(*window, "window-lit", Vec3(0.0f));
        lit.AddComponent<MeshRenderer>(a.window, a.window_lit);
        unit.window = dark;
        unit.window_light = lit;
    });
    return *window;
}

GameObject& AddBillboard(GameObject& tile, const SceneryAssets& a, const Vec3& position,
                         int picture) {
    Scene& scene = tile.scene();
    GameObject* billboard = nullptr;
    scene.Load([&] {
        billboard = &Child(tile, "billboard", position);
        const float board_y = BOARD_POLE + BOARD_SIZE.y * 0.5f;
        Child(*billboard, "billboard-pole", Vec3(0, board_y * 0.5f, 0))
            .AddComponent<MeshRenderer>(a.board_pole, a.board_paint);
        // The board turns on its own; its renderer's visibility drives the turning.
        GameObject& board = Child(*billboard, "billboard-board", Vec3(0, board_y, 0));
        const int n = static_cast<int>(a.adverts.size());
        board.AddComponent<MeshRenderer>(a.board_face, a.adverts[((picture % n) + n) % n]);
        // The frame stands behind the poster by more than the depth buffer can tell apart a
        // few hundred metres away: a frame face a centimetre behind it flickered through.
        Child(board, "billboard-frame", Vec3(0, 0, BOARD_FRAME_Z))
            .AddComponent<MeshRenderer>(a.board_frame, a.board_paint);
        board.AddComponent<UnitBillboard>();
    });
    return *billboard;
}

// [SECTION] Templates

Template MakeStopTemplate(int kind) {
    const bool start = kind == UnitStop::Kind::KIND_A;
    // Banner in the picture's top half, post paint in its bottom half.
    constexpr UvRect banner{0, 0, 1, 0.5f}, post{0, 0.5f, 0.25f, 1};
    Parts gate;
    for (float side : {-GATE_HALF, GATE_HALF})
        gate.Box(Vec3(side, GATE_HEIGHT * 0.5f, 0), Vec3(0.2f, GATE_HEIGHT, 0.2f), post, post);
    // The banner is one sheet: the transparent shader draws both sides of everything, and the
    // far side of a solid banner would show its mirrored words through the near side. It
    // reads from -z, the side the car meets first on an unturned marker.
    gate.Quad(Vec3(0, GATE_HEIGHT - GATE_BANNER * 0.5f, 0), Vec3(GATE_HALF * 2 + 0.2f, 0, 0),
              Vec3(0, GATE_BANNER, 0), banner);
    auto mesh = gate.Build();
    auto material = MakeMaterial("Transparent/Diffuse", Color(1, 1, 1, UnitStop::ALPHA_),
                                 ToTexture(scenery::MakeGate(kind)));

    return {start ? "unit-stop-a" : "unit-stop-b", [=](GameObject& root) {
                root.tag = "Stop";
                auto& unit = root.AddComponent<UnitStop>();
                unit.kind = kind;
                unit.material = material;
                // Lane i's model stands i lanes to the right; the marker shifts every model
                // along its own up axis, which the model's roll turns toward -x, to centre
                // the row on the road. The gate inside is rolled back upright.
                for (int i = 0; i < 4; ++i) {
                    GameObject& model =
                        Child(root, "stop-model", Vec3(Constants::Level::WIDTH_LANE * i, 0, 0),
                              Vec3(0, 0, 90));
                    Child(model, "stop-gate", Vec3(0.0f), Vec3(0, 0, -90))
                        .AddComponent<MeshRenderer>(mesh, material);
                    unit.models.emplace_back(model);
                }
            }};
}

namespace {

// A panorama part covers only the picture's rows that show: a strip of quads, one per band of
// columns, each reaching from the bottom edge to a little above the band's highest texel that
// is not clear. The clear sky above the skyline then costs no fill. The margin keeps the
// filtered edge (bilinear, and the next mip level down) on the strip.
constexpr int PANORAMA_BAND = 8;    // columns per quad
constexpr int PANORAMA_MARGIN = 2;  // texels above the highest visible one, and to either side

// Per column, the number of rows from the bottom edge up to and including the highest texel
// that is not clear (0 for a clear column).
std::vector<int> VisibleRows(const scenery::Picture& p) {
    std::vector<int> rows(static_cast<std::size_t>(p.width), 0);
    for (int x = 0; x < p.width; ++x)
        for (int y = 0; y < p.height; ++y)  // from the top row down
            if (p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3] > 0) {
                rows[x] = p.height - y;
                break;
            }
    return rows;
}

// The strip of one part whose left edge stands at x `left` (metres in the template's frame),
// the picture's uv and place kept as on the whole quad.
std::shared_ptr<Mesh> PanoramaStrip(const std::vector<int>& rows, float left) {
    const int w = scenery::PANORAMA_WIDTH, h = scenery::PANORAMA_HEIGHT;
    Parts strip;
    for (int x0 = 0; x0 < w; x0 += PANORAMA_BAND) {
        const int x1 = std::min(w, x0 + PANORAMA_BAND);
        int top = 0;
        // The pictures tile: a column past either edge is the other edge's.
        for (int x = x0 - PANORAMA_MARGIN; x < x1 + PANORAMA_MARGIN; ++x)
            top = std::max(top, rows[static_cast<std::size_t>(((x % w) + w) % w)]);
        if (top == 0) continue;
        top = std::min(h, top + PANORAMA_MARGIN);
        const float u0 = static_cast<float>(x0) / w, u1 = static_cast<float>(x1) / w;
        const float v = static_cast<float>(top) / h;  // from the bottom edge
        const float width = (u1 - u0) * PANORAMA_WIDTH_M, height = v * PANORAMA_HEIGHT_M;
        strip.Quad(
            Vec3(left + (u0 + u1) * 0.5f * PANORAMA_WIDTH_M, PANORAMA_BASE_M + height * 0.5f, 0),
            Vec3(width, 0, 0), Vec3(0, height, 0), {u0, 1.0f - v, u1, 1.0f});
    }
    return strip.Build();
}

}  // namespace

Template MakeBackgroundTemplate() {
    std::vector<std::shared_ptr<Texture>> pictures;
    std::vector<std::shared_ptr<Mesh>> left, right;
    // Two parts side by side facing the camera (-z): the right one starts where the left one
    // ends, and the pictures tile, so they meet without a seam. Each picture has its own
    // strips, which the unit switches with the picture.
    for (int i = 0; i < scenery::PANORAMA_COUNT; ++i) {
        scenery::Picture picture = scenery::MakePanorama(i);
        const std::vector<int> rows = VisibleRows(picture);
        left.push_back(PanoramaStrip(rows, -PANORAMA_WIDTH_M));
        right.push_back(PanoramaStrip(rows, 0.0f));
        pictures.push_back(ToTexture(std::move(picture)));
    }
    auto material = MakeMaterial("Transparent/Diffuse", WHITE, pictures[0]);

    return {"background", [=](GameObject& root) {
                auto& unit = root.AddComponent<UnitBackground>();
                unit.texture = pictures;
                unit.mesh_a = left;
                unit.mesh_b = right;
                GameObject& a = Child(root, "background-a", Vec3(0.0f));
                a.AddComponent<MeshRenderer>(left[0], material);
                GameObject& b = Child(root, "background-b", Vec3(0.0f));
                b.AddComponent<MeshRenderer>(right[0], material);
                unit.object_a = a;
                unit.object_b = b;
            }};
}

}  // namespace tt
