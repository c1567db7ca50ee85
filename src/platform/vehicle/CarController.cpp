#include "platform/vehicle/CarController.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {

namespace {
// Clamped, and a NaN from a broken axis counts as no input.
float Clean(float v, float lo, float hi) {
    return v == v ? std::clamp(v, lo, hi) : 0.0f;
}
}  // namespace

void CarController::GetInput(float& throttleInput, float& brakeInput, float& steerInput,
                             float& handbrakeInput, float& clutchInput, bool& startEngineInput,
                             int& /*targetGear*/) {
    throttleInput = brakeInput = steerInput = handbrakeInput = clutchInput = 0.0f;
    startEngineInput = false;
}

void CarController::Update() {
    if (!drivetrain_) drivetrain_ = gameObject().GetComponent<Drivetrain>();
    Drivetrain* drivetrain = drivetrain_.Get();
    CarInput in;
    in.targetGear = drivetrain ? drivetrain->gear() : Gear::NEUTRAL;
    steer_digital_ = false;
    GetInput(in.throttle, in.brake, in.steer, in.handbrake, in.clutch, in.startEngine,
             in.targetGear);
    // A paused world takes no input: no shift under a pause, and no stale one after it.
    if (scene().time.timeScale <= 0.0f) return;
    in.steerDigital = steer_digital_;
    in.throttle = Clean(in.throttle, 0.0f, 1.0f);
    in.brake = Clean(in.brake, 0.0f, 1.0f);
    in.steer = Clean(in.steer, -1.0f, 1.0f);
    in.handbrake = Clean(in.handbrake, 0.0f, 1.0f);
    in.clutch = Clean(in.clutch, 0.0f, 1.0f);
    input_ = in;
    if (drivetrain && in.targetGear != drivetrain->gear()) drivetrain->ShiftTo(in.targetGear);
}

}  // namespace tt
