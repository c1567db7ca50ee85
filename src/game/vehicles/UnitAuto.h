// UnitAuto: the game's component on the player's car, beside the vehicle package that
// simulates it: needles, gear display, dashboard light, stunt and help watch, speed
// achievements, the precise and first-gear conditions, and the reset after a granted help.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {

class ManagerPrefs;
class ManagerMenu;
class Camera;
class Material;
class Texture;
class Shader;

class UnitAuto : public Component, public DrivetrainListener {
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
    void SetArrows(float rpm, float speed) override;  // end of every drivetrain step
    void SetGear(int index);
    void OnLight();
    void OffLight();

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // For tests and tools
    int timeAchievementStunt() const { return _time_achievement_stunt; }
    int timeHelp() const { return _time_help; }
    bool flagHelp() const { return _flag_help; }

    // Needle set-up per car kind 0..5 (letters A..F): rest angles, the dials' end angles and
    // the values at those ends.
    struct Arrow {
        float angle_x, angle_y, angle_z;
        float rpm_angle_max, speed_angle_max;
        float rpm_value_max, speed_value_max;  // rpm, km/h
    };
    static constexpr std::array<Arrow, 6> ARROW_ = {{
        {16, 0, 44, -210, -228, 8000, 180},
        {10, 0, 0, -114, -180, 7000, 200},
        {25, 0, 40, -208, -218, 8000, 180},
        {10, 0, 34, -222, -212, 8000, 200},
        {23, 0, 40, -224, -216, 8000, 200},
        {18, 0, 44, -222, -220, 5000, 240},
    }};
    static constexpr float SPEED_FACTOR_ = KMH_PER_MPS;  // m/s to km/h
    static constexpr float ROTATION_ACHIEVEMENT_STUNT_MIN_ = 135.0f;
    static constexpr float ROTATION_ACHIEVEMENT_STUNT_MAX_ = 225.0f;
    static constexpr int TIME_ACHIEVEMENT_STUNT_ = 30;
    static constexpr float ROTATION_HELP_MIN_ = 90.0f;
    static constexpr float ROTATION_HELP_MAX_ = 270.0f;
    static constexpr int TIME_HELP_ = 60;
    static constexpr float SPEED_PRECISE_ = 5.0f;  // m/s; a touch above it is an accident
    // Below the lowest ground of any tile (the sea lies at -11 m) the car has left the world:
    // it is held where it is, so that the help offer finds it there.
    static constexpr float POSITION_FALL_Y_ = -15.0f;
    // Driven back along the route, facing back, faster than this for more steps than this:
    // the wrong-way sign.
    static constexpr float SPEED_WRONG_WAY_ = 2.0f;  // m/s
    static constexpr int TIME_WRONG_WAY_ = 150;      // 3 s
    bool isWrongWay() const { return _is_wrong_way; }
    bool isFallen() const { return _is_fallen; }

  private:
    void SetShader(const Shader* shader);
    void WatchWay();
    void HoldBelowTheWorld();
    // The car's own body and drivetrain, looked up once.
    Rigidbody* Body();
    const Drivetrain* DrivetrainOfCar();

    Transform* _transform = nullptr;
    Ref<ManagerPrefs> _manager_prefs;
    Ref<ManagerMenu> _manager_menu;
    const Shader* _shader_dashboard_off = nullptr;
    const Shader* _shader_dashboard_on = nullptr;
    float _arrow_angle_x = 0, _arrow_angle_y = 0, _arrow_angle_z = 0;
    float _scale_rpm = 0, _scale_speed = 0, _max_rpm = 0, _max_speed = 0;
    int _index_achievement_a = 0, _index_achievement_b = 1, _index_achievement_c = 2;
    int _speed_achievement_a = 0, _speed_achievement_b = 0, _speed_achievement_c = 0;
    int _time_achievement_stunt = 0;
    int _time_help = 0;
    int _time_wrong_way = 0;
    bool _is_wrong_way = false;
    bool _is_fallen = false;
    bool _is_start = true;
    bool _flag_help = false;
    Vec3 _velocity_step{0.0f};  // the body's velocity before the running physics step
    Ref<Rigidbody> _body;
    Ref<Drivetrain> _drivetrain;
};

}  // namespace tt
