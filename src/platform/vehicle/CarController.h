// CarController: asks for the driver's inputs once per rendered frame and hands them to the
// car's Drivetrain; a derived class (the game's input bridge) overrides GetInput.
#pragma once

#include "platform/engine/Component.h"

namespace tt {

class Drivetrain;

struct CarInput {
    float throttle = 0.0f;      // 0..1
    float brake = 0.0f;         // 0..1
    float steer = 0.0f;         // -1 left .. 1 right
    float handbrake = 0.0f;     // 0..1
    float clutch = 0.0f;        // 0 engaged .. 1 pedal down
    bool steerDigital = false;  // steer comes from keys or buttons (on or off), not a stick
    bool startEngine = false;
    int targetGear = 1;
};

class CarController : public Component {
  public:
    const CarInput& input() const { return input_; }  // the last inputs, clamped

    // Once per frame: GetInput, then a shift when the target differs from the current gear.
    // While the time scale is 0 the answer is not taken: the inputs stay and nothing shifts.
    void Update() override;

  protected:
    // The one input operation. targetGear arrives holding the current gear; the default
    // answer is no input at all.
    virtual void GetInput(float& throttleInput, float& brakeInput, float& steerInput,
                          float& handbrakeInput, float& clutchInput, bool& startEngineInput,
                          int& targetGear);
    // Called from GetInput when this frame's steer comes from a key or a button.
    void SetSteerDigital(bool digital) { steer_digital_ = digital; }

  private:
    CarInput input_;
    bool steer_digital_ = false;
    Ref<Drivetrain> drivetrain_;  // the car's, looked up once
};

}  // namespace tt
