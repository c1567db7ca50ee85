// ManagerMenu: the driving controls. The on-screen pedals, steering buttons or the tilt of the
// device, and the gear buttons become the input values that the car's input bridge reads.
#include <algorithm>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"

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

}  // namespace tt
