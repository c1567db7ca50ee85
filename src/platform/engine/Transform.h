// Transform: position, rotation and scale of a scene object, relative to its parent. The world
// matrix and rotation are cached: a change marks the transform and its subtree stale, and the
// next read recomputes them from the nearest fresh ancestor down.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace tt {

class GameObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }

    // Re-parents; the world placement is kept when worldPositionStays, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    Transform* Find(const char* childName) const;  // direct child by name

    Vec3 localPosition() const { return local_position_; }
    void SetLocalPosition(const Vec3& p) {
        local_position_ = p;
        MarkStale();
    }
    Quat localRotation() const { return local_rotation_; }
    void SetLocalRotation(const Quat& q) {
        local_rotation_ = glm::normalize(q);
        MarkTurned();
    }
    Vec3 localScale() const { return local_scale_; }
    void SetLocalScale(const Vec3& s) {
        local_scale_ = s;
        MarkStale();
    }
    Vec3 localEulerAngles() const { return EulerFromQuat(local_rotation_); }
    void SetLocalEulerAngles(const Vec3& d) {
        local_rotation_ = QuatFromEuler(d);
        MarkTurned();
    }

    Vec3 position() const { return Vec3(world().matrix[3]); }
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& d) { SetRotation(QuatFromEuler(d)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Moves by v, measured in the object's own axes (Self) or the world's.
    void Translate(const Vec3& v, Space relativeTo = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns the object so that its +z points at target.
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    const Mat4& localToWorldMatrix() const { return world().matrix; }
    // Changes whenever the world placement is recomputed, so that values derived from it
    // (a renderer's world bounds) can be cached against it.
    std::uint32_t worldVersion() const {
        world();
        return world_version_;
    }
    const Mat4& worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

  private:
    friend class Scene;
    friend class GameObject;
    struct World {
        Mat4 matrix{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The cached world placement, recomputed when stale. The world rotation is worked out
    // only when asked for (most parts are only ever drawn, which needs the matrix alone), and
    // stays while only positions and scales change.
    const World& world() const {
        if (stale_) Refresh();
        return world_;
    }
    void Refresh() const;
    // Marks this transform's matrix and its subtree's stale. A stale transform's subtree is
    // stale too (a child is refreshed only after its parent), so the walk stops at one already
    // stale. A turn marks the rotations too, by the same rule.
    void MarkStale() {
        if (!stale_) MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    void MarkTurned() {
        if (!stale_ || !rotation_stale_) MarkSubtreeTurned();
    }
    void MarkSubtreeTurned();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
    mutable World world_;
    mutable Mat4 inverse_{1.0f};
    mutable std::uint32_t world_version_ = 0;
    mutable bool stale_ = true;
    mutable bool rotation_stale_ = true;
    mutable bool inverse_stale_ = true;
};

}  // namespace tt
