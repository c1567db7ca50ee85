/*
 * Lays out a marker for the level's lanes and fades it by its distance from the car. Setup finds
 * the car through the level, turns the marker and shows the models; until it has run, FixedUpdate
 * returns early.
 */
#include "game/world/UnitStop.h"

#include <cmath>

#include "game/world/GameLevel.h"
#include "platform/engine/Scene.h"
#include "platform/render/Material.h"

namespace tt {

void UnitStop::Setup(float position, int lanes) {
    if (!_game_level) _game_level = scene().FindObjectOfType<GameLevel>();
    _transform = &transform();
    if (_game_level) _unit_auto = _game_level->unit_auto;
    _transform_unit_auto = _unit_auto ? &_unit_auto->transform() : nullptr;
    // The start gate faces back along the road, toward the car that leaves it.
    _transform->SetLocalRotation(kind == Kind::KIND_A ? QuatFromEuler(Vec3(0, 180, 0))
                                                      : IDENTITY_ROTATION);
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
        if (!models[i]) continue;
        if (i < lanes) {
            models[i]->SetActive(true);
            // The move is added to the model's current place, so each Setup call shifts it again.
            models[i]->transform().Translate(Vec3(0, -position, 0), Space::Self);
        } else {
            models[i]->SetActive(false);
        }
    }
}

void UnitStop::FixedUpdate() {
    if (!_transform || !_unit_auto || !material) return;
    _distance = std::fabs(_transform->position().z - _transform_unit_auto->position().z);
    // Level with the car alpha is 0.9, at a distance of 100 it is 0.9 - 0.5 = 0.4, and from 180 on
    // it is zero or less.
    _alpha = ALPHA_ - _distance / DISTANCE_;  // not clamped: the shader draws nothing at <= 0
    Color color = material->color;
    color.a = _alpha;
    material->color = color;
}

}  // namespace tt
