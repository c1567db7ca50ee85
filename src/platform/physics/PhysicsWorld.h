// PhysicsWorld: the Bullet world of a scene, stepped by the engine's fixed step.
//
// Each OnFixedStep(dt): enter or leave bodies whose objects changed, move kinematic bodies
// and triggers to their transforms, one Bullet step of exactly dt, write dynamic bodies back
// to their transforms, run the step listeners (the car's drivetrain), then deliver
// OnCollisionEnter and OnTriggerEnter to the components of both objects.
// The engine runs fixed steps only while the time scale is above 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Service.h"
#include "platform/physics/Collision.h"

class btDiscreteDynamicsWorld;

namespace tt {

class Scene;
class Rigidbody;
class Collider;
struct PhysicsProxy;

// Called after every physics step, before the contact callbacks.
class PhysicsStepListener {
  public:
    virtual ~PhysicsStepListener() = default;
    virtual void AfterPhysicsStep(float dt) = 0;
};

enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld : public Service {
  public:
    static constexpr float GRAVITY = 9.81f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // The scene's world. The app adds it before anything physical is built; a body or
    // collider in a scene without it is a fault of the set-up and stops the program.
    static PhysicsWorld& Of(Scene& scene);

    void OnFixedStep(float dt) override;

    // Nearest hit along the ray; colliders the ray starts inside are not hit.
    bool Raycast(const Vec3& origin, const Vec3& direction, float length, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Ignore);

    void AddStepListener(PhysicsStepListener* listener);
    void RemoveStepListener(PhysicsStepListener* listener);

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    int bodyCount() const;  // Bullet collision objects in the world
    std::int64_t stepCount() const { return step_count_; }

    btDiscreteDynamicsWorld& bullet();
    // Enters pending bodies and colliders now (done before every step and ray cast).
    void Flush();

    // [SECTION] For Rigidbody and Collider
    void Attach(Rigidbody& body);  // creates its Bullet body (out of the world)
    void MarkDirty(Rigidbody& body);
    void MarkDirty(Collider& collider);
    void Leave(Rigidbody& body);     // out of the world at once
    void Leave(Collider& collider);  // out of the world (or its body's compound) at once
    void Forget(Rigidbody& body);    // destroyed: frees its proxy
    void Forget(Collider& collider);
    void Release(Rigidbody& body);  // freed: like Forget, without walking the hierarchy
    void Release(Collider& collider);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::int64_t step_count_ = 0;
};

// The ray cast of the game's code: Physics::Raycast(scene(), origin, direction, length, hit).
struct Physics {
    static bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float length,
                        RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace tt
