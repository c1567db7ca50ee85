// AxisCarController: the input controller of the player's car. The car package asks it for
// the driver's inputs once per frame; on the phone path it passes on the menu's driving
// inputs, elsewhere it reads the named axes and buttons. Either way it reports the current
// gear to the menu's display.
#pragma once

#include <string>

#include "platform/vehicle/CarController.h"

namespace tt {

class ManagerMenu;

class AxisCarController : public CarController {
  public:
    std::string throttleAxis = "Throttle";
    std::string brakeAxis = "Brake";
    std::string steerAxis = "Horizontal";
    std::string handbrakeAxis = "Handbrake";
    std::string clutchAxis = "Clutch";
    std::string shiftUpButton = "ShiftUp";
    std::string shiftDownButton = "ShiftDown";
    std::string startEngineButton = "StartEngine";

    void SetManagerMenu(ManagerMenu* menu);  // content may link it; else found by name
    void Awake() override;

  protected:
    void GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                  float& clutchInput, bool& startEngineInput, int& targetGear) override;

  private:
    Ref<ManagerMenu> _manager_menu;
    static constexpr float HINT_THROTTLE_ = 0.1f;  // pedal that counts as held for the hint
};

}  // namespace tt
