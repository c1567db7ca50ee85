/*
 * Turns the settings of collider components into Bullet shapes and passes their life-cycle events
 * on to the scene's physics world. OnEnable only queues a collider; the world calls BuildShape
 * when it next flushes its queue, so settings take effect then and not when a field is assigned.
 * Bullet receives raw pointers, while the shapes stay owned by the collider that built them or,
 * for an unscaled triangle mesh, by the shared CollisionMesh.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace tt {

namespace {
Vec3 Abs(const Vec3& v) {
    return glm::abs(v);
}
float MaxOf(const Vec3& v) {
    return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z)));
}
}  // namespace

// [SECTION] Collider

void ShapeDeleter::operator()(btCollisionShape* s) const {
    delete s;
}

// After OnDestroy has run, this second Release finds no proxy, body or queue entry left and
// changes nothing.
Collider::~Collider() {
    if (world_) world_->Release(*this);
}

void Collider::Awake() {
    world_ = &PhysicsWorld::Of(scene());
}
void Collider::OnEnable() {
    PhysicsWorld::Of(scene()).MarkDirty(*this);
}
void Collider::OnDisable() {
    if (world_) world_->Leave(*this);
}
void Collider::OnDestroy() {
    if (world_) world_->Forget(*this);
}

// A disabled collider needs no queueing here, since OnEnable queues it and its settings are read
// afterwards.
void Collider::Refresh() {
    if (world_ && live_) world_->MarkDirty(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return body_;
}
bool Collider::inWorld() const {
    if (proxy_) return proxy_->inWorld;
    return body_ && body_->inWorld();
}

// [SECTION] Shapes

btCollisionShape* BoxCollider::BuildShape(const Vec3& scale) {
    // Bullet takes half extents, and a mirrored scale must not make them negative: size 2 at scale
    // -3 gives 3.
    shape_.reset(new btBoxShape(ToBt(Abs(size * scale) * 0.5f)));
    return shape_.get();
}

btCollisionShape* SphereCollider::BuildShape(const Vec3& scale) {
    // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives
    // 1.5.
    shape_.reset(new btSphereShape(radius * MaxOf(scale)));
    return shape_.get();
}

CompoundCollider& CompoundCollider::AddBox(const Vec3& c, const Vec3& s, const Quat& r) {
    parts.push_back({c, r, s, 0.0f});
    return *this;
}

CompoundCollider& CompoundCollider::AddSphere(const Vec3& c, float r) {
    parts.push_back({c, IDENTITY_ROTATION, Vec3(0.0f), r});
    return *this;
}

btCollisionShape* CompoundCollider::BuildShape(const Vec3& scale) {
    children_.clear();
    // With its own box tree a ray or a contact tests only the parts it comes near: a tile's
    // walls and buildings stand in one compound as long as the tile, and every wheel ray
    // falls within its bounds.
    auto* compound = new btCompoundShape(true);
    shape_.reset(compound);
    for (const Part& p : parts) {
        ShapePtr s;
        if (p.radius > 0.0f && p.size == Vec3(0.0f))
            s.reset(new btSphereShape(p.radius * MaxOf(scale)));
        else
            s.reset(new btBoxShape(ToBt(Abs(p.size * scale) * 0.5f)));
        compound->addChildShape(ToBt(p.center * scale, p.rotation), s.get());
        // btCompoundShape does not own its children; this list keeps them alive for it.
        children_.push_back(std::move(s));
    }
    return shape_.get();
}

// [SECTION] Triangle meshes

struct CollisionMesh::Data {
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

CollisionMesh::CollisionMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      data_(std::make_unique<Data>()) {
    // Drops an incomplete last triangle: 8 indices become 6.
    indices_.resize(indices_.size() / 3 * 3);
    for (auto& i : indices_)
        if (i >= vertices_.size()) i = 0;  // a bad index folds the triangle away
    // The shape stays null here, and MeshCollider then builds nothing.
    if (indices_.empty()) return;
    // Bullet reads the vertices and indices in place, so neither vector may change or move once
    // the shape exists.
    btIndexedMesh m;
    m.m_numTriangles = triangleCount();
    m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    m.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    m.m_numVertices = static_cast<int>(vertices_.size());
    m.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
    m.m_vertexStride = sizeof(Vec3);
    m.m_indexType = PHY_INTEGER;
    m.m_vertexType = PHY_FLOAT;
    data_->array.addIndexedMesh(m, PHY_INTEGER);
    data_->shape = std::make_unique<btBvhTriangleMeshShape>(&data_->array, true);
}

CollisionMesh::~CollisionMesh() = default;

btCollisionShape* CollisionMesh::shape() const {
    return data_->shape.get();
}

btCollisionShape* MeshCollider::BuildShape(const Vec3& scale) {
    shape_.reset();
    if (!mesh || !mesh->shape()) return nullptr;
    auto* bvh = static_cast<btBvhTriangleMeshShape*>(mesh->shape());
    // shape_ stays empty in this case, because the mesh owns what is returned.
    if (scale == Vec3(1.0f)) return bvh;  // the shared shape itself
    shape_.reset(new btScaledBvhTriangleMeshShape(bvh, ToBt(scale)));
    return shape_.get();
}

}  // namespace tt
