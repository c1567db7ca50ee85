// UnitStop: a start or checkpoint marker across the road, one model per lane, fading with
// its distance from the player's car along z.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tt {

class GameLevel;
class Material;

class UnitStop : public Component {
  public:
    struct Kind {
        enum { KIND_A, KIND_B };
    };

    std::vector<Ref<GameObject>> models;  // one per possible lane, at least 4
    std::shared_ptr<Material> material;
    int kind = Kind::KIND_A;

    void Setup(float position, int lanes);
    void FixedUpdate() override;

    float alpha() const { return _alpha; }  // for tests and tools

    static constexpr float ALPHA_ = 0.9f;
    static constexpr float DISTANCE_ = 200.0f;

  private:
    Transform* _transform = nullptr;
    Ref<GameLevel> _game_level;
    Ref<GameObject> _unit_auto;
    Transform* _transform_unit_auto = nullptr;  // valid while _unit_auto lives
    float _distance = 0.0f;
    float _alpha = ALPHA_;
};

}  // namespace tt
