// Drivetrain: the player's car on Bullet's raycast vehicle: engine, clutch, gearbox, brakes,
// steering.
//
// Needs a Rigidbody on the same object (its mass and centre of mass are taken from the
// set-up). Inputs come from the CarController on the object, read once per frame; they are
// applied in FixedUpdate. At the end of every physics step the drivetrain works out the
// engine speed from the driven wheels and calls SetArrows on the DrivetrainListener it found
// on its own object at creation, then steps the CarSound on the object.
#pragma once

#include <array>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/CarSetup.h"

namespace tt {

class CarController;
struct CarInput;
class CarSound;
class Rigidbody;

// Implemented by the game's component on the car (the needles and the speed achievements).
class DrivetrainListener {
  public:
    virtual ~DrivetrainListener() = default;
    virtual void SetArrows(float rpm, float speed) = 0;  // engine rpm, |forward speed| m/s
};

class Drivetrain : public Component, public PhysicsStepListener {
  public:
    Drivetrain();
    ~Drivetrain() override;

    CarSetup setup;  // set before the car wakes
    // Optional wheel models (children of the car), placed, steered and spun every step.
    std::array<Ref<GameObject>, 4> wheelObjects;

    // [SECTION] State read by the game and the sound
    int gear() const { return gear_; }  // 0 R, 1 N, 2 first ...
    bool usesHShifter() const { return setup.usesHShifter; }
    float rpm() const { return rpm_; }
    float forwardSpeed() const { return forward_speed_; }  // m/s along the car, signed
    float throttle() const { return throttle_; }           // applied pedal after the cut
    float brake() const { return brake_; }
    float clutchEngagement() const { return engagement_; }  // 0 open .. 1 locked
    bool shifting() const { return shift_timer_ > 0.0f; }
    int shiftCount() const { return shift_count_; }
    bool absActive() const { return abs_active_; }
    bool engineStarting() const { return start_timer_ > 0.0f; }
    float steerAngle() const { return steer_angle_; }  // degrees, right positive
    float SteerLock(float speed) const;                // degrees at a speed in m/s (a stick)
    float KeySteerLock(float speed) const;             // the same for a key or button
    float wheelSlip(int i) const;                      // 0 grip .. 1 sliding
    bool wheelGrounded(int i) const;
    float drivenWheelSpeed() const { return wheel_speed_; }  // rad/s of the driven wheels

    // Shifts to a gear of the game's numbering. A gear the car lacks is ignored, as is the
    // current one; returns true when a shift began.
    bool ShiftTo(int target);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void AfterPhysicsStep(float dt) override;

  private:
    struct Vehicle;
    void Build();
    void FindListener();
    void UpdateEngine(float dt);
    // The steps of FixedUpdate.
    void Steer(const CarInput& in, float dt);
    float ClutchTorque(const CarInput& in);  // the engine's torque at the clutch, N·m
    void DriveAndBrake(const CarInput& in, float torque, float dt);
    void ApplyResistance();
    void PlaceWheels();

    std::unique_ptr<Vehicle> vehicle_;
    Ref<Rigidbody> body_;
    Ref<CarController> controller_;
    Ref<CarSound> sound_;
    DrivetrainListener* listener_ = nullptr;
    Ref<Component> listener_ref_;
    PhysicsWorld* world_ = nullptr;

    int gear_ = Gear::NEUTRAL;
    float rpm_ = 0.0f;
    float forward_speed_ = 0.0f;
    float wheel_speed_ = 0.0f;
    float throttle_ = 0.0f;
    float brake_ = 0.0f;
    float engagement_ = 0.0f;
    float drive_torque_ = 0.0f;   // at the clutch, N·m
    float steer_ = 0.0f;          // smoothed input
    bool steer_digital_ = false;  // the steer last held came from a key
    float steer_angle_ = 0.0f;
    float shift_timer_ = 0.0f;
    float start_timer_ = 0.0f;
    int shift_count_ = 0;
    bool abs_active_ = false;
};

}  // namespace tt
