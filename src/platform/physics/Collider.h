// Colliders: the shapes of bodies, scenery and triggers.
//
// A collider belongs to the nearest Rigidbody on its object or an ancestor; with none it is
// static scenery. Trigger colliders never push: they report OnTriggerEnter when a body's
// collider or another trigger enters them (static scenery does not trigger). Shape settings
// are read when the collider enters the world; call Refresh after changing them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btCollisionShape;

namespace tt {

class PhysicsWorld;
class Rigidbody;
struct PhysicsProxy;

// Owns a Bullet shape without the game's code seeing Bullet.
struct ShapeDeleter {
    void operator()(btCollisionShape* s) const;
};
using ShapePtr = std::unique_ptr<btCollisionShape, ShapeDeleter>;

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0.0f};  // offset of the shape in the object's own frame
    // What static scenery meets: ray casts (the wheels' too) and bodies. Ground can be split
    // in two, an exact surface for the rays and a solid slab under it for the bodies.
    bool hitByRays = true;
    bool hitByBodies = true;
    void Refresh();

    Rigidbody* attachedRigidbody() const;  // the body it belongs to, or null
    bool inWorld() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Builds the Bullet shape at the given scale of the object (owned by the collider).
    virtual btCollisionShape* BuildShape(const Vec3& scale) = 0;
    virtual bool isConcave() const { return false; }

  protected:
    ShapePtr shape_;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsProxy* proxy_ = nullptr;  // own proxy when static or a trigger; owned by the world
    Rigidbody* body_ = nullptr;      // set while part of a body's compound
    bool live_ = false;              // between OnEnable and OnDisable
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f};  // full extents, metres
    btCollisionShape* BuildShape(const Vec3& scale) override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    btCollisionShape* BuildShape(const Vec3& scale) override;
};

// Several boxes and spheres acting as one collider (a car body from a low box and a cabin).
class CompoundCollider : public Collider {
  public:
    struct Part {
        Vec3 center{0.0f};
        Quat rotation = IDENTITY_ROTATION;
        Vec3 size{1.0f};  // box extents; a zero size with a radius makes a sphere
        float radius = 0.0f;
    };
    std::vector<Part> parts;
    CompoundCollider& AddBox(const Vec3& c, const Vec3& size, const Quat& r = IDENTITY_ROTATION);
    CompoundCollider& AddSphere(const Vec3& c, float radius);
    btCollisionShape* BuildShape(const Vec3& scale) override;

  private:
    std::vector<ShapePtr> children_;
};

// A triangle mesh, built once (per template) and shared by every collider that uses it.
class CollisionMesh {
  public:
    CollisionMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    btCollisionShape* shape() const;  // the shared unscaled shape

  private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    struct Data;
    std::unique_ptr<Data> data_;
};

// Static triangle mesh (road, scenery). On a dynamic body it is left out of the body.
class MeshCollider : public Collider {
  public:
    std::shared_ptr<const CollisionMesh> mesh;
    btCollisionShape* BuildShape(const Vec3& scale) override;
    bool isConcave() const override { return true; }
};

}  // namespace tt
