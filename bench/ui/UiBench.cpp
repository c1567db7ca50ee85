// One frame of a driving-screen-sized UI: about thirty widgets laid out and drawn into ImGui
// draw lists (no GL: the CPU side of a frame).
#include <benchmark/benchmark.h>

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {

// Painted once in a 64 x 64 picture as a dark half-transparent disc, a white arrow and a white
// ring, then turned into one sprite that the marker, the two top toggles and the six control
// buttons share.
std::shared_ptr<Sprite> Arrow() {
    Picture p(64, 64);
    p.FillCircle({32, 32}, 30, Rgb(0x000000, 0.5f))
        .FillPolygon({{20, 32}, {40, 14}, {40, 24}, {50, 24}, {50, 40}, {40, 40}, {40, 50}},
                     Rgb(0xFFFFFF))
        .StrokeCircle({32, 32}, 30, 2, Rgb(0xFFFFFF));
    return Sprite::FromPicture(std::move(p));
}

// Returns the new object rather than its RectTransform, so that callers can chain AddComponent
// onto the placement. The anchor is a fraction of the parent and pos an offset from it: an anchor
// y of 1 goes with negative offsets here, an anchor y of 0 with positive ones.
GameObject& Place(Scene& s, GameObject& parent, const char* name, Vec2 anchor, Vec2 pos,
                  Vec2 size) {
    GameObject& go = s.CreateObject(name, &parent.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchor(anchor);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
}

// A canvas like the driving screen: texts, progress bar and marker, toggles with pictures,
// the mirror frame and six control buttons with labels: 31 widgets.
GameObject& BuildScreen(Scene& s, const std::shared_ptr<Sprite>& icon) {
    // The count of 31 is 3 texts, the bar, the marker, 4 for the two top toggles, the mirror, 18
    // for the six buttons (image, button, label), the slider and 2 for the last toggle. Adding a
    // widget changes what the timings can be compared with.
    GameObject& canvas = s.CreateObject("canvas_game");
    canvas.AddComponent<Canvas>();
    GameObject& top = Place(s, canvas, "canvas_game_position", {0.5f, 1}, {0, 0}, {640, 80});
    auto text = [&](GameObject& parent, const char* name, Vec2 pos, const char* t) {
        auto& x = Place(s, parent, name, {0.5f, 1}, pos, {120, 30}).AddComponent<Text>(t);
        x.fontSize = 18;
        x.alignment = TextAnchor::MiddleCenter;
    };
    text(top, "text_display_distance", {-200, -20}, "11 km");
    text(top, "text_display_time", {200, -20}, "<color=#FFFFFF>10</color>:05");
    text(top, "text_display_gear", {250, -50}, "N");
    Place(s, top, "bar", {0.5f, 1}, {0, -22}, {270, 6}).AddComponent<Image>().cornerRadius = 3;
    // The bar is 270 wide and centred, so it starts at -135; the marker at -133 on the same height
    // sits at its start.
    auto& marker =
        Place(s, top, "image_display_auto", {0.5f, 1}, {-133, -22}, {24, 14}).AddComponent<Image>();
    marker.sprite = icon;
    for (const char* name : {"image_display_light", "image_display_mirror"}) {
        GameObject& b = Place(s, top, name, {0, 1}, {40, -40}, {40, 40});
        b.AddComponent<Image>().sprite = icon;
        b.AddComponent<Button>();
    }
    auto& mirror =
        Place(s, canvas, "image_mirror", {0.5f, 1}, {0, -102}, {178, 58}).AddComponent<Image>();
    mirror.color = Rgb(0x202020);
    mirror.cornerRadius = 6;
    const char* buttons[] = {"button_game_throttle", "button_game_brake",
                             "button_game_left",     "button_game_right",
                             "button_game_gear_up",  "button_game_gear_down"};
    // Six centres 100 apart run from -270 to 230; with buttons 80 wide that leaves gaps of 20.
    float x = -270;
    for (const char* name : buttons) {
        GameObject& b = Place(s, canvas, name, {0.5f, 0}, {x, 60}, {80, 80});
        b.AddComponent<Image>().sprite = icon;
        b.AddComponent<Button>();
        Place(s, b, "label", {0.5f, 0.5f}, {0, -30}, {80, 20}).AddComponent<Text>("Газ").fontSize =
            12;
        x += 100;
    }
    auto& slider =
        Place(s, canvas, "slider", {0.5f, 0.5f}, {0, 0}, {200, 20}).AddComponent<Slider>();
    slider.SetValue(0.5f);
    GameObject& tg = Place(s, canvas, "toggle", {0.5f, 0.5f}, {0, 40}, {30, 30});
    tg.AddComponent<Image>();
    tg.AddComponent<Toggle>();
    return canvas;
}

// The screen is built once and left unchanged, so the loop times layout and drawing alone.
void BM_DrawFrame(benchmark::State& state) {
    Scene scene;
    auto& ui = scene.AddService<UiSystem>(scene);
    BuildScreen(scene, Arrow());
    ui.BuildDrawData(1280, 720);  // bakes the fonts once
    for (auto _ : state) benchmark::DoNotOptimize(ui.BuildDrawData(1280, 720));
    state.counters["elements"] = double(ui.Layout().size());
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildAndDrawFrame(benchmark::State& state) {
    Scene scene;
    auto& ui = scene.AddService<UiSystem>(scene);
    auto icon = Arrow();
    // A first screen is built and flushed before the loop, with a draw between, so that the font
    // bake falls outside the timing and the loop starts without a leftover canvas.
    scene.Destroy(&BuildScreen(scene, icon));
    ui.BuildDrawData(1280, 720);
    scene.FlushDestroyed();
    for (auto _ : state) {
        GameObject& screen = BuildScreen(scene, icon);
        benchmark::DoNotOptimize(ui.BuildDrawData(1280, 720));
        // Teardown is kept out of the time but done in each turn: otherwise screens would pile up
        // and later turns would lay out more than one.
        state.PauseTiming();
        scene.Destroy(&screen);
        scene.FlushDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndDrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tt
