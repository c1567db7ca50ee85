// Collision, RaycastHit: what the physics world reports about contacts and ray casts.
// Pointers are valid for the duration of the callback or until the next step.
#pragma once

#include "platform/engine/Math.h"

namespace tt {

class GameObject;
class Collider;
class Rigidbody;

// Handed to OnCollisionEnter of the components on both objects that began touching.
struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other body; null for static scenery
    Vec3 relativeVelocity{0.0f};       // own velocity minus the other's, just before impact
    Vec3 point{0.0f};                  // first contact point, world
    Vec3 normal{0.0f};                 // contact normal pointing from the other toward us
};

// Filled by Physics::Raycast for the nearest hit.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to; null if static
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Vec3 bodyVelocity{0.0f};  // that body's velocity (a kinematic body's move); zero if static
};

}  // namespace tt
