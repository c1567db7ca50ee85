/*
 * Converts between parent-relative and world placements, and works out world values only when they
 * are read. Setters store nothing but local values and then mark the subtree, while readers climb
 * through the parents and refresh what they need. Matrix, rotation and inverse each have a stale
 * flag, so a change to a local value must be followed by the matching mark or readers keep the old
 * result. Changes of parent go through the scene, as does the order of root objects.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace tt {

namespace {

// parent × local for two placements whose last rows are (0, 0, 0, 1), as every transform's
// are: the terms of the product that this row makes zero are left out, the rest summed in
// the same order.
Mat4 PlacementProduct(const Mat4& parent, const Mat4& local) {
    Mat4 out;
    for (int c = 0; c < 3; ++c)
        out[c] = parent[0] * local[c][0] + parent[1] * local[c][1] + parent[2] * local[c][2];
    // Only this column adds parent[3], because a position has w = 1 while the three axis columns
    // have w = 0.
    out[3] =
        parent[0] * local[3][0] + parent[1] * local[3][1] + parent[2] * local[3][2] + parent[3];
    return out;
}

}  // namespace

void Transform::Refresh() const {
    // Translation x rotation x scale, written out: the rotation's columns scaled, the
    // translation in the last column.
    Mat4 local = glm::mat4_cast(local_rotation_);
    local[0] *= local_scale_.x;
    local[1] *= local_scale_.y;
    local[2] *= local_scale_.z;
    local[3] = Vec4(local_position_, 1.0f);
    // Reading the parent through world() refreshes stale ancestors first, which keeps the rule
    // that a fresh transform has fresh ancestors.
    world_.matrix = parent_ ? PlacementProduct(parent_->world().matrix, local) : local;
    stale_ = false;
    // The rotation flag is left alone: the matrix uses the local rotation, so the world rotation
    // can stay unread.
    inverse_stale_ = true;
    ++world_version_;
}

Quat Transform::rotation() const {
    if (rotation_stale_) {
        world_.rotation =
            parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
        rotation_stale_ = false;
    }
    return world_.rotation;
}

void Transform::MarkSubtreeStale() {
    stale_ = true;
    inverse_stale_ = true;
    for (Transform* c : children_) c->MarkStale();
}

void Transform::MarkSubtreeTurned() {
    stale_ = true;
    rotation_stale_ = true;
    inverse_stale_ = true;
    for (Transform* c : children_) c->MarkTurned();
}

const Mat4& Transform::worldToLocalMatrix() const {
    const Mat4& m = world().matrix;
    // world() has to run before this test, since a refresh is what marks the inverse stale.
    if (inverse_stale_) {
        inverse_ = glm::inverse(m);
        inverse_stale_ = false;
    }
    return inverse_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::SetPosition(const Vec3& world) {
    // With an unturned parent at x = 10 and scale 2, world x = 14 is stored as (14 - 10) / 2 = 2.
    local_position_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    MarkStale();
}

void Transform::SetRotation(const Quat& world) {
    local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    MarkTurned();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vec3& v, Space relativeTo) {
    // Only the rotation is applied to v, so scale does not change the distance moved.
    Vec3 delta = relativeTo == Space::Self ? rotation() * v : v;
    SetPosition(position() + delta);
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    Quat q = QuatFromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left.
        local_rotation_ = glm::normalize(local_rotation_ * q);
        MarkTurned();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;  // looking at itself: keep the rotation
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A destroyed object is freed with its old tree; one put under a destroyed parent would be
    // freed without its callbacks.
    if (owner_.IsDestroyed() || (parent && parent->gameObject().IsDestroyed())) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Both are read before the move, because afterwards the same local values would resolve
    // against the new parent.
    Vec3 pos = position();
    Quat rot = rotation();
    owner_.scene().Reparent(owner_, parent);
    MarkTurned();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
    }
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    return owner_.scene().RootIndex(owner_);
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_.scene().SetRootIndex(owner_, index);
        return;
    }
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // The index counts places after the removal: moving A to 2 in A, B, C leaves B, C and gives B,
    // C, A.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(const char* childName) const {
    for (Transform* c : children_)
        if (c->owner_.name() == childName && !c->owner_.IsDestroyed()) return c;
    return nullptr;
}

}  // namespace tt
