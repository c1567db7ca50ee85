// Light: the directional sun (shines along its object's +z) or a point light (street lights,
// head lights). Each object is lit by at most MAX_POINT_LIGHTS point lights, nearest first.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace tt {

class Renderer;

enum class LightType { Directional, Point };

class Light : public Component {
  public:
    static constexpr int MAX_POINT_LIGHTS = 4;  // per drawn object

    Light() = default;
    explicit Light(LightType t) : type(t) {}

    LightType type = LightType::Point;
    Color color = WHITE;
    float intensity = 1.0f;
    float range = 10.0f;  // point lights: metres at which the light has faded to nothing
    // What the lamp is mounted on, an ancestor of the light's own object: it and everything
    // under it are left unlit by this light, as a car's body hides its own head lamps from
    // its cabin and they shine away from it. Null, or not an ancestor: it lights all in range.
    const Transform* mount = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

  private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
};

}  // namespace tt
