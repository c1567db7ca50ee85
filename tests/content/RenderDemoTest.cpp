#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstdlib>
#include <string>

#include "content/demo/RenderDemo.h"
#include "platform/engine/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/sky/Sky.h"

namespace tt {
namespace {

struct Picture {
    int width = 0, height = 0;
    double meanLuma = 0.0;  // 0..765 over the whole picture
};

Picture Load(const std::string& path) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 4);
    if (!data) return p;
    double sum = 0.0;
    for (int i = 0; i < p.width * p.height; ++i)
        sum += data[i * 4] + data[i * 4 + 1] + data[i * 4 + 2];
    p.meanLuma = sum / (p.width * p.height);
    stbi_image_free(data);
    return p;
}

// The demo writes noon, dusk and midnight; the day is brightest and the night darkest.
// RENDER_DEMO_DIR keeps the pictures somewhere to look at.
TEST(RenderDemo, WritesNoonDuskAndMidnight) {
    const char* keep = std::getenv("RENDER_DEMO_DIR");
    RenderDemoOptions options;
    options.outputDir = keep ? keep : ::testing::TempDir();
    ASSERT_EQ(RunRenderDemo(options), 0);
    Picture noon = Load(options.outputDir + "/demo-noon.png");
    Picture dusk = Load(options.outputDir + "/demo-dusk.png");
    Picture night = Load(options.outputDir + "/demo-midnight.png");
    EXPECT_EQ(noon.width, 1280);
    EXPECT_EQ(noon.height, 720);
    EXPECT_GT(noon.meanLuma, dusk.meanLuma);
    EXPECT_GT(dusk.meanLuma, night.meanLuma);
    EXPECT_GT(night.meanLuma, 0.0);
}

// About two hundred objects of scenery and forty cars, the shape the benchmark measures.
TEST(RenderDemo, SceneHasTheBenchmarkShapeHeadless) {
    Scene scene;
    Renderer& r = scene.AddService<Renderer>(scene, nullptr);
    RenderDemoScene demo = BuildRenderDemo(scene, 12.0f);
    EXPECT_EQ(demo.objects, 7 * 28 + 40);
    scene.Frame(0.02f);
    for (auto* m : scene.FindObjectsOfType<MeshRenderer>())
        if (m->isVisible() && m->worldBounds().max.z < -5.0f)
            ADD_FAILURE() << m->gameObject().name() << " " << m->worldBounds().max.z;
    EXPECT_GT(r.stats().visibleRenderers, 40);
    EXPECT_LT(r.stats().visibleRenderers, demo.objects);  // what lies behind is culled
    ASSERT_NE(demo.sky, nullptr);
    EXPECT_GT(demo.sky->sunElevation(), 60.0f);
}

}  // namespace
}  // namespace tt
