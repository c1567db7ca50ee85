// AxisCarController: hands the driver's inputs to the car package once per frame and reports
// the gear to the menu's display.
#include "game/vehicles/AxisCarController.h"

#include <algorithm>
#include <cmath>

#include "game/ui/ManagerMenu.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {

void AxisCarController::SetManagerMenu(ManagerMenu* menu) {
    _manager_menu = menu;
}

void AxisCarController::Awake() {
    CarController::Awake();
    if (!_manager_menu)
        if (GameObject* object = scene().Find("manager-menu"))
            _manager_menu = object->GetComponent<ManagerMenu>();
}

// Called by the car package once per frame before it applies the inputs; it shifts to
// targetGear when that differs from the current gear. No range checks: the package decides.
void AxisCarController::GetInput(float& throttleInput, float& brakeInput, float& steerInput,
                                 float& handbrakeInput, float& clutchInput, bool& startEngineInput,
                                 int& targetGear) {
    const Drivetrain* drivetrain = gameObject().GetComponent<Drivetrain>();
    const Input* input = scene().GetService<Input>();
    ManagerMenu* menu = _manager_menu.Get();
    const int gear = drivetrain ? drivetrain->gear() : 1;
    targetGear = gear;
    const auto axis = [&](const std::string& name) {
        return input ? input->GetAxisRaw(name) : 0.0f;
    };
    const auto held = [&](const std::string& name) { return input && input->GetButton(name); };

    // The phone path: the platform is a phone, or the input service runs the phone controls
    // (--mobile on a desktop, the autopilot).
    const AppServices* app = scene().GetService<AppServices>();
    const bool phone = (app && app->mobile()) || (input && input->mobile());
    bool padThrottle = false;  // the throttle comes from a pad's trigger
    if (phone) {
        throttleInput = menu ? menu->input_throttle : 0.0f;
        brakeInput = menu ? menu->input_brake : 0.0f;
        steerInput = menu ? menu->input_steer : 0.0f;
        handbrakeInput = menu ? menu->input_stop : 0.0f;
        clutchInput = axis(clutchAxis);
        startEngineInput = held(startEngineButton);
    } else {
        // Desktop: keys and pads, and beside them the on-screen controls for a mouse or a
        // touch screen; the larger of the two wins. The scene's starting handbrake belongs
        // to the phone's controls and is not taken here.
        const float screenThrottle = menu ? menu->input_throttle : 0.0f;
        const float screenBrake = menu ? menu->input_brake : 0.0f;
        const float screenSteer = menu ? menu->input_steer : 0.0f;
        throttleInput = std::max(axis(throttleAxis), screenThrottle);
        padThrottle =
            input && axis(throttleAxis) > screenThrottle && !input->GetAxisDigital(throttleAxis);
        brakeInput = std::max(axis(brakeAxis), screenBrake);
        const float keySteer = axis(steerAxis);
        const bool keyWins = std::abs(keySteer) >= std::abs(screenSteer);
        steerInput = keyWins ? keySteer : screenSteer;
        // The on-screen buttons ramp in the menu already; keys are eased in by the car.
        SetSteerDigital(keyWins && input && input->GetAxisDigital(steerAxis));
        handbrakeInput = axis(handbrakeAxis);
        clutchInput = axis(clutchAxis);
        startEngineInput = held(startEngineButton);
        if (input && input->GetButtonDown(shiftUpButton)) targetGear += 1;
        if (input && input->GetButtonDown(shiftDownButton)) targetGear -= 1;
    }
    // On either path each release of an on-screen gear button asks for one shift; both in
    // one frame cancel out.
    if (menu && menu->input_gear_up) {
        targetGear += 1;
        menu->input_gear_up = false;
    }
    if (menu && menu->input_gear_down) {
        targetGear -= 1;
        menu->input_gear_down = false;
    }

    // The display shows the gear in use, before the shift asked for here takes effect. A
    // player new to the manual gearbox is told how to leave neutral and how to reverse, in
    // the controls of the device in hand.
    if (menu) {
        menu->SetGear(gear);
        menu->SetDisplaySpeed(drivetrain ? drivetrain->forwardSpeed() : 0.0f);
        using Device = ManagerMenu::HintDevice;
        const bool padOnly = input && input->controllerCount() > 0 && throttleInput == 0.0f;
        menu->SetGearHints({.gear = gear,
                            .speed = drivetrain ? drivetrain->forwardSpeed() : 0.0f,
                            .throttle = throttleInput > HINT_THROTTLE_,
                            .device = phone                    ? Device::PHONE
                                      : padThrottle || padOnly ? Device::PAD
                                                               : Device::KEYS,
                            .shifter = drivetrain && drivetrain->usesHShifter(),
                            .deltaTime = scene().time.deltaTime});
    }

    if (drivetrain && drivetrain->usesHShifter()) {
        targetGear = 1;  // neutral unless a shifter position is held
        for (int i = 0; i < static_cast<int>(InputNames::GEARS.size()); ++i)
            if (input && input->GetButton(InputNames::GEARS[i])) {
                targetGear = i;
                break;
            }
    }
}

}  // namespace tt
