// Rigidbody: puts an object and the colliders below it into the physics world as one body.
//
// Dynamic bodies are moved by the world and written back to the transform after every step;
// a transform moved by code between steps is taken over (a teleport keeps the velocity).
// Kinematic bodies follow their transform at every step and report the velocity they moved
// with. The body leaves the world when its object is switched off or destroyed and returns
// when switched on again.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btRigidBody;

namespace tt {

class PhysicsWorld;
struct PhysicsProxy;

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    // [SECTION] Settings, read when the body enters the world (call Refresh after changes)
    float mass = 1.0f;         // kg
    bool isKinematic = false;  // moved by its transform, not by forces
    bool useGravity = true;
    float drag = 0.0f;          // linear damping, fraction of velocity lost per second
    float angularDrag = 0.05f;  // angular damping, likewise
    float friction = 0.6f;
    float restitution = 0.0f;
    Vec3 centerOfMass{0.0f};  // in the object's own frame
    void Refresh();           // re-reads settings and colliders before the next step

    // [SECTION] Motion (world axes; angular in radians per second)
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);  // ignored for kinematic bodies
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    void AddForce(const Vec3& force);  // newtons, applied during the next step
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint);
    void AddTorque(const Vec3& torque);

    // [SECTION] Contacts of the last step (non-trigger colliders of other objects)
    int contactCount() const { return contact_count_; }
    float contactSpeed() const { return contact_speed_; }  // largest relative speed among them

    bool inWorld() const;
    btRigidBody* bulletBody() const;  // for the vehicle package; valid for the body's life

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsProxy* proxy_ = nullptr;  // owned by the world
    int contact_count_ = 0;
    float contact_speed_ = 0.0f;
};

}  // namespace tt
