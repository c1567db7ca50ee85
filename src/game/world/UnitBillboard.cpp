/*
 * Turns a board toward the main camera. Start looks the camera up once, the visibility notices
 * open and close the gate, and Update does the turning.
 */
#include "game/world/UnitBillboard.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

namespace tt {

void UnitBillboard::Start() {
    _transform = &transform();
    _target = Vec3(0.0f);
    Camera* main = Camera::main(scene());
    _camera_ref = main;
    _camera = main ? &main->transform() : nullptr;
}

void UnitBillboard::Update() {
    if (!_is_true || !_camera_ref || !_transform) return;
    const Vec3 camera = _camera->position();
    const Vec3 own = _transform->position();
    // The target at the board's own height turns it about the vertical axis only.
    _target = Vec3(camera.x, own.y, camera.z);
    // A camera straight above or below leaves no direction to look in, so the last rotation stays.
    if (glm::dot(_target - own, _target - own) > 1e-6f) _transform->LookAt(_target);
}

void UnitBillboard::OnBecameVisible() {
    SetEnabled(true);
    _is_true = true;
}

void UnitBillboard::OnBecameInvisible() {
    SetEnabled(false);
    _is_true = false;
}

}  // namespace tt
