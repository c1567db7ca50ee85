#include <gtest/gtest.h>

#include <sched.h>
#include "platform/render/Gl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "RenderFixture.h"
#include "platform/engine/ThreadPlacement.h"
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
// lights or glows shows. The light is clamped, not tone-mapped, so that a pixel is the sRGB
// encoding of its linear light exactly.
void DarkView(RenderScene& rs, const Vec3& at) {
    Camera& cam = rs.AddCamera(at);
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = BLACK;
    RenderSettings& s = rs.renderer->settings;
    s.fogMode = FogMode::Off;
    s.ambientLight = s.ambientGround = BLACK;
    s.toneMapping = false;
}

// The byte a linear channel value shows as.
int Shown(float linear) {
    return static_cast<int>(std::lround(255.0f * LinearToSrgb(std::clamp(linear, 0.0f, 1.0f))));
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
// A picture the GL cannot take (wider than any texture may be) is said once, and the frame
// still draws.
TEST(Renderer, AnUploadTheGlRefusesIsSaidOnce) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -4));
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        auto material = Material::Create("Diffuse", Color(0.8f, 0.8f, 0.8f, 1));
        const int width = largest + 1;
        material->SetMainTexture(std::make_shared<Texture>(
            width, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 4, 200)));
        AddBox(*rs.scene, Vec3(i * 0.5f, 0, 0), material);
    }
    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    rs.renderer->DrawFrame();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // (A debug build's GL watch may say the driver's own words on a line of its own too.)
    const std::size_t said = err.find("RENDER: GL error 0x");
    ASSERT_NE(said, std::string::npos) << err;
    EXPECT_NE(err.find("uploading a texture", said), std::string::npos) << err;
    EXPECT_EQ(err.find("RENDER: GL error 0x", said + 1), std::string::npos) << "once: " << err;
}

TEST(Renderer, SunLightsTheFaceTurnedToIt) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -4));
    rs.renderer->settings.ambientLight = rs.renderer->settings.ambientGround =
        Color(0.01f, 0.01f, 0.01f, 1);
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
    EXPECT_GT(Luma(lit), 600);  // 0.8 of full light, as seen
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
    rs.renderer->settings.ambientLight = rs.renderer->settings.ambientGround =
        Color(0.1f, 0.1f, 0.1f, 1);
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
        EXPECT_NEAR(rs.Pixel(rs.renderer->ReadPixels(), 160, 90)[1], Shown(0.1f + 0.8f * c.cosine),
                    3)
            << c.yaw;
    }

    // A blended plane is drawn from both sides; the side the camera and the sun see is lit,
    // whichever way its normal points.
    rs.scene->Destroy(&box);
    sunObject.transform().SetEulerAngles(Vec3(0.0f));
    GameObject& plane = rs.scene->CreateObject("plane");
    plane.AddComponent<MeshRenderer>(MakePlane(4, 4),
                                     Material::Create("Transparent/Diffuse", WHITE));
    const int lit = Shown(0.1f + 0.8f);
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
// fogged at its far end and untouched at its near end. Seen from high up through a narrow
// view, what lies beyond the fog's end spans six whole rows: from low down it would be a
// sliver under a pixel, which a rasteriser may or may not cover.
TEST(Renderer, LinearFogTintsOnlyWhatLiesBeyondItsStart) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    Camera& cam = rs.AddCamera(Vec3(0, 30, 0), Vec3(7, 0, 0));  // looking down the box
    cam.fieldOfView = 20.0f;  // rows from 97 m to the box's far end 800 m away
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
    // Its strength scales the glow in linear terms; none leaves it lit as Diffuse (a
    // dashboard around its lit dials).
    material->illumination = 0.25f;
    rs.renderer->DrawFrame();
    glow = rs.Pixel(rs.renderer->ReadPixels(), 160, 90);
    EXPECT_NEAR(glow[0], Shown(0.25f), 1);
    EXPECT_NEAR(glow[1], Shown(0.25f * SrgbToLinear(0.8f)), 1);
    material->illumination = 0.0f;
    rs.renderer->DrawFrame();
    EXPECT_EQ(Luma(rs.Pixel(rs.renderer->ReadPixels(), 160, 90)), 0);
}

// Light adds up in linear terms and shows through the sRGB curve: a texel, a vertex colour
// and a material colour are each decoded before they are lit.
TEST(Renderer, SurfaceColoursAreLitInLinearTerms) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -4));
    const float grey = 128.0f / 255.0f;
    auto tex = Texture::Solid(Color(grey, grey, grey, 1), 2, 2);
    struct Case {
        const char* name;
        Color material, vertex;
        bool textured;
        float ambient, expected;  // linear light, linear result
    };
    const float g = SrgbToLinear(grey);
    for (const Case& c : {Case{"material", Color(grey, grey, grey, 1), WHITE, false, 1.0f, g},
                          Case{"vertex", WHITE, Color(grey, grey, grey, 1), false, 1.0f, g},
                          Case{"texture", WHITE, WHITE, true, 1.0f, g},
                          Case{"half light", WHITE, WHITE, true, 0.5f, 0.5f * g},
                          Case{"all three", Color(grey, grey, grey, 1), Color(grey, grey, grey, 1),
                               true, 1.0f, g * g * g}}) {
        GameObject& o = rs.scene->CreateObject("box");
        auto m = Material::Create("Diffuse", c.material);
        if (c.textured) m->SetMainTexture(tex);
        o.AddComponent<MeshRenderer>(MeshBuilder().Box(Vec3(1.0f), c.vertex).Build(), m);
        rs.renderer->settings.ambientLight = rs.renderer->settings.ambientGround =
            Color(c.ambient, c.ambient, c.ambient, 1);
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        EXPECT_NEAR(rs.Pixel(rs.renderer->ReadPixels(), 160, 90)[1], Shown(c.expected), 1)
            << c.name;
        rs.scene->Destroy(&o);
        rs.scene->Frame(0.02f);
    }
}

// Occlusion baked into the vertex colours scales the light in linear terms, and only on the
// vertices from the one named on.
TEST(Renderer, BakedOcclusionScalesTheLight) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -6));
    rs.renderer->settings.ambientLight = rs.renderer->settings.ambientGround = WHITE;
    MeshBuilder b;
    b.Box(Vec3(1.0f), WHITE, Place(Vec3(-1.5f, 0, 0)));
    const std::size_t second = b.vertexCount();
    b.Box(Vec3(1.0f), WHITE, Place(Vec3(1.5f, 0, 0)));
    b.Occlusion(second, [](const Vec3&, const Vec3&) { return 0.5f; });
    GameObject& o = rs.scene->CreateObject("boxes");
    o.AddComponent<MeshRenderer>(b.Build(), Material::Create("Diffuse", WHITE));
    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    auto px = rs.renderer->ReadPixels();
    EXPECT_EQ(rs.Pixel(px, 160 - 36, 90)[1], 255);
    EXPECT_NEAR(rs.Pixel(px, 160 + 36, 90)[1], Shown(0.5f), 2);
}

// Ambient light comes from the sky above and the ground below: a face takes the blend its
// normal's height gives.
TEST(Renderer, AmbientBlendsSkyAndGroundByTheNormal) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -4));
    rs.renderer->settings.ambientLight = Color(0.8f, 0.8f, 0.8f, 1);
    rs.renderer->settings.ambientGround = Color(0.2f, 0.2f, 0.2f, 1);
    GameObject& box = AddBox(*rs.scene, Vec3(0.0f), Material::Create("Diffuse", WHITE));
    struct Case {
        float pitch;  // of the box: turns its front face up or down
        float light;
    };
    // Pitch 30 tips the top forward: the front face's normal rises to a height of sin 30.
    for (const Case& c :
         {Case{0, 0.5f}, Case{30, 0.5f + 0.3f * 0.5f}, Case{-30, 0.5f - 0.3f * 0.5f}}) {
        box.transform().SetEulerAngles(Vec3(c.pitch, 0, 0));
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        EXPECT_NEAR(rs.Pixel(rs.renderer->ReadPixels(), 160, 90)[1], Shown(c.light), 2) << c.pitch;
    }
}

// The filmic curve shapes bright light below white instead of clipping it, keeps the order
// of brightness, and the exposure scales the light before it.
TEST(Renderer, ToneCurveKeepsBrightLightBelowWhite) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -4));
    RenderSettings& s = rs.renderer->settings;
    AddBox(*rs.scene, Vec3(0.0f), Material::Create("Diffuse", WHITE));
    auto shown = [&](float light, float exposure, bool filmic) {
        s.ambientLight = s.ambientGround = Color(light, light, light, 1);
        s.exposure = exposure;
        s.toneMapping = filmic;
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        return rs.Pixel(rs.renderer->ReadPixels(), 160, 90)[1];
    };
    EXPECT_EQ(shown(2.0f, 1.0f, false), 255);  // clamped
    const int two = shown(2.0f, 1.0f, true), four = shown(4.0f, 1.0f, true);
    EXPECT_LT(two, four);
    EXPECT_LT(four, 255);
    EXPECT_EQ(shown(1.0f, 4.0f, true), four);
    EXPECT_LT(shown(0.02f, 1.0f, true), shown(0.02f, 3.0f, true));
}

// A spot light lights what lies inside its cone, fades across its soft edge and leaves
// what lies outside unlit, however near.
TEST(Renderer, SpotLightLightsOnlyItsCone) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -6));
    GameObject& wall =
        AddBox(*rs.scene, Vec3(0, 0, 1), Material::Create("Diffuse", WHITE), Vec3(8, 4, 0.2f));
    (void)wall;
    GameObject& lamp = rs.scene->CreateObject("lamp");
    lamp.transform().SetPosition(Vec3(0, 0, -2));  // 2.9 m before the wall's face
    Light& light = lamp.AddComponent<Light>(LightType::Spot);
    light.range = 20.0f;
    light.intensity = 1.0f;
    light.spotAngle = 40.0f;
    light.innerSpotAngle = 20.0f;
    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    auto px = rs.renderer->ReadPixels();
    // On the wall 6.9 m from the eye, x metres aside show about 160 + x * 20 pixels across.
    auto at = [&](float x) { return rs.Pixel(px, 160 + static_cast<int>(x * 20.0f), 90)[1]; };
    const float face = 2.9f;
    const int centre = at(0.0f);
    const int inner = at(face * std::tan(glm::radians(8.0f)));     // within the inner cone
    const int soft = at(face * std::tan(glm::radians(15.0f)));     // across the soft band
    const int outside = at(face * std::tan(glm::radians(26.0f)));  // beyond the cone
    EXPECT_GT(centre, 150);
    EXPECT_GT(inner, centre - 30);
    EXPECT_LT(soft, inner);
    EXPECT_GT(soft, 0);
    EXPECT_EQ(outside, 0);
}

// Two spots from one place (a car's dipped and full beams) share a light slot and light as the
// two do apart: the same pair set a few millimetres apart, each in its own slot, draws the same
// picture to within a step, with a lamp in the next slot as well.
TEST(Renderer, TwoSpotsFromOnePlaceLightAsBoth) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -6));
    AddBox(*rs.scene, Vec3(0, 0, 1), Material::Create("Diffuse", WHITE), Vec3(8, 4, 0.2f));
    auto light = [&](LightType type, Vec3 at, Vec3 euler, float angle, float range, float power) {
        GameObject& go = rs.scene->CreateObject("light");
        go.transform().SetPosition(at);
        go.transform().SetEulerAngles(euler);
        Light& l = go.AddComponent<Light>(type);
        l.spotAngle = angle;
        l.innerSpotAngle = angle * 0.5f;
        l.range = range;
        l.intensity = power;
        return &go;
    };
    light(LightType::Point, Vec3(2.5f, 1, 0), Vec3(0.0f), 0, 3.0f, 1.0f);
    auto picture = [&](float apart) {
        GameObject* dipped = light(LightType::Spot, Vec3(0, 0, -2), Vec3(8, 0, 0), 60, 12, 0.8f);
        GameObject* full =
            light(LightType::Spot, Vec3(apart, 0, -2), Vec3(-3, 10, 0), 24, 30, 1.5f);
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame();
        auto px = rs.renderer->ReadPixels();
        rs.scene->Destroy(dipped);
        rs.scene->Destroy(full);
        rs.scene->Frame(0.02f);
        return px;
    };
    const auto shared = picture(0.0f), apart = picture(0.0015f);
    ASSERT_EQ(shared.size(), apart.size());
    int lit = 0, most = 0;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        lit += shared[i] > 40 ? 1 : 0;
        most = std::max(most, std::abs(int(shared[i]) - int(apart[i])));
    }
    EXPECT_GT(lit, 1000);  // both cones and the lamp show
    EXPECT_LE(most, 2);
}

// Every lamp in range lights a long object, more than four too: none stops at a hard edge.
TEST(Renderer, ALongObjectTakesEveryLampInRange) {
    RenderScene rs(false, 640, 180);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -14));
    GameObject& strip =
        AddBox(*rs.scene, Vec3(0.0f), Material::Create("Diffuse", WHITE), Vec3(28, 2, 0.2f));
    (void)strip;
    constexpr int LAMPS = Light::MAX_POINT_LIGHTS;
    for (int i = 0; i < LAMPS; ++i) {
        GameObject& lamp = rs.scene->CreateObject("lamp");
        lamp.transform().SetPosition(Vec3(-12.25f + 3.5f * i, 0, -0.5f));
        Light& l = lamp.AddComponent<Light>(LightType::Point);
        l.range = 1.5f;
        l.intensity = 1.0f;
    }
    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    auto px = rs.renderer->ReadPixels();
    // 14 m away with 60 degrees of view over 180 rows: about 11.1 pixels a metre.
    const float perMetre = 90.0f / (14.0f * std::tan(glm::radians(30.0f)));
    for (int i = 0; i < LAMPS; ++i) {
        const int x = 320 + static_cast<int>((-12.25f + 3.5f * i) * perMetre);
        EXPECT_GT(rs.Pixel(px, x, 90)[1], 100) << "lamp " << i;
    }
}

// Paint 6 mm above a road stays on top of it far down the road, with the driver's near
// plane of 5 cm.
TEST(Renderer, DecalStaysOnTheSurfaceFarAway) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    Camera& cam = rs.AddCamera(Vec3(0, 1.2f, 0));
    cam.clearFlags = ClearFlags::SolidColor;
    cam.backgroundColor = BLACK;
    cam.nearClipPlane = 0.05f;
    cam.farClipPlane = 1200.0f;
    cam.fieldOfView = 10.0f;  // rows from 14 m to the road's far end 800 m away
    RenderSettings& s = rs.renderer->settings;
    s.fogMode = FogMode::Off;
    s.ambientLight = s.ambientGround = WHITE;
    GameObject& road = rs.scene->CreateObject("road");
    road.AddComponent<MeshRenderer>(MakePlane(20, 800), Material::Create("Diffuse", BLACK));
    road.transform().SetPosition(Vec3(0, 0, 400));
    auto paint = Material::Create("Diffuse", Color(0, 1, 0, 1));
    paint->decal = true;
    GameObject& line = rs.scene->CreateObject("line");
    line.AddComponent<MeshRenderer>(MakePlane(20, 800), paint);
    line.transform().SetPosition(Vec3(0, 0.006f, 400));
    rs.scene->Frame(0.02f);
    rs.renderer->DrawFrame();
    auto px = rs.renderer->ReadPixels();
    int road_pixels = 0, paint_pixels = 0;
    for (int y = 91; y < 180; ++y)
        for (int x = 0; x < 320; x += 4) {
            auto p = rs.Pixel(px, x, y);
            road_pixels += p[0] + p[1] + p[2] == 0 ? 0 : 1;
            paint_pixels += p[1] > 200 ? 1 : 0;
        }
    EXPECT_GT(road_pixels, 1000);
    EXPECT_EQ(paint_pixels, road_pixels);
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

// The anti-aliasing pass blends the stair-steps of a slanted edge and leaves flat areas as
// they were. A software rasteriser smooths stills only.
TEST(Renderer, AntialiasingSoftensEdgesOnly) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    DarkView(rs, Vec3(0, 0, -4));
    rs.renderer->settings.ambientLight = rs.renderer->settings.ambientGround = WHITE;
    GameObject& box = AddBox(*rs.scene, Vec3(0.0f), Material::Create("Diffuse", WHITE));
    box.transform().SetEulerAngles(Vec3(0, 0, 20));  // its edges slant across the rows
    auto draw = [&](bool on, bool still = true) {
        rs.renderer->settings.antialiasing = on;
        rs.scene->Frame(0.02f);
        rs.renderer->DrawFrame(still);
        return rs.renderer->ReadPixels();
    };
    auto between = [&](const std::vector<std::uint8_t>& px) {
        int n = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                const int g = rs.Pixel(px, x, y)[1];
                n += g > 20 && g < 235 ? 1 : 0;
            }
        return n;
    };
    const auto sharp = draw(false), smooth = draw(true);
    EXPECT_EQ(between(sharp), 0);
    EXPECT_GT(between(smooth), 100);
    EXPECT_EQ(rs.Pixel(smooth, 160, 90), rs.Pixel(sharp, 160, 90));
    EXPECT_EQ(rs.Pixel(smooth, 2, 2), rs.Pixel(sharp, 2, 2));
    const auto live = draw(true, false);
    if (rs.renderer->softwareRasterizer())
        EXPECT_EQ(live, sharp);
    else
        EXPECT_EQ(live, smooth);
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

// A frame the gate holds back leaves the screen as it was; a screenshot asked for is drawn.
TEST(Renderer, AFrameTheGateHoldsBackIsNotDrawnUnlessAScreenshotIsAsked) {
    RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    rs.AddCamera(Vec3(0.0f));
    int asked = 0;
    rs.renderer->drawGate = [&] {
        ++asked;
        return false;
    };
    rs.scene->Frame(0.02f);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(rs.renderer->presented());
    const std::string path = ::testing::TempDir() + "render_gated.png";
    std::remove(path.c_str());
    rs.renderer->RequestScreenshot(path);
    rs.scene->Frame(0.02f);
    EXPECT_TRUE(rs.renderer->presented());
    EXPECT_TRUE(std::filesystem::exists(path));
    rs.renderer->drawGate = nullptr;
    rs.scene->Frame(0.02f);
    EXPECT_TRUE(rs.renderer->presented());
    EXPECT_EQ(asked, 1);
}

#ifdef __linux__
// Mesa's software rasteriser waits for the last of its threads each frame: each has a core.
// Its threads name themselves once they run: the check waits until every thread made with
// the window has its name, so that none escapes it unnamed.
TEST(Window, SoftwareRasteriserThreadsHaveACoreEach) {
    const NewThreadsWatch watch;
    test::RenderScene rs(false);
    ASSERT_TRUE(rs.ready());
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name || std::strncmp(name, "llvmpipe", 8) != 0) GTEST_SKIP() << "not llvmpipe";
    ASSERT_TRUE(watch.WaitUntilSettled(std::chrono::seconds(30)));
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
