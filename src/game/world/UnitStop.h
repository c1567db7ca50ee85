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
    struct Kind { enum { KIND_A, KIND_B }; };

    std::vector<Ref<GameObject>> models;  // one per possible lane, at least 4
    std::shared_ptr<Material> material;
    int kind = Kind::KIND_A;

    void Setup(float position, int lanes);
    void FixedUpdate() override;

    static constexpr float ALPHA_ = 0.9f;
    static constexpr float DISTANCE_ = 200.0f;
};

}  // namespace tt
