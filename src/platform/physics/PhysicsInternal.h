// PhysicsInternal: what the physics and vehicle modules share about the Bullet side.
// Not for the game's code.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"

namespace tt {

class Rigidbody;
class Collider;

// Collision filter groups. Static scenery meets only dynamic bodies; kinematic bodies meet
// dynamic bodies and triggers; triggers meet everything that moves. Rays are a group of
// their own so that each object chooses whether rays see it.
namespace PhysicsGroup {
inline constexpr int DYNAMIC = 1 << 0;
inline constexpr int STATIC = 1 << 1;
inline constexpr int KINEMATIC = 1 << 2;
inline constexpr int TRIGGER = 1 << 3;
inline constexpr int RAY = 1 << 4;
inline constexpr int SOLID = DYNAMIC | STATIC | KINEMATIC;
}  // namespace PhysicsGroup

// One Bullet collision object and what it stands for.
struct PhysicsProxy {
    enum Kind { BODY, STATIC, TRIGGER };
    Kind kind = STATIC;
    std::uint32_t id = 0;
    Rigidbody* body = nullptr;     // BODY: the owner; TRIGGER: the body it rides on, or null
    Collider* collider = nullptr;  // STATIC and TRIGGER: the collider
    std::vector<Collider*> parts;  // BODY: owner of each compound child, by child index
    // A body (static ones of no mass, for the wheel rays to stand on), or for a trigger that
    // rides on a body a plain object: the step works out no velocity for it.
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;  // BODY
    bool wanted = false;                        // its component is live
    bool inWorld = false;
    bool kinematic = false;
    bool placed = false;         // kinematic or trigger pose set at least once
    Vec3 comOffset{0.0f};        // BODY: centre of mass in the object's frame
    Vec3 writtenPosition{0.0f};  // dynamic: pose last written to the transform
    Quat writtenRotation = IDENTITY_ROTATION;
    Vec3 impactVelocity{0.0f};  // velocity just before this step's contacts

    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
    // The collider behind a compound child (or the single collider).
    Collider* ColliderAt(int child) const {
        if (kind != BODY) return collider;
        if (child >= 0 && child < static_cast<int>(parts.size())) return parts[child];
        return parts.empty() ? nullptr : parts.front();
    }
};

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

}  // namespace tt
