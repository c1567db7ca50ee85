/*
 * Assembles the time window and hands its texts, slider and button labels to ManagerMenu, which
 * receives every slider and button event. The day's colours are painted once into a sprite:
 * DayStrip samples LightAt at the middle of each band. The slider lies over that picture with its
 * own track and fill made transparent, so only the handle shows. The digits get no text here.
 */
#include "content/screens/TimeScreen.h"

#include <algorithm>
#include <memory>

#include "content/screens/DialogWindow.h"
#include "content/screens/ScreenWidgets.h"
#include "content/screens/SliderKeys.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"

namespace tt {

namespace {

// Layout in reference units from the window's centre (y up).
constexpr Vec2 WINDOW_SIZE{380, 230};
constexpr Vec2 TITLE_POSITION{0, 90};
constexpr Vec2 TITLE_SIZE{340, 30};
constexpr Vec2 TIME_POSITION{0, 44};
constexpr Vec2 TIME_SIZE{200, 50};
constexpr Vec2 STRIP_POSITION{0, -14};
constexpr Vec2 STRIP_SIZE{320, 18};
// As wide as the strip, so both span the same day, but twice as high, which leaves room for the
// handle, 22 across.
constexpr Vec2 SLIDER_SIZE{320, 36};
// Buttons 130 wide centred 80 off the middle leave a gap of 30 between them and 45 to each side of
// the window.
constexpr Vec2 CLOSE_POSITION{-80, -82};
constexpr Vec2 OK_POSITION{80, -82};
constexpr Vec2 BUTTON_SIZE{130, 40};
constexpr float TITLE_TEXT = 22;
constexpr float TIME_TEXT = 40;

const Vec4 NIGHT = Rgb(0x16213A);
const Vec4 TWILIGHT = Rgb(0xE07A3C);
const Vec4 DAY = Rgb(0x6DB6EA);

// Linear blend of all four channels: t = 0 gives a, t = 1 gives b.
Vec4 Mix(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * t;
}

// The light of the day along the slider: night, the orange of sunrise and sunset, day sky.
Vec4 LightAt(float minute) {
    using T = Constants::Time;
    // The clamp holds the plain colour outside a transition, so night and full day need no cases
    // of their own. `to` must be greater than `from`.
    auto ramp = [](float m, float from, float to) {
        return std::clamp((m - from) / (to - from), 0.0f, 1.0f);
    };
    // Noon splits the day, so each half has one transition to handle. Both halves meet in plain
    // DAY as long as the sunrise blend ends before 720 and the sunset blend starts after it.
    if (minute < 720) {
        const float start = float(T::SUNRISE_START), end = float(T::SUNRISE_END);
        // Pure twilight falls at the midpoint, where both blends give the same colour and so join
        // without a jump. The blend is widened by 30 minutes at each end: a sunrise from 300 to
        // 420 would blend from 270 to 450, and minute 315 would be (315 - 270) / (360 - 270) =
        // 0.5, halfway from night to twilight.
        const float middle = (start + end) / 2;
        if (minute < middle) return Mix(NIGHT, TWILIGHT, ramp(minute, start - 30, middle));
        return Mix(TWILIGHT, DAY, ramp(minute, middle, end + 30));
    }
    const float start = float(T::SUNSET_START), end = float(T::SUNSET_END);
    const float middle = (start + end) / 2;
    if (minute < middle) return Mix(DAY, TWILIGHT, ramp(minute, start - 30, middle));
    return Mix(TWILIGHT, NIGHT, ramp(minute, middle, end + 30));
}

std::shared_ptr<Sprite> DayStrip() {
    constexpr int STEPS = 96;
    Picture p(STRIP_SIZE.x, STRIP_SIZE.y);
    const float step = STRIP_SIZE.x / STEPS;
    // Each band reaches into the next, so no seam shows between them.
    for (int i = 0; i < STEPS; ++i) {
        // Taken at the band's middle, so the colours sit evenly about the strip's centre: band 0
        // of a 1440-minute day stands for minute 7.5, band 95 for 1432.5.
        const float minute = (float(i) + 0.5f) / STEPS * float(Constants::Time::DAY_MINUTS);
        // Bands are 320 / 96 = 3.33 wide and overlap by 1.5; the min stops the last one at 320
        // instead of 321.5.
        p.FillRect({step * float(i), 0},
                   {std::min(step * float(i + 1) + 1.5f, STRIP_SIZE.x), STRIP_SIZE.y},
                   LightAt(minute));
    }
    // Half a unit of inset keeps the one-unit outline within the picture's edges.
    p.StrokeRect({0.5f, 0.5f}, STRIP_SIZE - Vec2(0.5f), 1, Rgb(0x000000, 0.5f));
    return Sprite::FromPicture(std::move(p));
}

}  // namespace

void BuildTimeScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    Fill(scene, canvas, "image_time_dim").AddComponent<Image>().color = DIM;
    GameObject& window = Window(scene, canvas, "image_time_window", {0, 0}, WINDOW_SIZE);
    const Vec2 centre{0.5f, 0.5f};

    Text& title =
        Label(Widget(scene, window, "text_title_time", centre, TITLE_POSITION, TITLE_SIZE),
              TITLE_TEXT, HEADING);
    title.wrap = false;
    title.SetText("Time");
    menu.text_title_time = &title;
    Text& time = Label(Widget(scene, window, "text_setting_time", centre, TIME_POSITION, TIME_SIZE),
                       TIME_TEXT);
    time.wrap = false;
    menu.text_setting_time = &time;

    auto& strip = Widget(scene, window, "image_time_day", centre, STRIP_POSITION, STRIP_SIZE)
                      .AddComponent<Image>();
    strip.sprite = DayStrip();
    // The strip shares the slider's centre, so it must not catch presses meant for the slider, nor
    // be the widget SliderKeys finds there, which would switch the arrow keys off.
    strip.raycastTarget = false;
    auto& slider = Widget(scene, window, "slider_time", centre, STRIP_POSITION, SLIDER_SIZE)
                       .AddComponent<Slider>();
    slider.trackColor = Rgb(0x000000, 0.0f);  // the strip is the track
    // An opaque fill would hide the day's colours on one side of the handle.
    slider.fillColor = Rgb(0xFFFFFF, 0.0f);
    slider.handleColor = Rgb(0xFFFFFF);
    slider.handleRadius = 11;
    slider.trackThickness = STRIP_SIZE.y;
    // The listeners hold a copy of this Ref and test it before each call, so an event that comes
    // after the menu is gone does nothing.
    Ref<ManagerMenu> owner(menu);
    slider.onValueChanged.AddListener([owner](float) {
        if (owner) owner->OnValueChangedTime();
    });
    slider.onPointerUp.AddListener([owner] {
        if (owner) owner->OnPointerUpTime();
    });
    slider.keyStep = 1.0f / 48;  // half an hour
    menu.slider_time = &slider;
    // With a single slider, Up and Down leave the focus where it is: (0 + 1 + 1) % 1 = 0.
    SetSliderKeys(window, {&slider});

    // MenuButton hands back each label through its last argument, so the menu's fields are set
    // only after both calls.
    Text* close = nullptr;
    Text* ok = nullptr;
    MenuButton(scene, window, "button_time_close", "text_button_time_close", "Close", centre,
               CLOSE_POSITION, BUTTON_SIZE, menu, &ManagerMenu::OnClickTimeClose, &close);
    SetDefaultButton(MenuButton(scene, window, "button_time_ok", "text_button_time_ok", "Ok",
                                centre, OK_POSITION, BUTTON_SIZE, menu, &ManagerMenu::OnClickTimeOk,
                                &ok));
    menu.text_button_time_close = close;
    menu.text_button_time_ok = ok;
}

}  // namespace tt
