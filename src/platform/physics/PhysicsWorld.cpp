// PhysicsWorld on Bullet.
//
// [SECTION] Helpers
// [SECTION] World: construction
// [SECTION] Entering and leaving
// [SECTION] The step
// [SECTION] Contacts and triggers
// [SECTION] Ray casts
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace tt {

// [SECTION] Helpers

namespace {

constexpr float CONTACT_DISTANCE = 0.01f;   // a manifold point this close counts as touching
constexpr float TELEPORT_DISTANCE = 1e-4f;  // a dynamic body moved further by code is placed
constexpr float TELEPORT_ROTATION = 1e-6f;  // 1 - |q·q'| beyond which it is turned

// Broadphase pairs: the group masks, and never two parts of one body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both sides must accept each other, so clearing one bit in one object's mask is enough to
        // drop the pair.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const PhysicsProxy* pa = ProxyOf(static_cast<btCollisionObject*>(a->m_clientObject));
        const PhysicsProxy* pb = ProxyOf(static_cast<btCollisionObject*>(b->m_clientObject));
        // A riding trigger carries its owner in body, so it does not report the body it rides on.
        // Scenery has no body and passes.
        return !(pa && pb && pa->body && pa->body == pb->body);
    }
};

// Multiplies the local scales up to the root, axis by axis and without regard to rotations between
// them: 2 under a parent of 3 gives 6.
Vec3 WorldScale(const Transform& t) {
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) s *= p->localScale();
    return s;
}

// The search starts at the collider's own object, so a body there wins over one on an ancestor.
Rigidbody* FindBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

// Where the collider's shape sits in the world.
btTransform ColliderFrame(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(c.center), t.rotation());
}

// Bullet puts a body's origin at its centre of mass, so the object's pose is followed by the
// offset in the object's own frame. OnFixedStep undoes this when it copies the pose back.
btTransform BodyFrame(const Rigidbody& rb, const Vec3& com) {
    const Transform& t = rb.transform();
    return ToBt(t.position(), t.rotation()) * btTransform(btQuaternion::getIdentity(), ToBt(com));
}

// Identifies two touching proxies and the children involved. Ids count upward, so a new proxy is
// not mistaken for a freed one as it could be if addresses were compared.
struct PairKey {
    std::uint32_t a, b;
    int ca, cb;
    bool operator==(const PairKey& o) const {
        return a == o.a && b == o.b && ca == o.ca && cb == o.cb;
    }
};
struct PairHash {
    std::size_t operator()(const PairKey& k) const {
        // The ids fill the two halves of the word and the child indices are mixed in over them.
        // Different keys may share a hash; operator== still tells them apart.
        std::uint64_t h = (std::uint64_t(k.a) << 32) ^ k.b;
        h ^= (std::uint64_t(std::uint32_t(k.ca)) * 0x9E3779B97F4A7C15ull) ^ std::uint32_t(k.cb);
        return std::hash<std::uint64_t>()(h);
    }
};
using PairSet = std::unordered_set<PairKey, PairHash>;

// One side of a contact, held by handles: callbacks may destroy anything.
struct Side {
    Ref<GameObject> colliderObject;
    Ref<GameObject> bodyObject;
    Ref<Collider> collider;
    Ref<Rigidbody> body;
    Vec3 velocity{0.0f};
};

struct Event {
    bool trigger = false;
    Side a, b;
    Vec3 point{0.0f};
    Vec3 normalOnB{0.0f};  // from b toward a
};

template <class Fn>
void ForEachReceiver(const Side& side, Fn&& fn) {
    // A collider below its body reaches two objects, its own and the body's. When both are the
    // same object the second is dropped, so that its components are not called twice.
    GameObject* targets[2] = {side.colliderObject.Get(), side.bodyObject.Get()};
    if (targets[1] == targets[0]) targets[1] = nullptr;
    for (GameObject* o : targets) {
        if (!o || !o->activeInHierarchy()) continue;
        // The components are copied into handles first, because a callback may add or remove
        // components and upset a walk over the live list. One that has died or been disabled
        // meanwhile is skipped.
        std::vector<Ref<Component>> list;
        for (auto& c : o->components()) list.emplace_back(c.get());
        for (auto& r : list)
            if (Component* c = r.Get(); c && c->isActiveAndEnabled()) fn(*c);
    }
}

}  // namespace

// [SECTION] World: construction

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s) : scene(s) {
        world.setGravity(btVector3(0, -GRAVITY, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Scenery never moves: only active objects need their bounds every step.
        world.setForceUpdateAllAabbs(false);
        // New pairs are found once per step for all moved objects together, rather than by a
        // search of both trees for every object that moves.
        broadphase.m_deferedcollide = true;
        // A moving object's bounds in the tree reach half its size ahead in the direction it
        // moves, so a car at road speed is re-sorted every few steps rather than every step.
        broadphase.m_prediction = 1.0f;
    }
    ~Impl() {
        // Members are destroyed in reverse order, so the proxies and their Bullet objects would go
        // before the world that still lists them. They are therefore taken out of it here.
        for (auto& [raw, p] : proxies)
            if (p->inWorld) world.removeCollisionObject(p->object.get());
    }

    Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Keeps pointers to the four members above, which must stay declared before it so that they
    // are built earlier and outlive it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    // Owns the proxies, keyed by their own address so that one can be freed from its plain
    // pointer. Each proxy is allocated by itself, so growth of the map does not move it and the
    // user pointers held by Bullet stay valid.
    std::unordered_map<PhysicsProxy*, std::unique_ptr<PhysicsProxy>> proxies;
    // Scenery and triggers without a body are not listed, so the step does not follow their
    // transforms.
    std::vector<PhysicsProxy*> moving;  // bodies and riding triggers in the world
    std::vector<Rigidbody*> dirtyBodies;
    std::vector<Collider*> dirtyColliders;
    std::vector<PhysicsStepListener*> listeners;
    // The pairs touching at the end of the last step; a pair missing here counts as newly begun.
    PairSet contacts, triggers;
    // The step's scratch lists, kept so that their storage is reused.
    PairSet now_contacts, now_triggers;
    std::vector<Event> events;
    std::vector<PhysicsStepListener*> calling;
    std::vector<std::pair<btScalar, const btCollisionObject*>> ray_candidates;
    std::uint32_t nextId = 1;
    bool warnedConcave = false;

    PhysicsProxy& NewProxy(PhysicsProxy::Kind kind) {
        auto owned = std::make_unique<PhysicsProxy>();
        PhysicsProxy& p = *owned;
        p.kind = kind;
        p.id = nextId++;
        proxies.emplace(&p, std::move(owned));
        return p;
    }
    void FreeProxy(PhysicsProxy* p) {
        // The Bullet object must leave the world before erasing the proxy destroys it.
        Remove(*p);
        proxies.erase(p);
    }

    void Remove(PhysicsProxy& p) {
        if (!p.inWorld) return;
        world.removeCollisionObject(p.object.get());
        p.inWorld = false;
        // The last entry fills the gap, so the order of the list is not kept and nothing may be
        // removed while the step walks it.
        auto it = std::find(moving.begin(), moving.end(), &p);
        if (it != moving.end()) {
            *it = moving.back();
            moving.pop_back();
        }
    }

    void Add(PhysicsProxy& p, int group, int mask, bool moves) {
        // rigid() is null for the plain object of a riding trigger, which Bullet takes in by
        // another call.
        if (btRigidBody* body = p.rigid())
            world.addRigidBody(body, group, mask);
        else
            world.addCollisionObject(p.object.get(), group, mask);
        p.inWorld = true;
        if (moves) moving.push_back(&p);
    }

    void RebuildBody(PhysicsProxy& p);
    void RemovePart(PhysicsProxy& p, Collider& c);
    // A body waits in the queue once however many of its colliders change, so it is rebuilt once
    // for all of them.
    void Requeue(Rigidbody& rb) {
        if (std::find(dirtyBodies.begin(), dirtyBodies.end(), &rb) == dirtyBodies.end())
            dirtyBodies.push_back(&rb);
    }
    void EnterCollider(Collider& c);
    void Flush();
    void CollectContacts(std::vector<Event>& out);
};

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

// The scene must already hold the service; without it the program ends here rather than returning.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* w = scene.GetService<PhysicsWorld>()) return *w;
    // Added here, the service would change the list that the frame may be walking.
    Log("PHYSICS", "a body or collider in a scene without the physics service");
    std::abort();
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return impl_->world;
}
Vec3 PhysicsWorld::gravity() const {
    return FromBt(impl_->world.getGravity());
}
// Bullet also passes the new value to the active bodies in the world, except those flagged
// BT_DISABLE_WORLD_GRAVITY, which is how bodies without useGravity stay unaffected.
void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->world.setGravity(ToBt(g));
}
int PhysicsWorld::bodyCount() const {
    // Counts scenery and triggers as well as bodies.
    return impl_->world.getNumCollisionObjects();
}

void PhysicsWorld::AddStepListener(PhysicsStepListener* l) {
    auto& v = impl_->listeners;
    if (std::find(v.begin(), v.end(), l) == v.end()) v.push_back(l);
}
void PhysicsWorld::RemoveStepListener(PhysicsStepListener* l) {
    auto& v = impl_->listeners;
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}

// [SECTION] Entering and leaving

void PhysicsWorld::Attach(Rigidbody& rb) {
    // Calling this again for an attached body does nothing, so MarkDirty can call it each time.
    if (rb.proxy_) return;
    rb.world_ = this;
    PhysicsProxy& p = impl_->NewProxy(PhysicsProxy::BODY);
    p.body = &rb;
    p.compound = std::make_unique<btCompoundShape>();
    // The mass of 1 and the empty compound are placeholders; RebuildBody sets both from the
    // component before the body enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, p.compound.get());
    p.object = std::make_unique<btRigidBody>(info);
    p.object->setUserPointer(&p);
    rb.proxy_ = &p;
}

// Only queues the body. Changes made before the next step or ray cast are gathered into one
// rebuild by the flush.
void PhysicsWorld::MarkDirty(Rigidbody& rb) {
    Attach(rb);
    rb.proxy_->wanted = true;
    impl_->Requeue(rb);
}

void PhysicsWorld::MarkDirty(Collider& c) {
    c.world_ = this;
    c.live_ = true;
    auto& v = impl_->dirtyColliders;
    if (std::find(v.begin(), v.end(), &c) == v.end()) v.push_back(&c);
}

void PhysicsWorld::Leave(Rigidbody& rb) {
    if (!rb.proxy_) return;
    rb.proxy_->wanted = false;
    impl_->RebuildBody(*rb.proxy_);  // out of the world, parts released
}

void PhysicsWorld::Leave(Collider& c) {
    c.live_ = false;
    // The collider's own proxy is taken out but kept, so that enabling it again can reuse it.
    if (c.proxy_) impl_->Remove(*c.proxy_);
    // The body is read before RemovePart, which clears c.body_, so that it can still be queued
    // afterwards.
    if (Rigidbody* rb = c.body_; rb && rb->proxy_) {
        impl_->RemovePart(*rb->proxy_, c);  // out at once; mass settles at the flush
        impl_->Requeue(*rb);
    }
}

void PhysicsWorld::Forget(Rigidbody& rb) {
    Release(rb);
    // Its colliders become scenery or join another body at the next flush.
    std::vector<Collider*> below;
    // Disabled colliders are collected too but skipped below; they queue themselves when enabled.
    rb.gameObject().GetComponentsInChildren<Collider>(below, true);
    for (Collider* c : below)
        if (c->live_) MarkDirty(*c);
}

void PhysicsWorld::Forget(Collider& c) {
    // Leave comes first because it queues the body for a new mass; Release clears body_ without
    // queueing anything.
    Leave(c);
    Release(c);
}

void PhysicsWorld::Release(Rigidbody& rb) {
    auto& v = impl_->dirtyBodies;
    // The queue holds plain pointers, so the entry must go before the component does.
    v.erase(std::remove(v.begin(), v.end(), &rb), v.end());
    if (!rb.proxy_) return;
    rb.proxy_->wanted = false;
    // With wanted false this only tears down, clearing body_ in the colliders while the proxy
    // still exists.
    impl_->RebuildBody(*rb.proxy_);
    impl_->FreeProxy(rb.proxy_);
    rb.proxy_ = nullptr;
}

void PhysicsWorld::Release(Collider& c) {
    auto& v = impl_->dirtyColliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    c.live_ = false;
    if (c.body_ && c.body_->proxy_) impl_->RemovePart(*c.body_->proxy_, c);
    c.body_ = nullptr;
    if (c.proxy_) impl_->FreeProxy(c.proxy_);
    c.proxy_ = nullptr;
}

void PhysicsWorld::Impl::RemovePart(PhysicsProxy& p, Collider& c) {
    // One collider can own several children. Going from the end, the child moved into a hole has
    // already been checked: removing B from [A, B, C, B] first drops index 3, then puts C at index
    // 1 and leaves [A, C].
    for (int i = static_cast<int>(p.parts.size()) - 1; i >= 0; --i)
        if (p.parts[i] == &c) {
            // Bullet moves the last child into the hole; the owners follow suit.
            p.compound->removeChildShapeByIndex(i);
            p.parts[i] = p.parts.back();
            p.parts.pop_back();
        }
    if (c.body_ == p.body) c.body_ = nullptr;
}

// Takes the body apart completely and, if it is still wanted, builds it anew from the colliders
// below it. The Bullet object is reused, so a dynamic body keeps its velocity through a rebuild.
void PhysicsWorld::Impl::RebuildBody(PhysicsProxy& p) {
    Rigidbody& rb = *p.body;
    btRigidBody* b = p.rigid();
    // Leaving the world first makes Bullet drop the contacts cached against the old children, and
    // lets the body come back under another group.
    Remove(p);
    // A collider that another body has claimed in the meantime keeps its new owner.
    for (Collider* c : p.parts)
        if (c->body_ == &rb) c->body_ = nullptr;
    p.parts.clear();
    while (p.compound->getNumChildShapes() > 0)
        p.compound->removeChildShapeByIndex(p.compound->getNumChildShapes() - 1);
    if (!p.wanted) return;

    p.kinematic = rb.isKinematic;
    // A kinematic body is not turned by forces, so its frame can simply be the object's own.
    p.comOffset = p.kinematic ? Vec3(0.0f) : rb.centerOfMass;
    btTransform frame = BodyFrame(rb, p.comOffset);
    // Brings world poses into the body's frame. With the centre of mass at height 0.5 and a
    // collider centred at 1.0, unrotated and unscaled, the child sits at 0.5.
    btTransform inv = frame.inverse();
    std::vector<Collider*> below;
    rb.gameObject().GetComponentsInChildren<Collider>(below, true);
    for (Collider* c : below) {
        // Colliders below a nested Rigidbody belong to that one, and triggers keep a proxy of
        // their own.
        if (!c->live_ || c->isTrigger || FindBody(*c) != &rb) continue;
        // Bullet's triangle meshes are not made for bodies moved by forces. The collider does not
        // fall back to scenery either, and the warning appears once per world.
        if (c->isConcave() && !p.kinematic) {
            if (!warnedConcave)
                Log("PHYSICS", "mesh collider on dynamic body '{}' left out",
                    rb.gameObject().name());
            warnedConcave = true;
            continue;
        }
        if (c->proxy_) Remove(*c->proxy_);  // it was scenery until now
        btCollisionShape* s = c->BuildShape(WorldScale(c->transform()));
        if (!s) continue;
        btTransform local = inv * ColliderFrame(*c);
        if (s->isCompound()) {
            // Flattened, so that every child maps back to its collider.
            auto* cs = static_cast<btCompoundShape*>(s);
            for (int i = 0; i < cs->getNumChildShapes(); ++i) {
                // Each child added gets one entry in parts at the same index; contacts and rays
                // find their collider through it. The child shapes themselves remain owned by the
                // collider.
                p.compound->addChildShape(local * cs->getChildTransform(i), cs->getChildShape(i));
                p.parts.push_back(c);
            }
        } else {
            p.compound->addChildShape(local, s);
            p.parts.push_back(c);
        }
        c->body_ = &rb;
    }
    // Adding a child only widens the bounds, so without this they would still cover parts that
    // were taken out.
    p.compound->recalculateLocalAabb();

    b->setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the difference between these two poses;
    // setting both keeps the placement from looking like motion.
    b->setInterpolationWorldTransform(frame);
    // Both flags are cleared because the body may have changed between kinematic and dynamic since
    // the last build.
    int flags = b->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (p.kinematic) {
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        // Must follow setMassProps, which marks a body of zero mass as static; these flags replace
        // that mark.
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    } else {
        // A mass of zero or less becomes 1, since Bullet would treat a massless body as static.
        float mass = rb.mass > 0.0f ? rb.mass : 1.0f;
        // Used when the body has no shape to compute from: the inertia of a solid sphere of radius
        // 1, two fifths of the mass, so 4 for a mass of 10.
        btVector3 inertia(0.4f * mass, 0.4f * mass, 0.4f * mass);
        if (!p.parts.empty()) p.compound->calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        b->setCollisionFlags(flags);
        b->updateInertiaTensor();
    }
    b->setDamping(rb.drag, rb.angularDrag);
    b->setFriction(rb.friction);
    b->setRestitution(rb.restitution);
    // Bullet must not put the body to sleep, or it would stop being stepped while resting.
    b->forceActivationState(DISABLE_DEACTIVATION);
    int group = p.kinematic ? PhysicsGroup::KINEMATIC : PhysicsGroup::DYNAMIC;
    // A kinematic body leaves out STATIC and KINEMATIC, so it passes through scenery and other
    // kinematic bodies.
    int mask = p.kinematic ? (PhysicsGroup::DYNAMIC | PhysicsGroup::TRIGGER | PhysicsGroup::RAY)
                           : (PhysicsGroup::SOLID | PhysicsGroup::TRIGGER | PhysicsGroup::RAY);
    Add(p, group, mask, true);
    // Set after Add, because addRigidBody gives the world's gravity to a dynamic body whose flag
    // is not yet set.
    if (rb.useGravity) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(world.getGravity());
    } else {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    p.placed = true;
    // Recording the pose just used keeps the next step from taking it for a move made by code.
    p.writtenPosition = rb.transform().position();
    p.writtenRotation = rb.transform().rotation();
}

// Sorts a live collider into one of three roles: part of a body, which is left to that body's
// rebuild; a trigger riding on a body; or an object that stays put, be it scenery or a free
// trigger.
void PhysicsWorld::Impl::EnterCollider(Collider& c) {
    Rigidbody* owner = FindBody(c);
    if (!c.isTrigger && owner) {
        if (c.proxy_) Remove(*c.proxy_);
        if (owner->proxy_) Requeue(*owner);  // else it joins when its body wakes
        return;
    }
    if (!c.proxy_) {
        PhysicsProxy& p = NewProxy(c.isTrigger ? PhysicsProxy::TRIGGER : PhysicsProxy::STATIC);
        p.collider = &c;
        c.proxy_ = &p;
    }
    PhysicsProxy& p = *c.proxy_;
    // Shape, flags and group may all change below, so the object leaves the world first.
    Remove(p);
    const bool riding_trigger = c.isTrigger && owner;
    // Riding triggers need a plain object and the others a rigid body. If a free trigger gains a
    // body above it, rigid() is not null while riding_trigger is true, so the old object is
    // dropped and one of the other type is made.
    if (p.object && (p.rigid() == nullptr) != riding_trigger) p.object.reset();
    if (!p.object) {
        // A rigid body of no mass: the car's wheel rays need a body to stand on.
        if (riding_trigger)
            p.object = std::make_unique<btCollisionObject>();
        else
            p.object = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, nullptr));
        p.object->setUserPointer(&p);
    }
    p.kind = c.isTrigger ? PhysicsProxy::TRIGGER : PhysicsProxy::STATIC;
    p.body = c.isTrigger ? owner : nullptr;
    btCollisionShape* s = c.BuildShape(WorldScale(c.transform()));
    // A mesh collider without triangles ends here; its proxy exists but stays out of the world.
    if (!s) return;
    btCollisionObject& o = *p.object;
    o.setCollisionShape(s);
    o.setWorldTransform(ColliderFrame(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    // Without a body the pose is taken only here, so scenery or a free trigger moved by code stays
    // where it was until Refresh.
    bool moves = p.body != nullptr;
    int flags =
        moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the contacts, which CollectContacts needs, but does not push anything
    // apart.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Sleeping objects are left out of the per-step bounds update that the constructor limits to
    // active ones.
    o.forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (c.isTrigger)
        Add(p, PhysicsGroup::TRIGGER,
            PhysicsGroup::DYNAMIC | PhysicsGroup::KINEMATIC | PhysicsGroup::TRIGGER |
                PhysicsGroup::RAY,
            moves);
    else
        Add(p, PhysicsGroup::STATIC,
            (c.hitByBodies ? PhysicsGroup::DYNAMIC : 0) | (c.hitByRays ? PhysicsGroup::RAY : 0),
            false);
}

void PhysicsWorld::Impl::Flush() {
    // Colliders go first because entering one may queue its body, which the second half then
    // rebuilds in the same turn. The lists are swapped out so that additions do not disturb the
    // walk. RebuildBody queues nothing, so the loop comes to an end.
    while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
        std::vector<Collider*> colliders;
        colliders.swap(dirtyColliders);
        for (Collider* c : colliders)
            if (c->live_) EnterCollider(*c);
        std::vector<Rigidbody*> bodies;
        bodies.swap(dirtyBodies);
        for (Rigidbody* rb : bodies)
            if (rb->proxy_ && rb->proxy_->wanted) RebuildBody(*rb->proxy_);
    }
}

void PhysicsWorld::Flush() {
    impl_->Flush();
}

// [SECTION] The step

void PhysicsWorld::OnFixedStep(float dt) {
    // The order matters: pending changes enter, transforms go to Bullet, the world steps, poses
    // come back, contacts are collected, and only then does game code run, first the listeners and
    // then the callbacks.
    Impl& m = *impl_;
    m.Flush();

    // Kinematic bodies and triggers to their transforms; code-moved dynamic bodies placed.
    for (PhysicsProxy* p : m.moving) {
        if (p->kind == PhysicsProxy::TRIGGER) {
            p->object->setWorldTransform(ColliderFrame(*p->collider));
            continue;
        }
        Rigidbody& rb = *p->body;
        // Counted anew each step by CollectContacts, for kinematic bodies too.
        rb.contact_count_ = 0;
        rb.contact_speed_ = 0.0f;
        btRigidBody* b = p->rigid();
        if (p->kinematic) {
            b->setWorldTransform(BodyFrame(rb, p->comOffset));  // velocity follows in the step
            continue;
        }
        const Transform& t = rb.transform();
        Vec3 pos = t.position();
        Quat rot = t.rotation();
        // Compared with the pose written after the last step, so an untouched body keeps Bullet's
        // own pose instead of one rounded by the trip through the transform. A body that is placed
        // keeps its velocity.
        if (glm::distance(pos, p->writtenPosition) > TELEPORT_DISTANCE ||
            1.0f - std::abs(glm::dot(rot, p->writtenRotation)) > TELEPORT_ROTATION) {
            btTransform frame = BodyFrame(rb, p->comOffset);
            b->setWorldTransform(frame);
            b->setInterpolationWorldTransform(frame);
        }
        // Read before the step, because the solver changes the velocity as soon as bodies collide.
        p->impactVelocity = FromBt(b->getLinearVelocity());
    }

    // With 0 substeps Bullet makes one step of exactly dt, without splitting or interpolating it.
    m.world.stepSimulation(dt, 0);
    ++step_count_;

    for (PhysicsProxy* p : m.moving) {
        if (p->kind != PhysicsProxy::BODY) continue;
        btRigidBody* b = p->rigid();
        if (p->kinematic) {
            // Bullet works out a kinematic body's velocity during the step, from the move made
            // above, so it can only be read now.
            p->impactVelocity = FromBt(b->getLinearVelocity());
            continue;
        }
        // Takes the centre of mass offset off again: a body at height 2 with an offset of 0.5,
        // unrotated, puts its object at 1.5.
        btTransform frame =
            b->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-p->comOffset));
        Transform& t = p->body->transform();
        t.SetPositionAndRotation(FromBt(frame.getOrigin()), FromBt(frame.getRotation()));
        // Read back from the transform rather than from Bullet, so that rounding inside the
        // transform does not look like a move by code.
        p->writtenPosition = t.position();
        p->writtenRotation = t.rotation();
    }

    std::vector<Event>& events = m.events;
    events.clear();
    // Everything is gathered before game code runs, since a listener or callback may remove bodies
    // and their manifolds with them.
    m.CollectContacts(events);

    std::vector<PhysicsStepListener*>& listeners = m.calling;
    // Works on a copy, as a listener may add or remove others. One removed during the round is
    // skipped by the search below, and one added waits for the next step.
    listeners = m.listeners;
    for (PhysicsStepListener* l : listeners)
        if (std::find(m.listeners.begin(), m.listeners.end(), l) != m.listeners.end())
            l->AfterPhysicsStep(dt);

    for (const Event& e : events) {
        if (e.trigger) {
            if (Collider* cb = e.b.collider.Get())
                ForEachReceiver(e.a, [&](Component& c) { c.OnTriggerEnter(*cb); });
            // Looked up again here, because the callbacks just made may have destroyed this
            // collider.
            if (Collider* ca = e.a.collider.Get())
                ForEachReceiver(e.b, [&](Component& c) { c.OnTriggerEnter(*ca); });
            continue;
        }
        auto make = [&](const Side& self, const Side& other, const Vec3& normal) {
            Collision col;
            col.collider = other.collider.Get();
            // If the collider is gone the body's object stands in, and for scenery that leaves
            // null.
            col.gameObject = col.collider ? &col.collider->gameObject() : other.bodyObject.Get();
            col.rigidbody = other.body.Get();
            // For a body moving at 20 into scenery at rest this is its full 20 along its own
            // direction; the other side gets the opposite.
            col.relativeVelocity = self.velocity - other.velocity;
            col.point = e.point;
            col.normal = normal;
            return col;
        };
        Collision forA = make(e.a, e.b, e.normalOnB);
        ForEachReceiver(e.a, [&](Component& c) { c.OnCollisionEnter(forA); });
        // Built after the first side's callbacks, so that anything they destroyed shows up as
        // null. The normal is turned round to point toward b.
        Collision forB = make(e.b, e.a, -e.normalOnB);
        ForEachReceiver(e.b, [&](Component& c) { c.OnCollisionEnter(forB); });
    }
}

// [SECTION] Contacts and triggers

void PhysicsWorld::Impl::CollectContacts(std::vector<Event>& out) {
    PairSet& nowContacts = now_contacts;
    PairSet& nowTriggers = now_triggers;
    nowContacts.clear();
    nowTriggers.clear();
    auto side = [](const PhysicsProxy& p, int child) {
        Side s;
        Collider* c = p.ColliderAt(child);
        s.collider = c;
        if (c) s.colliderObject = &c->gameObject();
        if (p.body) {
            s.body = p.body;
            s.bodyObject = &p.body->gameObject();
            // The speed before impact, as the solver has already altered the current one. Without
            // a body it stays zero.
            if (p.body->proxy_) s.velocity = p.body->proxy_->impactVelocity;
        }
        return s;
    };
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
        int k = -1;
        // Bullet keeps manifolds while objects are merely near. A negative distance is overlap, so
        // -0.02 and 0.005 count as touching and 0.02 does not. The first such point stands for the
        // whole manifold.
        for (int j = 0; j < mf->getNumContacts(); ++j)
            if (mf->getContactPoint(j).getDistance() <= CONTACT_DISTANCE) {
                k = j;
                break;
            }
        if (k < 0) continue;
        PhysicsProxy* a = ProxyOf(mf->getBody0());
        PhysicsProxy* b = ProxyOf(mf->getBody1());
        if (!a || !b) continue;
        const btManifoldPoint& pt = mf->getContactPoint(k);
        // The point's index names a compound child only on a body. Elsewhere it may be a triangle
        // or a part of one collider, so 0 is used.
        int ia = a->kind == PhysicsProxy::BODY ? pt.m_index0 : 0;
        int ib = b->kind == PhysicsProxy::BODY ? pt.m_index1 : 0;
        bool trigger = a->kind == PhysicsProxy::TRIGGER || b->kind == PhysicsProxy::TRIGGER;
        if (trigger) {
            // Bullet may name the two in either order; sorting by id, children included, gives the
            // same key each step and prevents a false new entry.
            if (a->id > b->id) {
                std::swap(a, b);
                std::swap(ia, ib);
            }
            PairKey key{a->id, b->id, ia, ib};
            // Recorded before the check against the last step, so a lasting overlap stays known.
            // Enter fires again only after a step without the pair.
            if (!nowTriggers.insert(key).second) continue;
            if (triggers.count(key)) continue;
            Event e;
            e.trigger = true;
            e.a = side(*a, ia);
            e.b = side(*b, ib);
            out.push_back(std::move(e));
            continue;
        }
        Vec3 va = a->body ? a->impactVelocity : Vec3(0.0f);
        Vec3 vb = b->body ? b->impactVelocity : Vec3(0.0f);
        float speed = glm::length(va - vb);
        // Done for each touching manifold, whether new or lasting, so the count is of manifolds
        // rather than of partners. The speed is the whole relative velocity, not just its share
        // along the normal.
        for (PhysicsProxy* p : {a, b})
            if (p->kind == PhysicsProxy::BODY) {
                p->body->contact_count_ += 1;
                p->body->contact_speed_ = std::max(p->body->contact_speed_, speed);
            }
        // The children are left at 0, so sliding from one part of a body to another is not a new
        // collision. Sides a and b keep Bullet's order, because the normal refers to b.
        PairKey key{std::min(a->id, b->id), std::max(a->id, b->id), 0, 0};
        if (!nowContacts.insert(key).second || contacts.count(key)) continue;
        Event e;
        e.a = side(*a, ia);
        e.b = side(*b, ib);
        e.point = FromBt(pt.getPositionWorldOnB());
        e.normalOnB = FromBt(pt.m_normalWorldOnB);
        out.push_back(std::move(e));
    }
    // This step's pairs become the last step's, and the old sets are cleared and refilled next
    // time.
    contacts.swap(nowContacts);
    triggers.swap(nowTriggers);
}

// [SECTION] Ray casts

namespace {

struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int child = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // A solid the ray starts inside is not hit (triangle meshes have no inside).
        if (r.m_hitFraction <= 0.0f && !r.m_collisionObject->getCollisionShape()->isConcave())
            return m_closestHitFraction;
        // For a box or sphere inside a compound Bullet reports the child's index here. A simple
        // shape gives no info, and -1 makes ColliderAt fall back to the first or only collider.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// The objects whose bounds a ray crosses, each with the fraction of the ray at which it enters
// them. The tree walk is set up as Bullet's own ray test sets it up.
struct RayCandidates : btBroadphaseRayCallback {
    RayCandidates(const btVector3& from, const btVector3& to,
                  const btCollisionWorld::RayResultCallback& filter,
                  std::vector<std::pair<btScalar, const btCollisionObject*>>& out)
        : from_(from), to_(to), filter_(filter), out_(out) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis gets a very large inverse in place of a division by zero.
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        // The direction has length 1 here, so this is the ray's length.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Applies the ray's own group and mask, so triggers are dropped here unless the query
        // asked for them.
        if (!filter_.needsCollision(o->getBroadphaseHandle())) return true;
        // btRayAabb reads this as the far limit of the ray and overwrites it with the entry
        // fraction, which is 0 when the ray starts inside the bounds.
        btScalar enter = 1.0f;
        btVector3 normal;
        // Missed bounds (the tree's are wider) are tried first, as if entered at once.
        if (!btRayAabb(from_, to_, proxy->m_aabbMin, proxy->m_aabbMax, enter, normal)) enter = 0.0f;
        out_.emplace_back(enter, o);
        return true;
    }

  private:
    btVector3 from_, to_;
    const btCollisionWorld::RayResultCallback& filter_;
    std::vector<std::pair<btScalar, const btCollisionObject*>>& out_;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float length, RaycastHit& hit,
                           QueryTriggers triggers) {
    float dl = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too. When nothing is found, hit is
    // left as the caller passed it.
    if (!(length > 0.0f) || !(dl > 0.0f)) return false;
    // Lets colliders queued since the last step be hit already.
    impl_->Flush();
    // The direction may have any length; it is brought to 1 first.
    Vec3 end = origin + direction / dl * length;
    NearestRay cb(ToBt(origin), ToBt(end));
    cb.m_collisionFilterGroup = PhysicsGroup::RAY;
    cb.m_collisionFilterMask = PhysicsGroup::SOLID;
    if (triggers == QueryTriggers::Collide) cb.m_collisionFilterMask |= PhysicsGroup::TRIGGER;
    // The nearest hit is what counts: the objects are tried nearest bounds first, and once
    // a hit is nearer than where the next object's bounds begin, none further can be nearer.
    const btVector3 from = ToBt(origin), to = ToBt(end);
    auto& candidates = impl_->ray_candidates;
    candidates.clear();
    RayCandidates walk(from, to, cb, candidates);
    impl_->world.getBroadphase()->rayTest(from, to, walk);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const btTransform from_frame(btQuaternion::getIdentity(), from);
    const btTransform to_frame(btQuaternion::getIdentity(), to);
    for (const auto& [enter, object] : candidates) {
        // With a hit at 0.3, an object entered at 0.25 is still tested, while one at 0.4 ends the
        // loop, as do all after it in the sorted list.
        if (cb.m_closestHitFraction == btScalar(0.0) || enter >= cb.m_closestHitFraction) break;
        btCollisionWorld::rayTestSingle(
            from_frame, to_frame, const_cast<btCollisionObject*>(object),
            object->getCollisionShape(), object->getWorldTransform(), cb);
    }
    if (!cb.hasHit()) return false;
    const PhysicsProxy* p = ProxyOf(cb.m_collisionObject);
    if (!p) return false;
    // Clears what an earlier cast may have left in the caller's struct, such as a body's velocity.
    hit = RaycastHit{};
    hit.collider = p->ColliderAt(cb.child);
    hit.gameObject = hit.collider ? &hit.collider->gameObject() : nullptr;
    hit.rigidbody = p->body;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld);
    // The fraction runs over the whole cast, so 0.25 of a length of 8 is a distance of 2.
    hit.distance = cb.m_closestHitFraction * length;
    if (p->body) hit.bodyVelocity = p->body->velocity();
    return true;
}

bool Physics::Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float length,
                      RaycastHit& hit, QueryTriggers triggers) {
    return PhysicsWorld::Of(scene).Raycast(origin, direction, length, hit, triggers);
}

}  // namespace tt
