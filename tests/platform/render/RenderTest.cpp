#include <gtest/gtest.h>

#include <sched.h>
#include "platform/render/Gl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "RenderFixture.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace tt {
namespace {

using test::RenderScene;

// Brightness of the pixel: sum of r, g and b.
int Luma(const std::array<int, 4>& p) {
    return p[0] + p[1] + p[2];
}

GameObject& AddBox(Scene& scene, const Vec3& at, const std::shared_ptr<Material>& material,
                   const Vec3& size = Vec3(1.0f)) {
    GameObject& o = scene.CreateObject("box");
    o.transform().SetPosition(at);
    o.AddComponent<MeshRenderer>(MakeBox(size), material);
    return o;
}

// A camera at `at` looking along +z over black, with no fog and no ambient light: only what
// lights or glows shows.
void DarkView(RenderScene& rs, const Vec3& at) {
    Camera& cam = rs.AddCamera(at);
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = BLACK;
    rs.renderer->settings.fogMode = FogMode::Off;
    rs.renderer->settings.ambientLight = BLACK;
}

TEST(Shader, FindsEveryBuiltInNameAndNothingElse) {
    for (const char* name : {"Diffuse", "Self-Illumin/Diffuse", "Transparent/Diffuse",
                             "Unlit/Texture", "Unlit/Color", "Unlit/Transparent"}) {
        const Shader* s = Shader::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->name(), name);
    }
    EXPECT_EQ(Shader::Find("Bumped/Specular"), nullptr);
    EXPECT_TRUE(Shader::Find("Transparent/Diffuse")->transparent());
    EXPECT_FALSE(Shader::Find("Diffuse")->transparent());
    EXPECT_TRUE(Shader::Find("Self-Illumin/Diffuse")->selfIllumin());
}

TEST(Material, MainTextureIsThePropertyMainTex) {
    Material m;
    auto tex = Texture::Solid(Color(1, 0, 0, 1), 2, 2);
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.mainTextureRaw(), tex.get());
    m.SetTexture("_MainTex", nullptr);
    EXPECT_EQ(m.mainTexture(), nullptr);
    EXPECT_EQ(m.mainTextureRaw(), nullptr);
    m.SetShader(nullptr);  // an unknown name's lookup keeps the shader
    EXPECT_EQ(m.shader(), Shader::Find("Diffuse"));
}

// A lit box against a black background: the sun brightens its front face.
TEST(Renderer, SunLightsTheFaceTurnedToIt) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    Camera& cam = rs.AddCamera(Vec3(0, 0, -4));
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = BLACK;
    rs.renderer->settings.fogMode = FogMode::Off;
    rs.renderer->settings.ambientLight = Color(0.1f, 0.1f, 0.1f, 1);
    AddBox(*rs.scene, Vec3(0, 0, 0), Material::Create("Diffuse", Color(0.8f, 0.8f, 0.8f, 1)));
    GameObject& sunObject = rs.scene->CreateObject("sun");
    sunObject.transform().SetEulerAngles(Vec3(0, 0, 0));  // shines along +z onto the -z face
    Light& sun = sunObject.AddComponent<Light>(LightType::Directional);

    auto centre = [&] {
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        return rs.Pixel(rs.renderer->ReadPixels(), 160, 90);
    };
    sun.intensity = 1.0f;
    auto lit = centre();
    sun.intensity = 0.0f;
    auto dark = centre();
    EXPECT_GT(Luma(lit), 500);  // about 0.9 x 0.8 per channel
    EXPECT_LT(Luma(dark), 80);  // ambient only
    EXPECT_GT(Luma(dark), 20);  // the box is drawn (front faces survive culling)
    auto corner = rs.Pixel(rs.renderer->ReadPixels(), 2, 2);
    EXPECT_EQ(Luma(corner), 0);  // background outside the box
}

// The sun lights a face by the cosine of its angle to the face, also on a scaled body and on
// the face of a two-sided surface turned away from the camera.
TEST(Renderer, SunLightsAFaceByItsAngle) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -4));
    rs.renderer->settings.ambientLight = Color(0.1f, 0.1f, 0.1f, 1);
    GameObject& box = AddBox(*rs.scene, Vec3(0, 0, 0), Material::Create("Diffuse", WHITE));
    box.transform().SetLocalScale(Vec3(3.0f));
    GameObject& sunObject = rs.scene->CreateObject("sun");
    sunObject.AddComponent<Light>(LightType::Directional).intensity = 0.8f;
    struct Case {
        float yaw;  // of the sun, from shining straight onto the face
        float cosine;
    };
    for (const Case& c : {Case{0, 1}, Case{60, 0.5f}, Case{-75.5f, 0.25f}, Case{120, 0}}) {
        sunObject.transform().SetEulerAngles(Vec3(0, c.yaw, 0));
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        const int expected = static_cast<int>(255 * (0.1f + 0.8f * c.cosine) + 0.5f);
        EXPECT_NEAR(rs.Pixel(rs.renderer->ReadPixels(), 160, 90)[1], expected, 4) << c.yaw;
    }

    // A blended plane is drawn from both sides; the side the camera and the sun see is lit,
    // whichever way its normal points.
    rs.scene->Destroy(&box);
    sunObject.transform().SetEulerAngles(Vec3(0.0f));
    GameObject& plane = rs.scene->CreateObject("plane");
    plane.AddComponent<MeshRenderer>(MakePlane(4, 4),
                                     Material::Create("Transparent/Diffuse", WHITE));
    const int lit = static_cast<int>(255 * (0.1f + 0.8f) + 0.5f);
    for (float pitch : {90.0f, -90.0f}) {
        plane.transform().SetEulerAngles(Vec3(pitch, 0, 0));
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        EXPECT_NEAR(rs.Pixel(rs.renderer->ReadPixels(), 160, 90)[1], lit, 4) << pitch;
    }
}

// What no camera paints is black, also after a camera that painted the whole screen shrinks.
TEST(Renderer, ScreenLeftByEveryCameraIsBlack) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    Camera& cam = rs.AddCamera(Vec3(0.0f));
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = Color(1, 0, 0, 1);
    auto pixelAt = [&](int x) {
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        return rs.Pixel(rs.renderer->ReadPixels(), x, 90);
    };
    EXPECT_EQ(pixelAt(300), (std::array{255, 0, 0, 255}));
    cam.rect = Rect{0.0f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(pixelAt(300), (std::array{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(20), (std::array{255, 0, 0, 255}));
}

// Two cameras: the second one's viewport lands on the pixels its rectangle names, measured
// from the bottom-left. The rectangle is the rear mirror's on a 1280 x 720 screen: 348 x 108
// pixels, centred, its top edge 150 pixels below the top of the screen.
TEST(Renderer, SecondCameraViewportLandsOnItsPixels) {
    RenderScene rs(false, 1280, 720);
    ASSERT_TRUE(rs.ready());
    ASSERT_EQ(rs.renderer->screenSize(), (Size{1280, 720}));
    Camera& main = rs.AddCamera(Vec3(0.0f));
    main.clearFlags = ClearFlags::SolidColor;
    main.backgroundColor = Color(1, 0, 0, 1);
    Camera& mirror = rs.AddCamera(Vec3(0.0f), Vec3(0, 180, 0));
    mirror.gameObject().tag = "Untagged";
    mirror.depth = 1.0f;
    mirror.clearFlags = ClearFlags::SolidColor;
    mirror.backgroundColor = Color(0, 1, 0, 1);
    const float s = 1280.0f / 640.0f;
    mirror.rect = Rect{0.3640625f, (720.0f - 129.0f * s) / 720.0f, 0.271875f, 54.0f * s / 720.0f};

    Rect px = mirror.pixelRect();
    EXPECT_NEAR(px.width, 348.0f, 1e-3f);
    EXPECT_NEAR(px.height, 108.0f, 1e-3f);
    EXPECT_NEAR(px.x, 466.0f, 1e-3f);
    EXPECT_NEAR(720.0f - (px.y + px.height), 150.0f, 1e-3f);

    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    auto pixels = rs.renderer->ReadPixels();
    auto isGreen = [&](int x, int y) {
        return rs.Pixel(pixels, x, y) == std::array{0, 255, 0, 255};
    };
    auto isRed = [&](int x, int y) { return rs.Pixel(pixels, x, y) == std::array{255, 0, 0, 255}; };
    // Corners inside (x 466..813, rows from the top 150..257) and just outside.
    EXPECT_TRUE(isGreen(466, 150));
    EXPECT_TRUE(isGreen(813, 257));
    EXPECT_TRUE(isRed(465, 150));
    EXPECT_TRUE(isRed(814, 257));
    EXPECT_TRUE(isRed(640, 149));
    EXPECT_TRUE(isRed(640, 258));
    EXPECT_TRUE(isRed(10, 710));
    EXPECT_EQ(Camera::main(*rs.scene), &main);
}

// A transparent material fades by its colour's alpha; at or below 0 it draws nothing.
TEST(Renderer, TransparentAlphaAtOrBelowZeroLeavesTheBackground) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    Camera& cam = rs.AddCamera(Vec3(0, 0, -4));
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = Color(0.2f, 0.4f, 0.6f, 1);
    rs.renderer->settings.fogMode = FogMode::Off;
    auto material = Material::Create("Transparent/Diffuse", Color(1, 1, 0, 0));
    rs.renderer->settings.ambientLight = WHITE;
    AddBox(*rs.scene, Vec3(0.0f), material, Vec3(2.0f));
    rs.scene->Frame(0.02f);

    auto centreAt = [&](float alpha) {
        material->color.a = alpha;
        rs.renderer->DrawFrame();
        return rs.Pixel(rs.renderer->ReadPixels(), 160, 90);
    };
    const std::array<int, 4> background{51, 102, 153, 255};
    EXPECT_EQ(centreAt(0.0f), background);
    EXPECT_EQ(centreAt(-0.4f), background);
    EXPECT_EQ(material->color.a, -0.4f);  // kept as set, not clamped
    auto half = centreAt(0.5f);
    EXPECT_NE(half, background);
    EXPECT_GT(half[0], background[0]);  // yellow shows through
}

// A point light brightens what lies within its range and nothing beyond it.
TEST(Renderer, PointLightReachesOnlyItsRange) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -6));
    auto grey = Material::Create("Diffuse", Color(0.8f, 0.8f, 0.8f, 1));
    AddBox(*rs.scene, Vec3(-1.5f, 0, 0), grey);
    AddBox(*rs.scene, Vec3(1.5f, 0, 0), grey);
    GameObject& lamp = rs.scene->CreateObject("lamp");
    lamp.transform().SetPosition(Vec3(-1.5f, 0, -1.5f));
    Light& light = lamp.AddComponent<Light>(LightType::Point);
    light.range = 2.0f;
    light.intensity = 2.0f;
    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    auto px = rs.renderer->ReadPixels();
    // With 60 degrees of view at 6 m, 1.5 m sideways is about 0.22 of the half width.
    int leftX = 160 - 36, rightX = 160 + 36;
    EXPECT_GT(Luma(rs.Pixel(px, leftX, 90)), 150);
    EXPECT_EQ(Luma(rs.Pixel(px, rightX, 90)), 0);
}

// A lamp leaves what it is mounted on unlit, with everything under it, and lights the rest in
// range; a mount that is not an ancestor of the lamp changes nothing.
TEST(Renderer, MountedLampLeavesItsOwnBodyUnlit) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -6));
    auto grey = Material::Create("Diffuse", Color(0.8f, 0.8f, 0.8f, 1));
    GameObject& car = rs.scene->CreateObject("car");
    GameObject& body = AddBox(*rs.scene, Vec3(-1.5f, 0, 0), grey);
    body.transform().SetParent(&car.transform());
    GameObject& other = AddBox(*rs.scene, Vec3(1.5f, 0, 0), grey);
    GameObject& lamp = rs.scene->CreateObject("lamp", &car.transform());
    lamp.transform().SetPosition(Vec3(0, 0, -1.5f));
    Light& light = lamp.AddComponent<Light>(LightType::Point);
    light.range = 3.0f;
    light.intensity = 2.0f;
    const int bodyX = 160 - 36, otherX = 160 + 36;  // 1.5 m either side at 6 m

    struct Case {
        const char* name;
        const Transform* mount;
        bool bodyLit;
    };
    for (const Case& c : {Case{"no mount", nullptr, true}, Case{"the car", &car.transform(), false},
                          Case{"not an ancestor", &other.transform(), true}}) {
        light.mount = c.mount;
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        auto px = rs.renderer->ReadPixels();
        EXPECT_EQ(Luma(rs.Pixel(px, bodyX, 90)) > 100, c.bodyLit) << c.name;
        EXPECT_GT(Luma(rs.Pixel(px, otherX, 90)), 100) << c.name;
    }
}

// Linear fog: a long box that reaches from inside the fog's start to beyond its end is
// fogged at its far end and untouched at its near end.
TEST(Renderer, LinearFogTintsOnlyWhatLiesBeyondItsStart) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    Camera& cam = rs.AddCamera(Vec3(0, 6, 0), Vec3(20, 0, 0));  // looking down the box
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = BLACK;
    cam.farClipPlane = 2000.0f;
    RenderSettings& s = rs.renderer->settings;
    s.fogMode = FogMode::Linear;
    s.fogStart = 150.0f;
    s.fogEnd = 600.0f;
    s.fogColor = Color(0, 0, 1, 1);
    s.ambientLight = WHITE;
    auto red = Material::Create("Diffuse", Color(1, 0, 0, 1));
    AddBox(*rs.scene, Vec3(0, 0, 400), red, Vec3(40, 1, 800));
    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    auto px = rs.renderer->ReadPixels();
    int nearRow = -1, farRow = -1;  // the lowest and highest rows the long box covers
    for (int y = 0; y < 180; ++y)
        if (rs.Pixel(px, 160, y) != std::array{0, 0, 0, 255}) {
            if (farRow < 0) farRow = y;
            nearRow = y;
        }
    ASSERT_GT(nearRow, farRow + 10);
    auto nearPixel = rs.Pixel(px, 160, nearRow);
    auto farPixel = rs.Pixel(px, 160, farRow);
    EXPECT_GT(nearPixel[0], 200);
    EXPECT_EQ(nearPixel[2], 0);
    EXPECT_GT(farPixel[2], 100) << "the far end is fogged";
    EXPECT_LT(farPixel[0], 150);
}

TEST(Renderer, SelfIlluminGlowsWithoutLight) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -4));
    auto material = Material::Create("Diffuse", Color(1.0f, 0.8f, 0.3f, 1));
    AddBox(*rs.scene, Vec3(0.0f), material);
    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    EXPECT_EQ(Luma(rs.Pixel(rs.renderer->ReadPixels(), 160, 90)), 0);
    material->SetShader(Shader::Find("Self-Illumin/Diffuse"));
    rs.renderer->DrawFrame();
    auto glow = rs.Pixel(rs.renderer->ReadPixels(), 160, 90);  // its own colour, full strength
    EXPECT_EQ(glow[0], 255);
    EXPECT_NEAR(glow[1], 204, 1);
    EXPECT_NEAR(glow[2], 77, 1);
}

TEST(Renderer, TextureColoursTheSurface) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    Camera& cam = rs.AddCamera(Vec3(0, 0, -4));
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = BLACK;
    rs.renderer->settings.fogMode = FogMode::Off;
    // Top half red, bottom half blue: the picture's first rows are its top.
    std::vector<std::uint8_t> px(2 * 2 * 4, 255);
    for (int i : {0, 1}) px[i * 4 + 1] = px[i * 4 + 2] = 0;
    for (int i : {2, 3}) px[i * 4 + 0] = px[i * 4 + 1] = 0;
    auto tex = std::make_shared<Texture>(2, 2, px);
    tex->filterMode = FilterMode::Point;
    auto material = Material::Create("Unlit/Texture");
    material->SetMainTexture(tex);
    AddBox(*rs.scene, Vec3(0.0f), material, Vec3(2.0f));
    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    auto shot = rs.renderer->ReadPixels();
    EXPECT_EQ(rs.Pixel(shot, 160, 70), (std::array{255, 0, 0, 255}));
    EXPECT_EQ(rs.Pixel(shot, 160, 110), (std::array{0, 0, 255, 255}));
}

// Counts its wakes.
struct WakeProbe : Component {
    int* wakes = nullptr;
    void Awake() override { ++*wakes; }
};

// A template readied for drawing wakes nothing and leaves nothing behind; the draws that
// build the driver's code for its materials, one per program and texture, leave the picture
// as it was.
TEST(Renderer, PreparedTemplateWakesNothingAndLeavesThePicture) {
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        RenderScene rs(headless);
        ASSERT_TRUE(rs.ready());
        DarkView(rs, Vec3(0, 0, -4));
        rs.renderer->settings.ambientLight = WHITE;
        AddBox(*rs.scene, Vec3(0.0f), Material::Create("Diffuse", Color(0.8f, 0.3f, 0.1f, 1)));
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        const std::vector<std::uint8_t> before = rs.renderer->ReadPixels();
        const std::size_t objects = rs.scene->objects().size();

        int wakes = 0;
        auto glow = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 128});
        Template lamp{"lamp", [&](GameObject& root) {
                          root.AddComponent<WakeProbe>().wakes = &wakes;
                          root.AddComponent<MeshRenderer>(MakeBox(Vec3(2.0f)),
                                                          Material::Create("Diffuse", WHITE));
                          GameObject& halo = root.scene().CreateObject("halo", &root.transform());
                          auto lit = Material::Create("Unlit/Transparent");
                          lit->SetMainTexture(glow);
                          halo.AddComponent<MeshRenderer>(MakeBox(Vec3(3.0f)), lit);
                      }};
        rs.renderer->Prepare(lamp);
        rs.renderer->Prepare(lamp);  // the same programs and textures: nothing more to build
        rs.renderer->DrawFrame();
        EXPECT_EQ(wakes, 0);
        EXPECT_EQ(rs.renderer->stats().warmUps, headless ? 0 : 2);
        EXPECT_EQ(rs.renderer->ReadPixels(), before);
        rs.scene->Frame(0.02f);
        EXPECT_EQ(rs.scene->objects().size(), objects);
        EXPECT_EQ(rs.renderer->stats().visibleRenderers, 1);
        EXPECT_EQ(rs.renderer->stats().warmUps, 0);
    }
}

TEST(Renderer, ScreenshotWritesAPng) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    rs.AddCamera(Vec3(0.0f));
    rs.scene->Frame(0.02f);
    std::string path = ::testing::TempDir() + "render_shot.png";
    std::remove(path.c_str());
    ASSERT_TRUE(rs.renderer->SaveScreenshot(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    EXPECT_FALSE(rs.renderer->SaveScreenshot("/nonexistent-dir/x.png"));
}

#ifdef __linux__
// Mesa's software rasteriser waits for the last of its threads each frame: each has a core.
TEST(Window, SoftwareRasteriserThreadsHaveACoreEach) {
    test::RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name || std::strncmp(name, "llvmpipe", 8) != 0) GTEST_SKIP() << "not llvmpipe";
    std::set<int> cores;
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string thread;
        if (!std::getline(comm, thread) || !thread.starts_with("llvmpipe-")) continue;
        ++threads;
        cpu_set_t set;
        ASSERT_EQ(sched_getaffinity(std::stoi(task.path().filename()), sizeof set, &set), 0);
        ASSERT_EQ(CPU_COUNT(&set), 1) << thread;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set)) cores.insert(c);
    }
    cpu_set_t ours;
    ASSERT_EQ(sched_getaffinity(0, sizeof ours, &ours), 0);
    ASSERT_GT(threads, 0);
    EXPECT_EQ(int(cores.size()), std::min(threads, CPU_COUNT(&ours)));
}
#endif

TEST(Window, UnknownVideoDriverFailsWithAReason) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    auto w = Window::Create(WindowOptions{}, &error);
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(w, nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tt
