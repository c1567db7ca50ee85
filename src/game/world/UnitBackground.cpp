/*
 * Keeps a panorama at a fixed distance in front of a camera while its height follows progress
 * through a level. Setup picks the pictures and the height range, SetPosition turns a route
 * position into a height, and Update applies that height each frame.
 */
#include "game/world/UnitBackground.h"

#include <algorithm>

#include "game/data/Constants.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

namespace {
void SetPicture(const Ref<GameObject>& part, const std::shared_ptr<Texture>& picture,
                const std::vector<std::shared_ptr<Mesh>>& meshes, int entry) {
    if (!part) return;
    auto* renderer = part->GetComponent<MeshRenderer>();
    if (!renderer) return;
    if (renderer->material()) renderer->material()->SetTexture(MAIN_TEX, picture);
    if (entry < static_cast<int>(meshes.size()) && meshes[entry]) renderer->mesh = meshes[entry];
}
}  // namespace

// The level must index the nine-entry height tables. Setup does not compute a height, so
// SetPosition has to follow it.
void UnitBackground::Setup(int level, Camera* camera) {
    _transform = &transform();
    _target = camera;
    const int entry = level - Constants::Level::BACKGROUND_FIRST;
    if (entry >= 0 && entry < static_cast<int>(texture.size())) {
        SetPicture(object_a, texture[entry], mesh_a, entry);
        SetPicture(object_b, texture[entry], mesh_b, entry);
    }
    _distance = std::max(1, Constants::Level::DISTANCE[level]);
    _position_y_start = POSITION_Y_START_[level];
    _position_y_end = POSITION_Y_END_[level];
    _position_y_delta = _position_y_end - _position_y_start;
}

// Positions outside the route are clamped. On level 2, halfway gives -9 + 12.2 * 0.5 = -2.9.
void UnitBackground::SetPosition(float value) {
    const float along = std::clamp(value, 0.0f, static_cast<float>(_distance));
    _position_y = _position_y_start + _position_y_delta * along / static_cast<float>(_distance);
}

void UnitBackground::Start() {
    _transform = &transform();
}

void UnitBackground::Update() {
    Camera* target = _target.Get();
    if (!target || !_transform) return;
    const Vec3 p = target->transform().position();
    // The camera's own height is ignored.
    _transform->SetPosition(Vec3(p.x, _position_y, p.z + POSITION_Z_));
}

}  // namespace tt
