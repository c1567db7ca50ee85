// Light: the directional sun (shines along its object's +z), a point light (street lights)
// or a spot light (head lights: a cone along its object's +z with a soft edge). Each object
// is lit by at most MAX_POINT_LIGHTS point and spot lights, nearest first.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace tt {

class Renderer;

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  public:
    // Per drawn object: a 100 m road tile under lamps 15 m apart has seven in its range, and
    // a light left out ends in a hard step where the next object begins.
    static constexpr int MAX_POINT_LIGHTS = 8;

    Light() = default;
    explicit Light(LightType t) : type(t) {}

    LightType type = LightType::Point;
    Color color = WHITE;
    float intensity = 1.0f;
    float range = 10.0f;  // point and spot lights: metres at which the light has faded to nothing
    // Spot lights: the cone's full angle in degrees, and the inner angle within which it
    // shines at full strength; between the two it fades out.
    float spotAngle = 60.0f;
    float innerSpotAngle = 40.0f;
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
