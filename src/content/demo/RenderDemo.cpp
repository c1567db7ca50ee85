/*
 * Builds a short two-lane road scene out of simple meshes and renders it to PNG files, then live
 * if asked. One set of meshes and materials is made first; a tile template and a car template
 * place them repeatedly, and the cameras and sky follow. The sky's sun elevation drives the lamps:
 * whenever the hour changes, the sky is refreshed, the elevation read and the tagged lights
 * switched, in that order, before a frame is drawn. The returned sky pointer belongs to the scene,
 * so it is usable only while the scene lives.
 */
#include "content/demo/RenderDemo.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

#include "content/road/Tiles.h"
#include "game/data/Constants.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/sky/Sky.h"

namespace tt {

namespace {

using road::TILE_LENGTH;
constexpr float LANE_WIDTH = Constants::Level::WIDTH_LANE;
constexpr float ROAD_WIDTH = 2 * LANE_WIDTH;
constexpr Vec3 CAR_SIZE{1.8f, 1.4f, 4.3f};

// A grass texture with a little noise, made in code.
std::shared_ptr<Texture> GrassTexture() {
    constexpr int N = 64;
    std::vector<std::uint8_t> px(N * N * 4);
    // The fixed seed gives the same texture on every run, so screenshots stay comparable. The
    // unsigned arithmetic wraps by definition.
    std::uint32_t seed = 12345;
    for (int i = 0; i < N * N; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top six bits are used because the low bits of this kind of generator repeat quickly.
        // Red then runs 70..101, green 120..183 and blue 50..71, so no channel overflows a byte.
        int n = static_cast<int>(seed >> 26);  // 0..63
        px[i * 4 + 0] = static_cast<std::uint8_t>(70 + n / 2);
        px[i * 4 + 1] = static_cast<std::uint8_t>(120 + n);
        px[i * 4 + 2] = static_cast<std::uint8_t>(50 + n / 3);
        px[i * 4 + 3] = 255;
    }
    return std::make_shared<Texture>(N, N, std::move(px));
}

// Meshes and materials of the demo, built once and shared by every tile and car.
struct DemoAssets {
    std::shared_ptr<Mesh> road, verge, marks, trunk, crown, house, roof, window, pole, lamp, fence;
    std::shared_ptr<Mesh> car;
    std::shared_ptr<Material> asphalt, grass, paint, bark, leaves, wall, tiles, glow, metal, bulb,
        wood;
    std::array<std::shared_ptr<Material>, 6> bodies;
    std::shared_ptr<Material> glass;

    DemoAssets() {
        // The slab's top is at y = 0, the ground level that the lane marks and wheels rest on.
        // Road, verge and marks start at z = 0 and run to TILE_LENGTH, so tiles join end to end.
        std::array<Vec2, 4> slab{Vec2(-ROAD_WIDTH / 2, -0.2f), Vec2(ROAD_WIDTH / 2, -0.2f),
                                 Vec2(ROAD_WIDTH / 2, 0.0f), Vec2(-ROAD_WIDTH / 2, 0.0f)};
        road = MeshBuilder().Extrusion(slab, TILE_LENGTH).Build();
        // The verge lies 5 cm below the road surface, which keeps the two from sharing a plane. It
        // is 40 m wide, so the 20 m offset used when placing it puts its inner edge at the road's
        // edge.
        verge = MeshBuilder()
                    .Plane(40.0f, TILE_LENGTH, WHITE, Place(Vec3(0, -0.05f, TILE_LENGTH / 2)),
                           Vec2(8, 20))
                    .Build();
        MeshBuilder m;
        // Dashes are centred at z = 2, 12 .. 92 and are 3 m long, so the first covers 0.5 to 3.5.
        // The 10 m rhythm carries over to the next tile only while a tile is 100 m long.
        for (int i = 0; i < 10; ++i)  // dashed centre line
            m.Box(Vec3(0.15f, 0.02f, 3.0f), WHITE, Place(Vec3(0, 0.01f, i * 10.0f + 2.0f)));
        for (float x : {-ROAD_WIDTH / 2 + 0.2f, ROAD_WIDTH / 2 - 0.2f})  // edge lines
            m.Box(Vec3(0.15f, 0.02f, TILE_LENGTH), WHITE, Place(Vec3(x, 0.01f, TILE_LENGTH / 2)));
        marks = m.Build();
        trunk = MakeCylinder(0.2f, 3.0f, 8);
        crown = MeshBuilder().Cylinder(1.6f, 3.0f, 10, WHITE, Place(Vec3(0, 3.5f, 0))).Build();
        house = MakeBox(Vec3(8, 5, 10));
        // The gable is 9 m wide over an 8 m house and 11 m long over 10 m, which leaves half a
        // metre of eaves on each side. Its base at y = 2.5 is the top of the 5 m house box, which
        // is centred on its origin.
        std::array<Vec2, 3> gable{Vec2(-4.5f, 0), Vec2(4.5f, 0), Vec2(0, 3)};
        roof = MeshBuilder().Extrusion(gable, 11.0f, WHITE, Place(Vec3(0, 2.5f, -5.5f))).Build();
        // Windows are only on the -x wall, standing slightly proud of its face at x = -4 so that
        // they are not hidden in it. The house must therefore be turned so that -x looks at the
        // road.
        MeshBuilder w;
        for (float y : {-0.8f, 1.2f})
            for (float z : {-3.0f, 0.0f, 3.0f})
                w.Box(Vec3(0.1f, 1.0f, 1.2f), WHITE, Place(Vec3(-4.02f, y, z)));
        window = w.Build();
        pole = MeshBuilder().Cylinder(0.08f, 7.0f, 8, WHITE, Place(Vec3(0, 3.5f, 0))).Build();
        lamp =
            MeshBuilder().Box(Vec3(1.6f, 0.15f, 0.3f), WHITE, Place(Vec3(-0.8f, 7.0f, 0))).Build();
        // The rails are centred on z = 0, unlike the road meshes, so a fence has to be placed at
        // TILE_LENGTH / 2.
        fence = MeshBuilder()
                    .Box(Vec3(0.05f, 0.3f, TILE_LENGTH), WHITE, Place(Vec3(0, 0.6f, 0)))
                    .Box(Vec3(0.05f, 0.3f, TILE_LENGTH), WHITE, Place(Vec3(0, 0.2f, 0)))
                    .Build();
        // A car: body and cabin, then a second sub-mesh for glass and wheels.
        MeshBuilder c;
        c.Box(Vec3(CAR_SIZE.x, 0.7f, CAR_SIZE.z), WHITE, Place(Vec3(0, 0.55f, 0)));
        c.Box(Vec3(CAR_SIZE.x * 0.9f, 0.6f, 2.0f), WHITE, Place(Vec3(0, 1.1f, -0.3f)));
        // Sub-mesh order must match the material list given to the renderer: body paint first,
        // glass second. The wheels share the glass material.
        c.NextSubMesh();
        // The glass block is wider than the cabin by 1.8 cm a side but shorter and lower, so it
        // shows only as side windows.
        c.Box(Vec3(CAR_SIZE.x * 0.92f, 0.45f, 1.6f), WHITE, Place(Vec3(0, 1.12f, -0.3f)));
        for (float x : {-0.85f, 0.85f})
            for (float z : {-1.3f, 1.3f})
                c.Cylinder(0.32f, 0.22f, 12, WHITE, Place(Vec3(x, 0.32f, z), Vec3(0, 0, 90)));
        car = c.Build();

        asphalt = Material::Create("Diffuse", Rgb8(70, 70, 75));
        grass = Material::Create("Diffuse");
        grass->SetMainTexture(GrassTexture());
        paint = Material::Create("Diffuse", Rgb8(235, 235, 225));
        bark = Material::Create("Diffuse", Rgb8(100, 70, 45));
        leaves = Material::Create("Diffuse", Rgb8(50, 120, 45));
        wall = Material::Create("Diffuse", Rgb8(215, 200, 170));
        tiles = Material::Create("Diffuse", Rgb8(150, 60, 45));
        glow = Material::Create("Self-Illumin/Diffuse", Rgb8(255, 210, 120));
        metal = Material::Create("Diffuse", Rgb8(120, 125, 130));
        bulb = Material::Create("Self-Illumin/Diffuse", Rgb8(255, 240, 200));
        wood = Material::Create("Diffuse", Rgb8(140, 105, 70));
        const Color bodyColors[6] = {Rgb8(200, 30, 30), Rgb8(30, 80, 180),  Rgb8(230, 230, 230),
                                     Rgb8(40, 40, 40),  Rgb8(220, 180, 40), Rgb8(40, 140, 70)};
        for (int i = 0; i < 6; ++i) bodies[i] = Material::Create("Diffuse", bodyColors[i]);
        glass = Material::Create("Diffuse", Rgb8(25, 30, 40));
    }
};

// Adds a child of parent at a local position, with one material per sub-mesh in mats. The returned
// object lets the caller turn it or hang further parts on it, as houses and poles do.
GameObject& Part(Scene& scene, Transform* parent, const char* name, const Vec3& at,
                 const std::shared_ptr<Mesh>& mesh, std::vector<std::shared_ptr<Material>> mats) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(at);
    o.AddComponent<MeshRenderer>(mesh, std::move(mats));
    return o;
}

}  // namespace

RenderDemoScene BuildRenderDemo(Scene& scene, float hour, int tiles, int cars) {
    auto assets = std::make_shared<DemoAssets>();
    RenderDemoScene out;
    // Without a renderer the fog is left alone and the mirror is laid out for a 1280 x 720 screen.
    Renderer* renderer = scene.GetService<Renderer>();
    if (renderer) {
        renderer->settings.fogMode = FogMode::Linear;
        renderer->settings.fogStart = 120.0f;
        renderer->settings.fogEnd = 650.0f;
    }
    // Tiles are built from one template whose meshes are the shared assets above.
    Template tile{
        "demo-tile", [assets, &scene, &out](GameObject& root) {
            Transform* t = &root.transform();
            const DemoAssets& a = *assets;
            Part(scene, t, "road", Vec3(0.0f), a.road, {a.asphalt});
            Part(scene, t, "marks", Vec3(0.0f), a.marks, {a.paint});
            Part(scene, t, "verge-left", Vec3(-ROAD_WIDTH / 2 - 20, 0, 0), a.verge, {a.grass});
            Part(scene, t, "verge-right", Vec3(ROAD_WIDTH / 2 + 20, 0, 0), a.verge, {a.grass});
            for (float side : {-1.0f, 1.0f})
                Part(scene, t, "fence", Vec3(side * (ROAD_WIDTH / 2 + 2.5f), 0, TILE_LENGTH / 2),
                     a.fence, {a.wood});
            for (int i = 0; i < 4; ++i) {
                float side = i % 2 ? 1.0f : -1.0f;
                // Trees alternate sides with varying distance: i = 0 stands left, 6 m from the
                // road's edge at z = 10; i = 1 right, 9 m at z = 34; i = 2 left, 12 m at z = 58; i
                // = 3 right, 6 m at z = 82. The height 1.5 is half the trunk, which puts its foot
                // on the ground.
                Vec3 at(side * (ROAD_WIDTH / 2 + 6.0f + (i % 3) * 3.0f), 1.5f, 10.0f + i * 24.0f);
                Part(scene, t, "tree", at, a.trunk, {a.bark});
                // The crown mesh already carries its own height, so the trunk's 1.5 m is taken off
                // again.
                Part(scene, t, "crown", at - Vec3(0, 1.5f, 0), a.crown, {a.leaves});
            }
            for (float side : {-1.0f, 1.0f}) {
                Vec3 at(side * (ROAD_WIDTH / 2 + 16.0f), 2.5f, side > 0 ? 30.0f : 70.0f);
                GameObject& house = Part(scene, t, "house", at, a.house, {a.wall});
                // The left house is turned round to bring its window wall to the road. Roof and
                // windows are its children and turn with it.
                if (side < 0) house.transform().SetLocalEulerAngles(Vec3(0, 180, 0));
                Part(scene, &house.transform(), "roof", Vec3(0.0f), a.roof, {a.tiles});
                Part(scene, &house.transform(), "windows", Vec3(0.0f), a.window, {a.glow});
            }
            for (float z : {20.0f, 70.0f})
                for (float side : {-1.0f, 1.0f}) {
                    // Left poles stand at z = 20 and 70, right ones at 45 and 95, so a lamp comes
                    // every 25 m on alternating sides.
                    Vec3 at(side * (ROAD_WIDTH / 2 + 1.0f), 0.0f, z + (side > 0 ? 25 : 0));
                    GameObject& pole = Part(scene, t, "pole", at, a.pole, {a.metal});
                    // The lamp arm reaches towards -x, which is the road only for poles on the
                    // right; the left ones are turned, and lamp and light follow as children.
                    if (side < 0) pole.transform().SetLocalEulerAngles(Vec3(0, 180, 0));
                    GameObject& lamp =
                        Part(scene, &pole.transform(), "lamp", Vec3(0.0f), a.lamp, {a.bulb});
                    GameObject& light = scene.CreateObject("street-light", &lamp.transform());
                    light.tag = "DemoLight";
                    // The light hangs just under the lamp box. With the pole 1 m outside the road,
                    // 1.2 m along the arm puts it 0.2 m inside the road's edge.
                    light.transform().SetLocalPosition(Vec3(-1.2f, 6.6f, 0));
                    Light& l = light.AddComponent<Light>(LightType::Point);
                    l.color = Rgb8(255, 200, 130);
                    l.range = 16.0f;
                    l.intensity = 1.6f;
                    ++out.pointLights;
                }
            out.objects += 28;
        }};
    // The first tile lies behind the origin, so the mirror has road to show. Seven tiles of 100 m
    // cover z = -100 to 600.
    for (int i = 0; i < tiles; ++i)
        scene.Instantiate(tile, Vec3(0, 0, (i - 1) * TILE_LENGTH), IDENTITY_ROTATION);

    // The counter is shared through a pointer so that it advances from one car to the next,
    // whichever copy of the builder runs. Body colours repeat after six cars, and the modulo must
    // match the size of bodies.
    auto kinds = std::make_shared<int>(0);
    Template car{"demo-car", [assets, kinds, &scene, &out](GameObject& root) {
                     int& kind = *kinds;
                     const DemoAssets& a = *assets;
                     root.AddComponent<MeshRenderer>(a.car, std::vector<std::shared_ptr<Material>>{
                                                                a.bodies[kind++ % 6], a.glass});
                     for (float x : {-0.6f, 0.6f}) {
                         GameObject& l = scene.CreateObject("head-light", &root.transform());
                         l.tag = "DemoLight";
                         // The lights sit half a metre ahead of the bumper and turn with the car,
                         // so oncoming cars light the road in their own direction.
                         l.transform().SetLocalPosition(Vec3(x, 0.7f, CAR_SIZE.z / 2 + 0.5f));
                         Light& light = l.AddComponent<Light>(LightType::Point);
                         light.color = Rgb8(255, 245, 220);
                         light.range = 12.0f;
                         light.intensity = 1.2f;
                         out.pointLights++;
                     }
                 }};
    for (int i = 0; i < cars; ++i) {
        // Even cars drive away in the right lane, odd ones come towards the camera in the left.
        bool forward = i % 2 == 0;
        float x = forward ? LANE_WIDTH / 2 : -LANE_WIDTH / 2;
        // With 7 tiles and 40 cars the step is 570 / 40 = 14.25 m, from z = 12 to 567.75, and cars
        // in one lane are 28.5 m apart. All stay at least 18 m short of the road's end. The span
        // is positive only from two tiles up.
        float z = 12.0f + i * (tiles * TILE_LENGTH - 130.0f) / std::max(cars, 1);
        scene.Instantiate(car, Vec3(x, 0, z), QuatFromEuler(Vec3(0, forward ? 0 : 180, 0)));
    }

    // The driver's camera and the rear mirror on top of it (174 x 54 of 640 units, 75 below
    // the top).
    GameObject& driver = scene.CreateObject("camera-driver");
    driver.tag = MAIN_CAMERA_TAG;
    driver.transform().SetPosition(Vec3(LANE_WIDTH / 2, 1.3f, -4.0f));
    driver.transform().SetEulerAngles(Vec3(4, 0, 0));
    Camera& main = driver.AddComponent<Camera>();
    main.fieldOfView = 60.0f;
    main.farClipPlane = 700.0f;
    // As a child of the driver's camera the mirror moves with it, and the half turn makes it look
    // exactly opposite to the driver's view.
    GameObject& mirror = scene.CreateObject("camera-mirror", &driver.transform());
    mirror.transform().SetLocalEulerAngles(Vec3(0, 180, 0));
    Camera& back = mirror.AddComponent<Camera>();
    back.depth = 1.0f;
    back.farClipPlane = 300.0f;
    Size screen = renderer ? renderer->screenSize() : Size{1280, 720};
    // Mirror units scale with the screen's width, and the rectangle is measured from the bottom:
    // 129 is the 75 units above the mirror plus its height of 54. At 1280 x 720, s is 2, so the
    // bottom is (720 - 258) / 720 = 0.642 and the height 108 / 720 = 0.15.
    float s = screen.width / 640.0f;
    back.rect = Rect{(640.0f - 174.0f) / 2 / 640.0f, (screen.height - 129.0f * s) / screen.height,
                     174.0f / 640.0f, 54.0f * s / screen.height};

    // Counted once tiles and cars exist and before the sky is added. In an otherwise empty scene
    // the defaults give 7 * 28 + 40 = 236.
    out.objects = static_cast<int>(scene.FindObjectsOfType<MeshRenderer>().size());
    GameObject& skyObject = scene.CreateObject("sky");
    Sky& sky = skyObject.AddComponent<Sky>();
    sky.world = {45.0, 34.0, 3.0};
    sky.clock = {1981, 6, 13, hour};
    skyObject.AddComponent<SkyTime>().dayLengthMinutes = 0.0f;
    // Refresh follows the place and time settings and precedes the reading of the sun's elevation,
    // which depends on them.
    sky.Refresh();
    out.sky = &sky;
    SetDemoLights(scene, sky.sunElevation() < 2.0f);
    return out;
}

// Finds the lights by tag on each call, so lights without it, such as any the sky owns, keep their
// state. The search has to return disabled lights too, or they could not be switched on again.
void SetDemoLights(Scene& scene, bool on) {
    for (Light* l : scene.FindObjectsOfType<Light>())
        if (l->gameObject().CompareTag("DemoLight")) l->SetEnabled(on);
}

int RunRenderDemo(const RenderDemoOptions& options) {
    std::string error;
    auto window = Window::Create(options.window, &error);
    if (!window) return EXIT_NO_GL;
    // Declared after the window, so it is destroyed first on every return path; the renderer
    // service holds a plain pointer to that window.
    auto scene = std::make_unique<Scene>();
    Renderer& renderer = scene->AddService<Renderer>(*scene, window.get());
    if (!renderer.ok()) return EXIT_NO_GL;
    RenderDemoScene demo = BuildRenderDemo(*scene, 12.0f);
    struct Shot {
        const char* name;
        float hour;
    };
    int status = 0;
    for (Shot shot : {Shot{"noon", 12.0f}, Shot{"dusk", 20.3f}, Shot{"midnight", 0.0f}}) {
        demo.sky->clock.hour = shot.hour;
        demo.sky->Refresh();
        SetDemoLights(*scene, demo.sky->sunElevation() < 2.0f);
        // A fixed step keeps the pictures independent of the machine's speed.
        scene->Frame(0.02f);
        std::string path = options.outputDir + "/demo-" + shot.name + ".png";
        // A failed save is remembered in the exit status, but the remaining shots are still taken.
        if (!renderer.SaveScreenshot(path)) status = 1;
        std::printf("demo: %s at %.2f h, sun %.1f deg -> %s\n", shot.name, shot.hour,
                    demo.sky->sunElevation(), path.c_str());
    }
    if (options.seconds > 0.0) {
        // The live run carries on from the last shot, so it begins at midnight.
        demo.sky->gameObject().GetComponent<SkyTime>()->dayLengthMinutes = 1.0f;
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        bool quit = false;
        // The time tested is the one taken at the start of the previous pass, so at least one
        // frame is drawn for any positive duration.
        while (!quit && std::chrono::duration<double>(last - start).count() < options.seconds) {
            SDL_Event e;
            // The queue is emptied before each frame. A quit request still reaches the window and
            // lets the current frame finish.
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT ||
                    (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
                    quit = true;
                window->HandleEvent(e);
            }
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            SetDemoLights(*scene, demo.sky->sunElevation() < 2.0f);
            scene->Frame(dt);
        }
    }
    // Tears down the scene and its renderer while the window still exists. demo.sky dangles from
    // here on.
    scene.reset();
    return status;
}

}  // namespace tt
