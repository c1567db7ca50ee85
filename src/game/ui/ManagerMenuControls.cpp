// ManagerMenu: the driving controls. The on-screen pedals, steering buttons or the tilt of the
// device, and the gear buttons become the input values that the car's input bridge reads; the
// steering mode chooses between tilt and buttons and lays the controls out for it.
#include <algorithm>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/MenuWidgets.h"
#include "platform/ui/Button.h"

namespace tt {

// [SECTION] Pointer handlers, bound to the buttons' press and release events

void ManagerMenu::OnPointerDownGameThrottle() {
    _is_throttle = true;
    input_stop = 0.0f;  // the handbrake the scene starts with is off for good
}
void ManagerMenu::OnPointerUpGameThrottle() {
    _is_throttle = false;
}
void ManagerMenu::OnPointerDownGameBrake() {
    _is_brake = true;
}
void ManagerMenu::OnPointerUpGameBrake() {
    _is_brake = false;
}
void ManagerMenu::OnPointerDownGameLeft() {
    _is_left = true;
}
void ManagerMenu::OnPointerUpGameLeft() {
    _is_left = false;
}
void ManagerMenu::OnPointerDownGameRight() {
    _is_right = true;
}
void ManagerMenu::OnPointerUpGameRight() {
    _is_right = false;
}
// Gear buttons act on release; the request waits in the flag until the bridge takes it.
void ManagerMenu::OnPointerDownGameGearUp() {}
void ManagerMenu::OnPointerUpGameGearUp() {
    input_gear_up = true;
}
void ManagerMenu::OnPointerDownGameGearDown() {}
void ManagerMenu::OnPointerUpGameGearDown() {
    input_gear_down = true;
}

// [SECTION] Input update

// Every frame in the driving state, after the back key. The ramps and the tilt filter move
// once per frame, whatever the frame time.
void ManagerMenu::UpdateInput(float accelerationX) {
    input_brake = _is_brake ? 1.0f : 0.0f;
    input_throttle = _is_throttle ? 1.0f : 0.0f;

    const int mode = manager_prefs ? manager_prefs->input : Constants::Init::INPUT;
    if (mode == Constants::Input::ACCELEROMETER) {
        _filter_value += (accelerationX - _filter_value) * FILTER_FACTOR_;
        input_steer_x = _filter_value * STEER_FACTOR_;  // never clamped
    } else {
        float x = input_steer_x;
        if (_is_left && !_is_right) {
            x = std::max(x - STEER_INPUT_, -1.0f);
        } else if (_is_right && !_is_left) {
            x = std::min(x + STEER_INPUT_, 1.0f);
        } else if (x < -STEER_PRECISION_) {
            x += STEER_IDLE_;
        } else if (x > STEER_PRECISION_) {
            x -= STEER_IDLE_;
        } else {
            x = 0.0f;
        }
        input_steer_x = x;
    }

    input_steer = input_steer_x >= 0.0f ? curve_steer.Evaluate(input_steer_x)
                                        : -curve_steer.Evaluate(-input_steer_x);
}

// [SECTION] Steering mode: the settings screen's and the pause menu's mode buttons, and the
// controls' layout by mode

namespace {

void ShowSelected(const Ref<Image>& image, const ManagerMenu::Sprites& sprites, bool selected) {
    menu::ShowSpriteIfAny(image, sprites, selected ? 0 : 1);
}

}  // namespace

void ManagerMenu::ChooseSteering(int mode) {
    PlayClick();
    if (manager_prefs) manager_prefs->SetInput(mode);
    SetInput();
}

void ManagerMenu::OnClickSettingsInputA() {
    ChooseSteering(Constants::Input::ACCELEROMETER);
}

void ManagerMenu::OnClickSettingsInputB() {
    ChooseSteering(Constants::Input::TOUCH);
}

void ManagerMenu::OnClickMenuInputA() {
    ChooseSteering(Constants::Input::ACCELEROMETER);
}

void ManagerMenu::OnClickMenuInputB() {
    ChooseSteering(Constants::Input::TOUCH);
}

// The selected mode's icons lit and its buttons dead (choosing it again is impossible); the
// steering buttons appear only in button steering, and the brake and gear buttons move to
// leave room for them.
void ManagerMenu::SetInput() {
    const int mode = manager_prefs ? manager_prefs->input : Constants::Init::INPUT;
    if (mode != Constants::Input::ACCELEROMETER && mode != Constants::Input::TOUCH) return;
    const bool touch = mode == Constants::Input::TOUCH;

    ShowSelected(image_setting_accelerometer, sprites_setting_accelerometer, !touch);
    ShowSelected(image_menu_accelerometer, sprites_setting_accelerometer, !touch);
    ShowSelected(image_setting_touch, sprites_setting_touch, touch);
    ShowSelected(image_menu_touch, sprites_setting_touch, touch);
    for (const Ref<Button>* b : {&button_settings_input_a, &button_menu_input_a})
        if (*b) (*b)->interactable = touch;
    for (const Ref<Button>* b : {&button_settings_input_b, &button_menu_input_b})
        if (*b) (*b)->interactable = !touch;

    for (const Ref<Button>* b : {&button_game_left, &button_game_right}) menu::Show(*b, touch);
    if (RectTransform* brake = menu::Cached(_rect_transform_button_game_brake, button_game_brake)) {
        brake->SetAnchor(touch ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 0.0f));
        brake->anchoredPosition = touch ? Vec2(-249.0f, 20.0f) : Vec2(30.0f, 20.0f);
    }
    if (RectTransform* up = menu::Cached(_rect_transform_button_gear_up, button_game_gear_up))
        up->anchoredPosition = touch ? Vec2(30.0f, 200.0f) : Vec2(140.0f, 90.0f);
    if (RectTransform* down = menu::Cached(_rect_transform_button_gear_down, button_game_gear_down))
        down->anchoredPosition = touch ? Vec2(30.0f, 130.0f) : Vec2(140.0f, 20.0f);
}

}  // namespace tt
