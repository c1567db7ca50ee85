// ManagerMenu: the in-game display. The level, the day clock and the input bridge push their
// values here; the light and mirror toggles are buttons of the driving screen.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/Texts.h"
#include "game/vehicles/UnitAuto.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/CarSetup.h"

namespace tt {

namespace {

using menu::Cached;

// Entry 1 of the pictures while on, 0 while off.
void ShowSprite(const Ref<Image>& image, const menu::Sprites& sprites, bool on) {
    menu::ShowSpriteIfAny(image, sprites, on ? 1 : 0);
}

// The drawable size the cameras draw into; the UI's screen when there is no renderer.
bool ScreenSize(const Scene& scene, float& width, float& height) {
    if (const Renderer* renderer = scene.GetService<Renderer>()) {
        const Size size = renderer->screenSize();
        width = float(size.width);
        height = float(size.height);
    } else if (const UiSystem* ui = scene.GetService<UiSystem>()) {
        width = float(ui->screenWidth());
        height = float(ui->screenHeight());
    } else {
        return false;
    }
    return width > 0 && height > 0;
}

}  // namespace

// Once per level, with the level's length in metres.
void ManagerMenu::SetDistance(int value) {
    _distance = value;
    const int km = value / 1000;
    _distance_display = float(km);
    if (text_display_distance) text_display_distance->SetText(std::to_string(km) + _string_km);
}

// Every frame, with the car's progress in metres.
void ManagerMenu::SetPosition(float value) {
    // A level always has a positive length; without one the marker stays at the start.
    const float p = _distance > 0 ? std::clamp(value, 0.0f, float(_distance)) : 0.0f;
    const float x = _distance > 0 ? IMAGE_AUTO_X_MIN_ + IMAGE_AUTO_DISTANCE_ * p / float(_distance)
                                  : IMAGE_AUTO_X_MIN_;
    _image_auto_x = x;
    if (RectTransform* rect = Cached(_rect_transform_display_auto, image_display_auto))
        rect->anchoredPosition = {x, IMAGE_AUTO_Y_};
}

// Every frame, with the sky clock's minute of the day.
void ManagerMenu::SetDisplayTime(float value) {
    // Minutes to whole milliseconds, rounded half away from zero, then the clock's hours and
    // minutes with whole days dropped.
    const std::int64_t ms = std::llround(double(value) * 60000.0);
    const std::int64_t minutes = ms / 60000;
    const int hours = int(minutes / 60 % 24);
    const int minute = int(minutes % 60);
    if (text_display_time) text_display_time->SetText(fmt::format("{:02}:{:02}", hours, minute));
}

// At every input read of the car, with the drivetrain's gear index.
void ManagerMenu::SetGear(int index) {
    if (text_display_gear && index >= 0 && index < int(Texts::TEXT_GEAR.size()))
        text_display_gear->SetText(std::string(Texts::TEXT_GEAR[std::size_t(index)]));
    if (_unitAuto) _unitAuto->SetGear(index);
}

void ManagerMenu::SetLight() {
    ShowSprite(image_display_light, sprites_display_light, _is_light);
    if (!_unitAuto) return;
    if (_is_light)
        _unitAuto->OnLight();
    else
        _unitAuto->OffLight();
}

// The mirror keeps its size in reference units: 174 x 54, centred, its top edge 75 units below
// the top of the screen, whatever the screen's size. The units are the canvas's, so the
// camera's picture lies in the frame the driving screen draws on every screen shape.
void ManagerMenu::SetMirror() {
    ShowSprite(image_display_mirror, sprites_display_mirror, _is_mirror);
    Camera* camera = _unitAuto ? _unitAuto->camera_mirror.Get() : nullptr;
    RectTransform* content = Cached(_rect_transform_canvas_game, canvas_game_position);
    float width = 0, height = 0;
    if (_is_mirror && ScreenSize(scene(), width, height)) {
        _screen_width = width;
        _screen_height = height;
        _screen_scale = Canvas::ScaleFactor(width, height);
        _mirror_width = MIRROR_WIDTH_ * _screen_scale / width;
        _mirror_x = (1.0f - _mirror_width) / 2.0f;
        _mirror_y = (height - (MIRROR_Y_ + MIRROR_HEIGHT_) * _screen_scale) / height;
        _mirror_height = MIRROR_HEIGHT_ * _screen_scale / height;
        if (camera) camera->rect = Rect{_mirror_x, _mirror_y, _mirror_width, _mirror_height};
        // The display's content shifts by a few units while the mirror is shown.
        if (content) content->anchoredPosition = {1.0f, height / 480.0f - 3.6f};
    } else if (!_is_mirror && content) {
        content->anchoredPosition = {0.0f, 0.0f};
    }
    if (image_mirror) image_mirror->gameObject().SetActive(_is_mirror);
    if (camera) camera->gameObject().SetActive(_is_mirror);
}

// Every frame: a resized window or a change to full screen moves the mirror's frame, so the
// camera's picture follows it.
void ManagerMenu::FollowScreenSize() {
    float width = 0, height = 0;
    if (_is_mirror && ScreenSize(scene(), width, height) &&
        (width != _screen_width || height != _screen_height))
        SetMirror();
}

// [SECTION] Driving hints

namespace {

int Language(const ManagerPrefs* prefs) {
    const int language = prefs ? prefs->language : Constants::Language::ENG;
    return language == Constants::Language::RUS ? language : Constants::Language::ENG;
}

// Shows or hides a hint, writing its text only when it changes.
void ShowHint(const Ref<GameObject>& object, const Ref<Text>& text, bool show,
              std::string_view words) {
    if (show && text && text->text() != words) text->SetText(std::string(words));
    if (object && object->activeSelf() != show) object->SetActive(show);
}

}  // namespace

// At every input read of the car on a desktop.
void ManagerMenu::SetHintNeutral(bool show, bool pad) {
    const auto& words = pad ? Texts::TEXT_HINT_NEUTRAL_PAD : Texts::TEXT_HINT_NEUTRAL_KEY;
    ShowHint(object_hint_neutral, text_hint_neutral, show, words[Language(manager_prefs.Get())]);
}

void ManagerMenu::SetDisplaySpeed(float speed) {
    const int kmh = static_cast<int>(std::abs(speed) * KMH_PER_MPS + 0.5f);
    const int language = Language(manager_prefs.Get());
    if (!text_display_speed || (kmh == _display_speed && language == _display_speed_language))
        return;
    _display_speed = kmh;
    _display_speed_language = language;
    text_display_speed->SetText(std::to_string(kmh) + std::string(Texts::TEXT_KMH[language]));
}

void ManagerMenu::SetGearHints(const GearHintFacts& f) {
    if (f.shifter) {
        SetHintNeutral(false, false);
        return;
    }
    if (f.gear != Gear::NEUTRAL) _hint_gear_changed = true;

    // Standing still with the throttle held in a forward gear: the first time in a level,
    // say how to reverse, until reverse is in or for a while.
    const bool pushing =
        f.gear >= Gear::FIRST && f.throttle && std::abs(f.speed) < HINT_STUCK_SPEED_;
    _hint_stuck_time = pushing ? _hint_stuck_time + f.deltaTime : 0.0f;
    if (_hint_reverse == 0 && _hint_stuck_time >= HINT_STUCK_TIME_) {
        _hint_reverse = 1;
        _hint_reverse_time = 0.0f;
    }
    if (_hint_reverse == 1) {
        _hint_reverse_time += f.deltaTime;
        if (f.gear == Gear::REVERSE || _hint_reverse_time >= HINT_REVERSE_TIME_) _hint_reverse = 2;
    }

    const int language = Language(manager_prefs.Get());
    const auto pick = [&](const Texts::Pair& keys, const Texts::Pair& pad,
                          const Texts::Pair& phone) {
        return (f.device == HintDevice::PHONE ? phone
                : f.device == HintDevice::PAD ? pad
                                              : keys)[language];
    };
    if (_hint_reverse == 1) {
        ShowHint(object_hint_neutral, text_hint_neutral, true,
                 pick(Texts::TEXT_HINT_REVERSE_KEY, Texts::TEXT_HINT_REVERSE_PAD,
                      Texts::TEXT_HINT_REVERSE_PHONE));
        return;
    }
    const bool neutral = f.gear == Gear::NEUTRAL && (!_hint_gear_changed || f.throttle);
    ShowHint(object_hint_neutral, text_hint_neutral, neutral,
             pick(Texts::TEXT_HINT_NEUTRAL_KEY, Texts::TEXT_HINT_NEUTRAL_PAD,
                  Texts::TEXT_HINT_NEUTRAL_PHONE));
}

// By the car when it has been driven back along the route for a while, and when it stops.
void ManagerMenu::SetWrongWay(bool show) {
    ShowHint(object_wrong_way, text_wrong_way, show,
             Texts::TEXT_WRONG_WAY[Language(manager_prefs.Get())]);
}

void ManagerMenu::OnClickGameLight() {
    PlayClick();
    _is_light = !_is_light;
    SetLight();
    SetMirror();
}

void ManagerMenu::OnClickGameMirror() {
    PlayClick();
    _is_mirror = !_is_mirror;
    SetMirror();
}

}  // namespace tt
