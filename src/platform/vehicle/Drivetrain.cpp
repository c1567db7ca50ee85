// Drivetrain on btRaycastVehicle.
//
// [SECTION] Wheel rays
// [SECTION] Life cycle
// [SECTION] Gearbox
// [SECTION] Before the step: steering, brakes, engine force
// [SECTION] After the step: engine speed, listener, sound, wheel models
#include "platform/vehicle/Drivetrain.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarSound.h"

namespace tt {

namespace {

constexpr float RPM_PER_RAD_S = 60.0f / (2.0f * PI);
constexpr float START_SOUND_TIME = 0.9f;      // seconds the starter runs
constexpr float ABS_MIN_SPEED = 1.5f;         // m/s; below it the wheels may lock
constexpr float ROLLING_FADE_SPEED = 0.5f;    // m/s over which rolling resistance fades in
constexpr float OVER_REV = 1.2f;              // engine speed cap as a share of the red line
constexpr float MAX_SUSPENSION_FORCE = 6.0f;  // per wheel, in car weights

// The wheel angle, degrees, at which a car of this wheelbase corners at `grip` m/s² at `speed`.
float GripLock(float grip, float wheelbase, float speed) {
    if (grip <= 0.0f || wheelbase <= 0.0f || speed < 1.0f) return 90.0f;
    return glm::degrees(std::atan(grip * wheelbase / (speed * speed)));
}

// [SECTION] Wheel rays

// The car's own body and triggers are not ground.
struct WheelRays : btVehicleRaycaster {
    btDynamicsWorld* world = nullptr;
    const btCollisionObject* self = nullptr;

    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const btCollisionObject* self = nullptr;
        bool needsCollision(btBroadphaseProxy* p) const override {
            return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
        }
    };

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        Nearest cb(from, to);
        cb.self = self;
        cb.m_collisionFilterGroup = PhysicsGroup::RAY;
        cb.m_collisionFilterMask = PhysicsGroup::SOLID;
        world->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }
};

}  // namespace

struct Drivetrain::Vehicle {
    WheelRays rays;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> car;
};

// [SECTION] Life cycle

Drivetrain::Drivetrain() = default;

Drivetrain::~Drivetrain() {
    if (world_) world_->RemoveStepListener(this);
}

void Drivetrain::Awake() {
    world_ = &PhysicsWorld::Of(scene());
    gear_ = setup.IsGear(setup.startGear) ? setup.startGear : Gear::NEUTRAL;
    rpm_ = setup.idleRpm;
    body_ = gameObject().GetComponent<Rigidbody>();
    if (body_) {
        body_->mass = setup.mass;
        body_->centerOfMass = setup.centerOfMass;
        body_->isKinematic = false;
        body_->Refresh();
    }
    FindListener();
}

void Drivetrain::FindListener() {
    listener_ = nullptr;
    listener_ref_.Reset();
    for (auto& c : gameObject().components())
        if (auto* l = dynamic_cast<DrivetrainListener*>(c.get()); l && !c->IsDestroyed()) {
            listener_ = l;
            listener_ref_ = c.get();
            return;
        }
}

void Drivetrain::Start() {
    if (!listener_) FindListener();  // added after the drivetrain woke
    start_timer_ = START_SOUND_TIME;
}

void Drivetrain::OnEnable() {
    world_ = &PhysicsWorld::Of(scene());
    world_->AddStepListener(this);
}

void Drivetrain::OnDisable() {
    if (world_) world_->RemoveStepListener(this);
}

void Drivetrain::OnDestroy() {
    OnDisable();
}

void Drivetrain::Build() {
    if (!body_) body_ = gameObject().GetComponent<Rigidbody>();
    if (!body_) return;
    world_->Flush();  // the body enters now rather than after this step
    if (!body_->bulletBody() || !body_->inWorld()) return;
    btRigidBody* chassis = body_->bulletBody();
    vehicle_ = std::make_unique<Vehicle>();
    Vehicle& v = *vehicle_;
    v.rays.world = &world_->bullet();
    v.rays.self = chassis;
    v.tuning.m_suspensionStiffness = setup.suspensionStiffness;
    v.tuning.m_suspensionCompression = setup.dampingCompression;
    v.tuning.m_suspensionDamping = setup.dampingRelaxation;
    v.tuning.m_maxSuspensionTravelCm = setup.suspensionTravel * 100.0f;
    v.tuning.m_frictionSlip = setup.tyreFriction;
    v.tuning.m_maxSuspensionForce = setup.mass * PhysicsWorld::GRAVITY * MAX_SUSPENSION_FORCE;
    v.car = std::make_unique<btRaycastVehicle>(v.tuning, chassis, &v.rays);
    v.car->setCoordinateSystem(0, 1, 2);
    for (const WheelSetup& w : setup.wheels) {
        btWheelInfo& info = v.car->addWheel(
            ToBt(w.position - setup.centerOfMass), btVector3(0, -1, 0), btVector3(-1, 0, 0),
            setup.suspensionRestLength, setup.wheelRadius, v.tuning, w.front);
        info.m_rollInfluence = setup.rollInfluence;
    }
}

// [SECTION] Gearbox

bool Drivetrain::ShiftTo(int target) {
    if (!setup.IsGear(target) || target == gear_) return false;
    gear_ = target;
    shift_timer_ = setup.shiftTime;
    ++shift_count_;
    return true;
}

float Drivetrain::SteerLock(float speed) const {
    float t =
        setup.steerLockSpeed > 0.0f ? std::clamp(speed / setup.steerLockSpeed, 0.0f, 1.0f) : 1.0f;
    const float linear = setup.steerLock + (setup.steerLockHigh - setup.steerLock) * t;
    return std::min(linear, GripLock(setup.steerGrip, setup.Wheelbase(), speed));
}

float Drivetrain::KeySteerLock(float speed) const {
    return std::min(SteerLock(speed), GripLock(setup.keySteerGrip, setup.Wheelbase(), speed));
}

float Drivetrain::wheelSlip(int i) const {
    if (!vehicle_ || i < 0 || i >= vehicle_->car->getNumWheels()) return 0.0f;
    const btWheelInfo& w = vehicle_->car->getWheelInfo(i);
    return w.m_raycastInfo.m_isInContact ? std::clamp(1.0f - w.m_skidInfo, 0.0f, 1.0f) : 0.0f;
}

bool Drivetrain::wheelGrounded(int i) const {
    if (!vehicle_ || i < 0 || i >= vehicle_->car->getNumWheels()) return false;
    return vehicle_->car->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

// [SECTION] Before the step: steering, brakes, engine force

// One physics step of the car's own forces, in order: the timers, the steering, the clutch
// and the engine's torque, the wheels' drive and brakes, the air and rolling resistance; then
// the wheels push.
void Drivetrain::FixedUpdate() {
    if (!vehicle_) Build();
    if (!vehicle_ || !body_ || !body_->inWorld()) return;
    const float dt = scene().time.fixedDeltaTime;
    if (!controller_) controller_ = gameObject().GetComponent<CarController>();
    const CarInput in = controller_ ? controller_->input() : CarInput{};

    if (in.startEngine && start_timer_ <= 0.0f && std::abs(forward_speed_) < 0.5f)
        start_timer_ = START_SOUND_TIME;
    start_timer_ = std::max(0.0f, start_timer_ - dt);
    shift_timer_ = std::max(0.0f, shift_timer_ - dt);

    Steer(in, dt);
    const float torque = ClutchTorque(in);
    DriveAndBrake(in, torque, dt);
    ApplyResistance();

    // The wheels push now rather than as a Bullet action after the step, so that the body's
    // velocity after the step holds both gravity and the springs (no g·dt bias at rest).
    vehicle_->car->updateVehicle(dt);
}

// Steering: the wheel turns at a finite rate, and the lock shrinks with speed. A key eases
// in slower and comes back faster than it went out, to a smaller lock at speed.
// Let go, the wheel comes back the way it went out, whichever device read 0 last.
void Drivetrain::Steer(const CarInput& in, float dt) {
    btRaycastVehicle& car = *vehicle_->car;
    const float roadSpeed = std::abs(forward_speed_);
    if (in.steer != 0.0f) steer_digital_ = in.steerDigital;
    if (steer_digital_) {
        const bool outward = in.steer * steer_ >= 0.0f && std::abs(in.steer) > std::abs(steer_);
        const float step = (outward ? setup.keySteerRate : setup.keyReturnRate) * dt;
        steer_ += std::clamp(in.steer - steer_, -step, step);
        steer_angle_ = steer_ * KeySteerLock(roadSpeed);
    } else {
        const float step = setup.steerRate * dt;
        steer_ += std::clamp(in.steer - steer_, -step, step);
        steer_angle_ = steer_ * SteerLock(roadSpeed);
    }
    for (int i = 0; i < car.getNumWheels(); ++i)
        car.setSteeringValue(setup.wheels[i].steered ? glm::radians(steer_angle_) : 0.0f, i);
}

// Clutch: the pedal, the shift and neutral open it. Then the engine torque at the clutch.
// Below the launch speed the clutch slips and passes what the engine makes at the launch rpm,
// so the car pulls away and never stalls.
float Drivetrain::ClutchTorque(const CarInput& in) {
    float e = 1.0f - in.clutch;
    if (shifting() || gear_ == Gear::NEUTRAL) e = 0.0f;
    engagement_ = e;

    throttle_ = rpm_ >= setup.redLineRpm ? 0.0f : in.throttle;
    float ratio = setup.GearRatio(gear_) * setup.finalDrive;
    float drivelineRpm = wheel_speed_ * ratio * RPM_PER_RAD_S;
    float slipRpm = setup.idleRpm + throttle_ * (setup.launchRpm - setup.idleRpm);
    float torque = 0.0f;
    if (e > 0.0f) {
        if (drivelineRpm >= slipRpm) {
            float span = std::max(1.0f, setup.redLineRpm - setup.idleRpm);
            float drag = setup.engineBrakeTorque *
                         std::clamp((drivelineRpm - setup.idleRpm) / span, 0.0f, 1.0f);
            torque = throttle_ * setup.Torque(drivelineRpm) - (1.0f - throttle_) * drag;
        } else {
            torque = throttle_ * setup.Torque(slipRpm);
        }
        torque *= e;
    }
    drive_torque_ = torque;
    return torque;
}

// Each wheel's brake (service with ABS, and the handbrake), grip and engine force.
void Drivetrain::DriveAndBrake(const CarInput& in, float torque, float dt) {
    btRaycastVehicle& car = *vehicle_->car;
    const float ratio = setup.GearRatio(gear_) * setup.finalDrive;
    int driven = 0;
    for (const WheelSetup& w : setup.wheels) driven += w.driven ? 1 : 0;
    float wheelForce =
        driven > 0 ? torque * ratio * setup.efficiency / setup.wheelRadius / driven : 0.0f;

    brake_ = in.brake;
    abs_active_ = false;
    for (int i = 0; i < car.getNumWheels(); ++i) {
        const WheelSetup& w = setup.wheels[i];
        btWheelInfo& info = car.getWheelInfo(i);
        float service = in.brake * (w.front ? setup.brakeTorqueFront : setup.brakeTorqueRear);
        float impulse = service / setup.wheelRadius * dt;
        // ABS: keep the service brake just under what the tyre can hold. (Bullet itself would
        // let a rolling wheel brake twice as hard as its friction.)
        if (setup.abs && impulse > 0.0f && info.m_raycastInfo.m_isInContact &&
            std::abs(forward_speed_) > ABS_MIN_SPEED) {
            const float share = w.front ? setup.absShareFront : setup.absShareRear;
            float grip = info.m_wheelsSuspensionForce * info.m_frictionSlip * dt * share;
            if (impulse > grip) {
                impulse = grip;
                abs_active_ = true;
            }
        }
        float hand = w.handbrake ? in.handbrake : 0.0f;
        impulse += hand * setup.handbrakeTorque / setup.wheelRadius * dt;
        info.m_frictionSlip = setup.tyreFriction * (1.0f + (setup.handbrakeFriction - 1.0f) * hand);
        car.setBrake(impulse, i);
        // Bullet's wheel either drives or brakes; a braked wheel gets no engine force.
        car.applyEngineForce(w.driven && impulse <= 0.0f ? wheelForce : 0.0f, i);
    }
}

// Air drag, and rolling resistance while a wheel touches the ground.
void Drivetrain::ApplyResistance() {
    btRaycastVehicle& car = *vehicle_->car;
    btRigidBody& chassis = *body_->bulletBody();
    btVector3 vel = chassis.getLinearVelocity();
    float speed = vel.length();
    if (speed > 1e-3f) {
        btVector3 force = -vel / speed * (setup.dragArea * speed * speed);
        bool grounded = false;
        for (int i = 0; i < car.getNumWheels(); ++i)
            grounded = grounded || car.getWheelInfo(i).m_raycastInfo.m_isInContact;
        if (grounded) {
            float fade = std::min(1.0f, speed / ROLLING_FADE_SPEED);
            force -=
                vel / speed * (setup.rollingResistance * setup.mass * PhysicsWorld::GRAVITY * fade);
        }
        chassis.applyCentralForce(force);
    }
}

// [SECTION] After the step: engine speed, listener, sound, wheel models

void Drivetrain::UpdateEngine(float dt) {
    btRigidBody& chassis = *body_->bulletBody();
    Vec3 forward = transform().forward();
    forward_speed_ = glm::dot(FromBt(chassis.getLinearVelocity()), forward);
    // Bullet's wheels roll with the ground, so the driven wheels turn with the car.
    wheel_speed_ = forward_speed_ / setup.wheelRadius;

    float ratio = setup.GearRatio(gear_) * setup.finalDrive;
    float drivelineRpm = wheel_speed_ * ratio * RPM_PER_RAD_S;
    float slipRpm = setup.idleRpm + throttle_ * (setup.launchRpm - setup.idleRpm);
    float freeRpm = setup.idleRpm + throttle_ * (setup.redLineRpm - setup.idleRpm);
    float follow = std::min(1.0f, dt / std::max(1e-3f, setup.engineLag));
    float e = engagement_;
    if (e >= 1.0f && drivelineRpm >= slipRpm) {
        rpm_ = drivelineRpm;  // clutch locked: the engine turns with the wheels
    } else {
        float target = drivelineRpm >= slipRpm ? drivelineRpm : slipRpm;
        target = e * target + (1.0f - e) * freeRpm;
        rpm_ += (target - rpm_) * follow;
    }
    rpm_ = std::clamp(rpm_, setup.idleRpm, setup.redLineRpm * OVER_REV);
}

void Drivetrain::AfterPhysicsStep(float dt) {
    if (!vehicle_ || !body_ || !body_->inWorld()) return;
    UpdateEngine(dt);
    if (listener_ && listener_ref_) listener_->SetArrows(rpm_, std::abs(forward_speed_));
    if (!sound_) sound_ = gameObject().GetComponent<CarSound>();
    if (sound_) sound_->Step(*this, *body_, dt);
    PlaceWheels();
}

void Drivetrain::PlaceWheels() {
    btRaycastVehicle& car = *vehicle_->car;
    for (int i = 0; i < car.getNumWheels() && i < static_cast<int>(wheelObjects.size()); ++i) {
        GameObject* o = wheelObjects[i].Get();
        if (!o) continue;
        // Bullet's wheel transform update also clears the wheel's ground contact, which the
        // brakes, the rolling resistance and the sounds read until the next step.
        btWheelInfo& info = car.getWheelInfo(i);
        const bool contact = info.m_raycastInfo.m_isInContact;
        car.updateWheelTransform(i, false);
        info.m_raycastInfo.m_isInContact = contact;
        const btTransform& t = car.getWheelInfo(i).m_worldTransform;
        o->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    }
}

}  // namespace tt
