/*
 * Passes a component's lifecycle events to the scene's physics world and its motion calls straight
 * to the Bullet body held in the proxy. Neither world_ nor proxy_ is assigned here; the world, a
 * friend, owns the proxy. Without a proxy, motion reads give zero and writes do nothing.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace tt {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->Release(*this);
}

void Rigidbody::Awake() {
    PhysicsWorld::Of(scene()).Attach(*this);
}
void Rigidbody::OnEnable() {
    PhysicsWorld::Of(scene()).MarkDirty(*this);
}
void Rigidbody::OnDisable() {
    if (world_) world_->Leave(*this);
}
void Rigidbody::OnDestroy() {
    if (world_) world_->Forget(*this);
}

void Rigidbody::Refresh() {
    // Only marks the body; the world re-reads the settings at its next Flush.
    if (world_ && proxy_ && proxy_->wanted) world_->MarkDirty(*this);
}

bool Rigidbody::inWorld() const {
    return proxy_ && proxy_->inWorld;
}
btRigidBody* Rigidbody::bulletBody() const {
    return proxy_ ? proxy_->rigid() : nullptr;
}

Vec3 Rigidbody::velocity() const {
    return proxy_ ? FromBt(proxy_->rigid()->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    // Tests the proxy's flag, not isKinematic, which can already differ before the body re-enters
    // the world.
    if (!proxy_ || proxy_->kinematic) return;
    proxy_->rigid()->setLinearVelocity(ToBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
    return proxy_ ? FromBt(proxy_->rigid()->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!proxy_ || proxy_->kinematic) return;
    proxy_->rigid()->setAngularVelocity(ToBt(w));
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!proxy_) return Vec3(0.0f);
    const btRigidBody* b = proxy_->rigid();
    // Bullet wants an offset from the centre of mass in world axes: spin (0,2,0) at offset (0,0,3)
    // adds (6,0,0).
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const Vec3& force) {
    if (proxy_ && !proxy_->kinematic) proxy_->rigid()->applyCentralForce(ToBt(force));
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint) {
    if (!proxy_ || proxy_->kinematic) return;
    btRigidBody* b = proxy_->rigid();
    // The offset also produces torque: force (0,10,0) at offset (2,0,0) gives (0,0,20).
    b->applyForce(ToBt(force), ToBt(worldPoint) - b->getCenterOfMassPosition());
}

void Rigidbody::AddTorque(const Vec3& torque) {
    if (proxy_ && !proxy_->kinematic) proxy_->rigid()->applyTorque(ToBt(torque));
}

}  // namespace tt
