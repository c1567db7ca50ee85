#include "platform/engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace tt {

void Transform::Refresh() const {
    // Translation x rotation x scale, written out: the rotation's columns scaled, the
    // translation in the last column.
    Mat4 local = glm::mat4_cast(local_rotation_);
    local[0] *= local_scale_.x;
    local[1] *= local_scale_.y;
    local[2] *= local_scale_.z;
    local[3] = Vec4(local_position_, 1.0f);
    if (parent_) {
        const World& p = parent_->world();
        world_.matrix = p.matrix * local;
        world_.rotation = glm::normalize(p.rotation * local_rotation_);
    } else {
        world_.matrix = local;
        world_.rotation = local_rotation_;
    }
    stale_ = false;
    inverse_stale_ = true;
    ++world_version_;
}

void Transform::MarkSubtreeStale() {
    stale_ = true;
    inverse_stale_ = true;
    for (Transform* c : children_) c->MarkStale();
}

const Mat4& Transform::worldToLocalMatrix() const {
    const Mat4& m = world().matrix;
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
    local_position_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    MarkStale();
}

void Transform::SetRotation(const Quat& world) {
    local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    MarkStale();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vec3& v, Space relativeTo) {
    Vec3 delta = relativeTo == Space::Self ? rotation() * v : v;
    SetPosition(position() + delta);
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    Quat q = QuatFromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        local_rotation_ = glm::normalize(local_rotation_ * q);
        MarkStale();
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
    Vec3 pos = position();
    Quat rot = rotation();
    owner_.scene().Reparent(owner_, parent);
    MarkStale();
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
