#include "platform/engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace tt {

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                 glm::scale(Mat4(1.0f), local_scale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(const Vec3& world) {
    local_position_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

void Transform::SetRotation(const Quat& world) {
    local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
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
    if (relativeTo == Space::Self)
        local_rotation_ = glm::normalize(local_rotation_ * q);
    else
        SetRotation(q * rotation());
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
