/*
 * Checks how anchors, pivots and sizes given in reference units become pixel rectangles on screens
 * of different shapes. A hand-computed table is run under one canvas, with each placement copied
 * into a fresh rect and its result compared at four screen sizes. Two more tests cover nesting
 * through an object that has no rect, and the canvas's own rect and scale factor. The screen size
 * is passed with each query, so one object can be measured for several screens without being
 * rebuilt.
 */
#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace tt {
namespace {

// Inputs are in reference units with y pointing up, so a negative y under a top anchor moves the
// rect down the screen.
struct Placement {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
};

struct Screen {
    float width, height;
};

// Expected pixel rectangles worked out by hand: one unit is width / 640 pixels up to 20:9, and
// height / 288 pixels on wider screens (21:9 here).
struct Case {
    Placement placement;
    // Pixel rects run from the top left corner with y down. For the first case at 640x480, x = 320
    // - 133 - 20 = 167 and y = 22 - 10 = 12.
    UiRect at640x480, at1280x720, at2400x1080, at2560x1080;
};

const Case CASES[] = {
    {{"marker under the top centre", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {-133, -22}, {40, 20}},
     {167, 12, 40, 20},
     {334, 24, 80, 40},
     {626.25f, 45, 150, 75},
     {706.25f, 45, 150, 75}},
    {{"bottom right, pivot bottom left", {1, 0}, {1, 0}, {0, 0}, {-249, 20}, {100, 100}},
     {391, 360, 100, 100},
     {782, 480, 200, 200},
     {1466.25f, 630, 375, 375},
     {1626.25f, 630, 375, 375}},
    {{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
     {10, 20, 620, 440},
     {20, 40, 1240, 640},
     {37.5f, 75, 2325, 930},
     {37.5f, 75, 2485, 930}},
    {{"mirror: 174 x 54, top 75 below the top",
      {0.5f, 1},
      {0.5f, 1},
      {0.5f, 1},
      {0, -75},
      {174, 54}},
     {233, 75, 174, 54},
     {466, 150, 348, 108},
     {873.75f, 281.25f, 652.5f, 202.5f},
     {953.75f, 281.25f, 652.5f, 202.5f}},
};

void Place(RectTransform& rt, const Placement& p) {
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.position;
    rt.sizeDelta = p.size;
}

// Allows a thousandth of a pixel for float rounding. The checks are non-fatal, so one wrong edge
// still lets the other edges and screens report.
void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST(RectTransformLayout, ReferencePositionsMapToPixelsOnEveryScreen) {
    Scene scene;
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    for (const Case& c : CASES) {
        GameObject& go = scene.CreateObject(c.placement.name, &canvas.transform());
        auto& rt = go.AddComponent<RectTransform>();
        Place(rt, c.placement);
        ExpectRect(rt.PixelRect(640, 480), c.at640x480, std::string(c.placement.name) + " 640");
        ExpectRect(rt.PixelRect(1280, 720), c.at1280x720, std::string(c.placement.name) + " 1280");
        ExpectRect(rt.PixelRect(2400, 1080), c.at2400x1080,
                   std::string(c.placement.name) + " 2400");
        ExpectRect(rt.PixelRect(2560, 1080), c.at2560x1080,
                   std::string(c.placement.name) + " 2560");
    }
}

TEST(RectTransformLayout, ChildrenAreAnchoredInsideTheirParentAndPlainObjectsPassThrough) {
    Scene scene;
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = scene.CreateObject("panel", &canvas.transform());
    auto& prt = panel.AddComponent<RectTransform>();
    prt.sizeDelta = {200, 100};  // centred
    GameObject& group = scene.CreateObject("group without a rect", &panel.transform());
    GameObject& child = scene.CreateObject("child", &group.transform());
    auto& crt = child.AddComponent<RectTransform>();
    // At 640x480 the centred panel spans x 220 to 420 and y 190 to 290. Ten units in from its
    // bottom left corner, the child starts at x 230 and its bottom edge is at 280, so its top is
    // 260.
    Place(crt, {"", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}});

    ExpectRect(crt.PixelRect(640, 480), {230, 260, 20, 20}, "640");
    ExpectRect(crt.PixelRect(1280, 720), {460, 400, 40, 40}, "1280");
    ExpectRect(crt.PixelRect(2400, 1080), {862.5f, 615, 75, 75}, "2400");
}

TEST(RectTransformLayout, CanvasCoversTheScreenAndScalesByWidthDownToItsMinimumHeight) {
    Scene scene;
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    auto& rt = canvas.AddComponent<RectTransform>();
    rt.sizeDelta = {10, 10};  // ignored: a canvas is the screen
    ExpectRect(rt.PixelRect(2400, 1080), {0, 0, 2400, 1080}, "canvas");
    struct Scale {
        float width, height, scale;
    };
    // The smaller of width / 640 and height / 288 wins: 1280x400 gives 2 by width but about 1.39
    // by height, while 720x1280 stays at 1.125 by width.
    for (const Scale& c : {Scale{640, 480, 1.0f}, Scale{800, 600, 1.25f}, Scale{1280, 720, 2.0f},
                           Scale{2400, 1080, 3.75f}, Scale{2560, 1080, 3.75f},
                           Scale{1280, 400, 400.0f / 288.0f}, Scale{720, 1280, 1.125f}})
        EXPECT_FLOAT_EQ(Canvas::ScaleFactor(c.width, c.height), c.scale)
            << c.width << "x" << c.height;
}

}  // namespace
}  // namespace tt
