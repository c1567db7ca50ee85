#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>

#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

TEST(Fonts, DejaVuSansIsFoundAndBakedWithCyrillicAtEachScale) {
    const std::string file = UiSystem::FindFontFile("DejaVu Sans");
    ASSERT_NE(file.find("DejaVuSans"), std::string::npos) << file;

    ImFontAtlas atlas;
    FontCache fonts(atlas, file);
    fonts.Want(28.0f);  // 14 units at 1280 pixels wide
    EXPECT_TRUE(fonts.Update(2.0f));
    ASSERT_NE(fonts.Get(28.0f), nullptr);
    EXPECT_FLOAT_EQ(fonts.Get(28.0f)->FontSize, 28.0f);
    for (ImWchar c : {ImWchar('A'), ImWchar(0x0416), ImWchar(0x0451), ImWchar(0x201C)})
        EXPECT_NE(fonts.Get(28.0f)->FindGlyphNoFallback(c), nullptr) << "glyph " << c;

    fonts.Want(28.0f);
    EXPECT_FALSE(fonts.Update(2.0f));  // nothing new: no rebake

    fonts.Want(52.5f);  // the same text at 2400 pixels wide
    EXPECT_TRUE(fonts.Update(3.75f));
    EXPECT_EQ(fonts.bakedCount(), 1);  // the old scale's size is dropped
    EXPECT_FLOAT_EQ(fonts.Get(52.5f)->FontSize, float(FontCache::Quantize(52.5f)));
}

// Bounds of the vertices a frame put into the draw list.
struct Bounds {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
};
Bounds VertexBounds(const ImDrawData* d) {
    Bounds b;
    for (int l = 0; l < d->CmdListsCount; ++l)
        for (const ImDrawVert& v : d->CmdLists[l]->VtxBuffer) {
            b.x0 = std::min(b.x0, v.pos.x);
            b.y0 = std::min(b.y0, v.pos.y);
            b.x1 = std::max(b.x1, v.pos.x);
            b.y1 = std::max(b.y1, v.pos.y);
        }
    return b;
}

TEST(TextDrawing, AlignmentAndLineBreaksPlaceTheGlyphs) {
    Scene scene;
    auto& ui = scene.AddService<UiSystem>(scene);
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& go = scene.CreateObject("label", &canvas.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.sizeDelta = {300, 200};  // 600 x 400 pixels centred on a 1280 x 720 screen
    auto& text = go.AddComponent<Text>("Поехали!");
    text.fontSize = 20;  // 40 pixels

    text.alignment = TextAnchor::MiddleCenter;
    Bounds b = VertexBounds(ui.BuildDrawData(1280, 720));
    EXPECT_NEAR((b.x0 + b.x1) / 2, 640, 4);
    EXPECT_NEAR((b.y0 + b.y1) / 2, 360, 8);
    EXPECT_LT(b.y1 - b.y0, 45);

    text.alignment = TextAnchor::LowerRight;
    b = VertexBounds(ui.BuildDrawData(1280, 720));
    EXPECT_NEAR(b.x1, 940, 8);  // the last glyph's own side bearing
    EXPECT_GT(b.y1, 560 - 40);
    EXPECT_LE(b.y1, 560 + 1);

    text.alignment = TextAnchor::UpperLeft;
    text.SetText("Ok\n<color=#FF0000>Ok</color>");  // two lines, 40 pixels apart
    b = VertexBounds(ui.BuildDrawData(1280, 720));
    EXPECT_NEAR(b.x0, 340, 4);
    EXPECT_GE(b.y0, 160);
    EXPECT_GT(b.y1 - b.y0, 60);
    EXPECT_LT(b.y1 - b.y0, 90);

    text.SetText("one two three four five six seven eight");  // 700 pixels: wraps into 600
    b = VertexBounds(ui.BuildDrawData(1280, 720));
    EXPECT_LE(b.x1, 940 + 1);
    EXPECT_GT(b.y1 - b.y0, 60);
}

// A text on a canvas hidden at the first frame is baked with that frame: the frame that shows
// it later draws it at its own size with no rebake of the atlas.
TEST(TextDrawing, HiddenTextsAreBakedWithTheFirstFrame) {
    Scene scene;
    auto& ui = scene.AddService<UiSystem>(scene);
    auto screen = [&](const char* name, float fontSize) -> GameObject& {
        GameObject& canvas = scene.CreateObject(name);
        canvas.AddComponent<Canvas>();
        GameObject& go = scene.CreateObject("label", &canvas.transform());
        go.AddComponent<RectTransform>().sizeDelta = {600, 300};
        go.AddComponent<Text>("Ж").fontSize = fontSize;
        return canvas;
    };
    GameObject& shown = screen("shown", 10);
    GameObject& later = screen("later", 26);  // 52 pixels
    later.SetActive(false);
    ui.BuildDrawData(1280, 720);
    EXPECT_EQ(ui.fontBakes(), 1);
    shown.SetActive(false);
    later.SetActive(true);
    const Bounds b = VertexBounds(ui.BuildDrawData(1280, 720));
    EXPECT_EQ(ui.fontBakes(), 1);
    EXPECT_GT(b.y1 - b.y0, 30);  // a 52-pixel capital, not the 20-pixel one

    ui.BuildDrawData(2560, 1440);  // a new scale bakes once more, for every text again
    later.SetActive(false);
    shown.SetActive(true);
    ui.BuildDrawData(2560, 1440);
    EXPECT_EQ(ui.fontBakes(), 2);
}

TEST(Pictures, ConcaveShapesAreTriangulatedAndDrawnIntoTheirBox) {
    const std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    EXPECT_FALSE(IsConvex(l));
    EXPECT_TRUE(IsConvex({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    const auto tri = Triangulate(l);
    ASSERT_EQ(tri.size(), 12u);  // four triangles
    float area = 0;
    for (std::size_t i = 0; i < tri.size(); i += 3) {
        const Vec2 a = l[tri[i]], b = l[tri[i + 1]], c = l[tri[i + 2]];
        area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    EXPECT_FLOAT_EQ(area, 3.0f);

    Scene scene;
    auto& ui = scene.AddService<UiSystem>(scene);
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& go = scene.CreateObject("icon", &canvas.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.sizeDelta = {100, 50};
    Picture pic(2, 2);
    pic.FillPolygon(l, Rgb(0x00FF00)).StrokeCircle({1, 1}, 0.5f, 0.1f, Rgb(0xFFFFFF));
    auto& image = go.AddComponent<Image>();
    image.sprite = Sprite::FromPicture(pic);
    image.preserveAspect = true;  // a square picture in a 2:1 box: 50 x 50 units, centred
    Bounds b = VertexBounds(ui.BuildDrawData(640, 480));
    EXPECT_NEAR(b.x0, 295, 1.5f);
    EXPECT_NEAR(b.x1, 345, 1.5f);
    EXPECT_NEAR(b.y0, 215, 1.5f);
    EXPECT_NEAR(b.y1, 265, 1.5f);

    // Covering the box: 100 x 100 units, centred, the overflow clipped to the box.
    image.preserveAspect = false;
    image.cover = true;
    const ImDrawData* d = ui.BuildDrawData(640, 480);
    b = VertexBounds(d);
    EXPECT_NEAR(b.x0, 270, 1.5f);
    EXPECT_NEAR(b.x1, 370, 1.5f);
    EXPECT_NEAR(b.y0, 190, 1.5f);
    EXPECT_NEAR(b.y1, 290, 1.5f);
    bool clipped = false;
    for (const ImDrawCmd& cmd : d->CmdLists[0]->CmdBuffer)
        if (cmd.ElemCount > 0) {
            clipped = true;
            EXPECT_NEAR(cmd.ClipRect.x, 270, 0.5f);
            EXPECT_NEAR(cmd.ClipRect.y, 215, 0.5f);
            EXPECT_NEAR(cmd.ClipRect.z, 370, 0.5f);
            EXPECT_NEAR(cmd.ClipRect.w, 265, 0.5f);
        }
    EXPECT_TRUE(clipped);
}

}  // namespace
}  // namespace tt
