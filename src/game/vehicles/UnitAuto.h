// UnitAuto: the game's component on the player's car, beside the vehicle package that
// simulates it: needles, gear display, dashboard light, stunt and help watch, speed
// achievements, the precise and first-gear conditions, and the reset after a granted help.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tt {

class ManagerPrefs;
class ManagerMenu;
class Camera;
class Material;
class Texture;
class Shader;

class UnitAuto : public Component {
public:
    // [SECTION] Set in the car template
    Ref<Camera> camera_auto;
    Ref<Camera> camera_mirror;
    Transform* transform_arrow_rpm = nullptr;
    Transform* transform_arrow_speed = nullptr;
    std::shared_ptr<Material> material_dashboard, material_arrow, material_interior;
    Ref<GameObject> object_light;
    Ref<GameObject> object_digit;
    std::vector<std::shared_ptr<Texture>> texture;  // digit picture per gear index 0..7

    // [SECTION] Public state
    bool flag_stop = false;
    bool is_achievement_stunt = false;
    bool is_achievement_precise = true;
    bool is_achievement_engine = false;

    // [SECTION] Operations
    void Setup(int kind, ManagerPrefs* manager_prefs, ManagerMenu* manager_menu);
    void SetArrows(float rpm, float speed);  // end of every drivetrain step
    void SetGear(int index);
    void OnLight();
    void OffLight();

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace tt
