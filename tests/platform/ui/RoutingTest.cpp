#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

struct Counts {
    int down = 0, up = 0, click = 0;
};

// A 1280 x 720 screen (two pixels per unit) with one canvas; widgets are placed by their
// centre in units from the screen centre.
class Routing : public ::testing::Test {
  protected:
    Scene scene;
    UiSystem& ui = scene.AddService<UiSystem>(scene);
    GameObject& canvas = MakeCanvas("canvas");

    void SetUp() override { ui.SetScreenSize(1280, 720); }

    GameObject& MakeCanvas(const char* name) {
        GameObject& go = scene.CreateObject(name);
        go.AddComponent<Canvas>();
        return go;
    }
    GameObject& Place(GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
        GameObject& go = scene.CreateObject(name, &parent.transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return go;
    }
    Button& MakeButton(GameObject& parent, const char* name, Vec2 pos, Counts& n) {
        GameObject& go = Place(parent, name, pos, {60, 40});
        go.AddComponent<Image>();
        auto& b = go.AddComponent<Button>();
        b.onPointerDown.AddListener([&n] { ++n.down; });
        b.onPointerUp.AddListener([&n] { ++n.up; });
        b.onClick.AddListener([&n] { ++n.click; });
        return b;
    }
    // Pixel position of a point given in units from the screen centre (y up).
    static Vec2 At(Vec2 units) { return {640 + units.x * 2, 360 - units.y * 2}; }
    void Down(std::int64_t id, Vec2 u) { ui.PointerDown(id, At(u).x, At(u).y); }
    void Move(std::int64_t id, Vec2 u) { ui.PointerMove(id, At(u).x, At(u).y); }
    void Up(std::int64_t id, Vec2 u) { ui.PointerUp(id, At(u).x, At(u).y); }
};

TEST_F(Routing, ClickNeedsTheReleaseOverTheSameButton) {
    Counts a, b;
    MakeButton(canvas, "a", {-100, 0}, a);
    MakeButton(canvas, "b", {100, 0}, b);

    Down(UiSystem::MOUSE_POINTER, {-100, 0});
    Up(UiSystem::MOUSE_POINTER, {-90, 10});  // still inside a
    EXPECT_EQ(a.down, 1);
    EXPECT_EQ(a.up, 1);
    EXPECT_EQ(a.click, 1);

    Down(UiSystem::MOUSE_POINTER, {-100, 0});
    Move(UiSystem::MOUSE_POINTER, {0, 0});
    Up(UiSystem::MOUSE_POINTER, {0, 0});  // released on empty screen
    EXPECT_EQ(a.up, 2);
    EXPECT_EQ(a.click, 1);

    Down(UiSystem::MOUSE_POINTER, {-100, 0});
    Up(UiSystem::MOUSE_POINTER, {100, 0});  // released over another button
    EXPECT_EQ(a.up, 3);
    EXPECT_EQ(a.click, 1);
    EXPECT_EQ(b.down + b.up + b.click, 0);

    Down(UiSystem::MOUSE_POINTER, {0, 0});  // pressed on nothing, released over a
    Up(UiSystem::MOUSE_POINTER, {-100, 0});
    EXPECT_EQ(a.down, 3);
    EXPECT_EQ(a.click, 1);
    EXPECT_EQ(ui.pressedCount(), 0);
}

TEST_F(Routing, EachFingerPressesItsOwnButton) {
    Counts throttle, left;
    Button& t = MakeButton(canvas, "throttle", {250, -100}, throttle);
    Button& l = MakeButton(canvas, "left", {-250, -100}, left);

    Down(7, {250, -100});  // hold the throttle
    Down(9, {-250, -100});
    EXPECT_TRUE(l.isPressed());
    Up(9, {-250, -100});  // press and release left while the throttle stays held
    EXPECT_EQ(left.down, 1);
    EXPECT_EQ(left.up, 1);
    EXPECT_EQ(left.click, 1);
    EXPECT_EQ(throttle.down, 1);
    EXPECT_EQ(throttle.up, 0);
    EXPECT_TRUE(t.isPressed());
    EXPECT_EQ(ui.PressedBy(7), &t);
    EXPECT_EQ(ui.PressedBy(9), nullptr);

    Down(9, {250, -100});  // a second finger on the held button
    Up(7, {0, 0});         // the first lifts away from it
    EXPECT_EQ(throttle.up, 1);
    EXPECT_EQ(throttle.click, 0);
    EXPECT_TRUE(t.isPressed());
    Up(9, {250, -100});
    EXPECT_EQ(throttle.down, 2);
    EXPECT_EQ(throttle.up, 2);
    EXPECT_EQ(throttle.click, 1);
    EXPECT_FALSE(t.isPressed());
}

TEST_F(Routing, InteractableFlagSwallowsPressesAndCancelsTheClick) {
    Counts n;
    Button& b = MakeButton(canvas, "b", {0, 0}, n);
    b.interactable = false;
    Down(1, {0, 0});
    Up(1, {0, 0});
    EXPECT_EQ(n.down + n.up + n.click, 0);

    b.interactable = true;
    Down(1, {0, 0});
    b.interactable = false;  // switched off while held: released, no click
    Up(1, {0, 0});
    EXPECT_EQ(n.down, 1);
    EXPECT_EQ(n.up, 1);
    EXPECT_EQ(n.click, 0);

    // The look follows the flag: the image is tinted with the disabled colour.
    ui.Layout();
    EXPECT_EQ(b.gameObject().GetComponent<Image>()->stateTint, b.disabledColor);
}

TEST_F(Routing, TopmostWidgetTakesThePointerAndLabelsPassItToTheirButton) {
    Counts under, over;
    MakeButton(canvas, "under", {0, 0}, under);
    Button& o = MakeButton(canvas, "over", {20, 0}, over);  // later sibling: on top
    GameObject& label = Place(o.gameObject(), "label", {0, 0}, {60, 40});
    label.AddComponent<Text>("Ok");
    GameObject& icon = Place(o.gameObject(), "icon", {0, 0}, {20, 20});
    icon.AddComponent<Image>();

    Down(1, {10, 0});  // inside both: the upper one
    Up(1, {10, 0});
    Down(1, {20, 0});  // on the icon, a child image of the upper button
    Up(1, {20, 0});
    EXPECT_EQ(over.click, 2);
    EXPECT_EQ(under.down, 0);

    Down(1, {-25, 0});  // only the lower one
    Up(1, {-25, 0});
    EXPECT_EQ(under.click, 1);

    // A screen opened over the first blocks it with its full-screen backdrop, until hidden.
    GameObject& dialog = MakeCanvas("dialog");
    Place(dialog, "backdrop", {0, 0}, {640, 360}).AddComponent<Image>();
    Down(1, {-25, 0});
    Up(1, {-25, 0});
    EXPECT_EQ(under.click, 1);
    dialog.SetActive(false);
    Down(1, {-25, 0});
    Up(1, {-25, 0});
    EXPECT_EQ(under.click, 2);
}

TEST_F(Routing, CanvasesDrawInSceneOrderUnlessSortingOrderLiftsOne) {
    Counts first, second;
    GameObject& c2 = MakeCanvas("second");
    MakeButton(canvas, "first", {0, 0}, first);
    MakeButton(c2, "second", {0, 0}, second);
    EXPECT_EQ(ui.WidgetAt(640, 360)->gameObject().name(), "second");
    canvas.GetComponent<Canvas>()->sortingOrder = 1;
    EXPECT_EQ(ui.WidgetAt(640, 360)->gameObject().name(), "first");
    canvas.GetComponent<Canvas>()->sortingOrder = 0;
    canvas.transform().SetAsLastSibling();
    EXPECT_EQ(ui.WidgetAt(640, 360)->gameObject().name(), "first");
}

TEST_F(Routing, HidingAHeldButtonReleasesItWithoutAClick) {
    Counts n;
    MakeButton(canvas, "b", {0, 0}, n);
    Down(3, {0, 0});
    canvas.SetActive(false);
    ui.OnFrameBegin();
    EXPECT_EQ(n.up, 1);
    EXPECT_EQ(ui.pressedCount(), 0);
    canvas.SetActive(true);
    Up(3, {0, 0});  // the late release changes nothing
    EXPECT_EQ(n.up, 1);
    EXPECT_EQ(n.click, 0);
}

TEST_F(Routing, SliderFollowsTheDragAndReportsTheRelease) {
    GameObject& go = Place(canvas, "slider", {0, 0}, {200, 20});  // x from -100 to 100 units
    auto& s = go.AddComponent<Slider>();
    std::vector<float> changes;
    int ups = 0;
    s.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    s.onPointerUp.AddListener([&] { ++ups; });

    Move(1, {50, 0});  // hovering moves nothing
    EXPECT_TRUE(changes.empty());
    Down(1, {-50, 0});
    EXPECT_NEAR(s.value(), 0.25f, 1e-5f);
    Move(1, {50, 30});  // off the track vertically still drags
    EXPECT_NEAR(s.value(), 0.75f, 1e-5f);
    Move(1, {400, 0});  // past the end: clamped
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    Move(1, {500, 0});  // no change, no event
    EXPECT_EQ(ups, 0);
    Up(1, {500, 0});
    EXPECT_EQ(ups, 1);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 0.25f, 1e-5f);
    EXPECT_NEAR(changes[1], 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(changes[2], 1.0f);

    s.SetValueWithoutNotify(0.0f);
    s.SetValue(-3.0f);  // clamped to 0: no change
    EXPECT_EQ(changes.size(), 3u);
}

// The handle is drawn centred on the track's end: all of it catches the pointer, and a
// finger let go on either drawn end gives that end's value.
TEST_F(Routing, ASlidersHandleIsCaughtWhereverItIsDrawnAndItsEndsAreReached) {
    GameObject& go = Place(canvas, "slider", {0, 0}, {200, 20});  // x from -100 to 100 units
    auto& s = go.AddComponent<Slider>();                          // handle radius 12 units
    int ups = 0;
    s.onPointerUp.AddListener([&] { ++ups; });
    s.SetValueWithoutNotify(1.0f);
    EXPECT_EQ(ui.WidgetAt(At({110, 0}).x, At({110, 0}).y), &s) << "the handle's right half";
    EXPECT_EQ(ui.WidgetAt(At({0, 11}).x, At({0, 11}).y), &s) << "above the thin track";
    EXPECT_EQ(ui.WidgetAt(At({114, 0}).x, At({114, 0}).y), nullptr) << "beyond the handle";
    Down(1, {110, 0});
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    Move(1, {-97, 0});  // on the drawn left end, a little inside the track
    Up(1, {-97, 0});
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    Down(2, {97, 0});
    Up(2, {97, 0});
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    Down(3, {-88, 0});  // a handle's radius in: no longer the end
    Up(3, {-88, 0});
    EXPECT_NEAR(s.value(), 0.06f, 1e-5f);
    EXPECT_EQ(ups, 3);
}

TEST_F(Routing, ToggleFlipsOnClickAndShowsItsGraphic) {
    GameObject& go = Place(canvas, "toggle", {0, 0}, {40, 40});
    go.AddComponent<Image>();
    auto& t = go.AddComponent<Toggle>();
    GameObject& check = Place(go, "check", {0, 0}, {30, 30});
    t.graphic = &check.AddComponent<Image>();
    t.SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    Down(1, {0, 0});
    Up(1, {0, 0});
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(t.graphic->enabled());
    Down(1, {0, 0});
    Up(1, {100, 0});  // not a click
    EXPECT_TRUE(t.isOn());
    Down(1, {0, 0});
    Up(1, {0, 0});
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(t.graphic->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Routing, SdlFingerAndMouseEventsBecomePointerCalls) {
    Counts n;
    MakeButton(canvas, "b", {0, 0}, n);  // the screen's centre
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    EXPECT_TRUE(ui.HandleEvent(e, 640, 360));
    EXPECT_NE(ui.PressedBy(42), nullptr);

    SDL_Event m{};  // the mouse event SDL makes from the same touch is left out
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 320;
    m.button.y = 180;
    ui.HandleEvent(m, 640, 360);
    EXPECT_EQ(n.down, 1);

    e.type = SDL_FINGERUP;
    ui.HandleEvent(e, 640, 360);
    EXPECT_EQ(n.click, 1);

    // Mouse positions are window points, scaled to the screen's pixels (here 2 x).
    m.button.which = 0;
    ui.HandleEvent(m, 640, 360);
    EXPECT_NE(ui.PressedBy(UiSystem::MOUSE_POINTER), nullptr);
    m.type = SDL_MOUSEBUTTONUP;
    ui.HandleEvent(m, 640, 360);
    EXPECT_EQ(n.click, 2);

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    EXPECT_FALSE(ui.HandleEvent(k, 640, 360));
}

}  // namespace
}  // namespace tt
