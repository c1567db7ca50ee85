// UnitAuto: needles, gear display, dashboard light, the stunt and help watch, the speed
// achievements and the per-level achievement conditions of the player's car.
#include "game/vehicles/UnitAuto.h"

#include <algorithm>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/PaintMaterial.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace tt {

// When the template is instantiated, before Setup.
void UnitAuto::Awake() {
    _transform = &transform();
    _shader_dashboard_off = Shader::Find("Diffuse");
    _shader_dashboard_on = Shader::Find("Self-Illumin/Diffuse");
    _index_achievement_a = Constants::Achievements::INDEX_TRAINEE;
    _index_achievement_b = Constants::Achievements::INDEX_SCORCHER;
    _index_achievement_c = Constants::Achievements::INDEX_RACER;
    _speed_achievement_a = Constants::Achievements::VALUE[_index_achievement_a];
    _speed_achievement_b = Constants::Achievements::VALUE[_index_achievement_b];
    _speed_achievement_c = Constants::Achievements::VALUE[_index_achievement_c];
    _is_start = true;
    _flag_help = false;
}

// By the level world right after the car is created, with the current driver's car kind.
void UnitAuto::Setup(int kind, ManagerPrefs* manager_prefs, ManagerMenu* manager_menu) {
    _manager_prefs = manager_prefs;
    _manager_menu = manager_menu;
    if (kind >= 0 && kind < static_cast<int>(ARROW_.size())) {
        const Arrow& a = ARROW_[kind];
        _arrow_angle_x = a.angle_x;
        _arrow_angle_y = a.angle_y;
        _arrow_angle_z = a.angle_z;
        _scale_rpm = (a.angle_z - a.rpm_angle_max) / a.rpm_value_max;
        _scale_speed = (a.angle_z - a.speed_angle_max) / a.speed_value_max;
        _max_rpm = a.rpm_value_max;
        _max_speed = a.speed_value_max;
    }
    _time_achievement_stunt = 0;
    is_achievement_engine = false;
    is_achievement_stunt = false;
    is_achievement_precise = true;
    flag_stop = false;
    _time_wrong_way = 0;
    _is_wrong_way = false;
    _is_fallen = false;
}

// Called by the drivetrain at the end of each of its steps: engine rpm and forward m/s.
void UnitAuto::SetArrows(float rpm, float speed) {
    const float v = speed * SPEED_FACTOR_;
    // At most one speed achievement per step, the lowest one still open; only speed on the
    // wheels counts, never a fall.
    const Drivetrain* drivetrain = DrivetrainOfCar();
    bool onWheels = !drivetrain;
    for (int i = 0; drivetrain && i < static_cast<int>(drivetrain->setup.wheels.size()); ++i)
        onWheels = onWheels || drivetrain->wheelGrounded(i);
    if (ManagerPrefs* prefs = onWheels ? _manager_prefs.Get() : nullptr) {
        const auto counter = [&](int index) { return prefs->achievements[index]; };
        if (v >= _speed_achievement_a) {
            if (counter(_index_achievement_a) < _speed_achievement_a)
                prefs->SetAchievement(_index_achievement_a, _speed_achievement_a, false);
            else if (v >= _speed_achievement_b) {
                if (counter(_index_achievement_b) < _speed_achievement_b)
                    prefs->SetAchievement(_index_achievement_b, _speed_achievement_b, false);
                else if (v >= _speed_achievement_c &&
                         counter(_index_achievement_c) < _speed_achievement_c)
                    prefs->SetAchievement(_index_achievement_c, _speed_achievement_c, false);
            }
        }
    }
    if (transform_arrow_rpm)
        transform_arrow_rpm->SetLocalEulerAngles(Vec3(
            _arrow_angle_x, _arrow_angle_y, _arrow_angle_z - std::min(rpm, _max_rpm) * _scale_rpm));
    if (transform_arrow_speed)
        transform_arrow_speed->SetLocalEulerAngles(
            Vec3(_arrow_angle_x, _arrow_angle_y,
                 _arrow_angle_z - std::min(v, _max_speed) * _scale_speed));
}

Rigidbody* UnitAuto::Body() {
    if (!_body) _body = gameObject().GetComponent<Rigidbody>();
    return _body.Get();
}

const Drivetrain* UnitAuto::DrivetrainOfCar() {
    if (!_drivetrain) _drivetrain = gameObject().GetComponent<Drivetrain>();
    return _drivetrain.Get();
}

// Every physics step: the stunt count, the help offer, and the reset after a granted help.
void UnitAuto::FixedUpdate() {
    if (!_transform) return;
    if (Rigidbody* body = Body()) _velocity_step = body->velocity();
    const float r = _transform->eulerAngles().z;
    if (r > ROTATION_ACHIEVEMENT_STUNT_MIN_ && r < ROTATION_ACHIEVEMENT_STUNT_MAX_) {
        if (!is_achievement_stunt && ++_time_achievement_stunt > TIME_ACHIEVEMENT_STUNT_) {
            if (_manager_prefs)
                _manager_prefs->SetAchievement(Constants::Achievements::INDEX_STUNT, 1, false);
            is_achievement_stunt = true;
        }
    } else {
        _time_achievement_stunt = 0;
    }

    // The offer is made once per stay in trouble, and armed again only by a step upright.
    const bool trouble =
        (r > ROTATION_HELP_MIN_ && r < ROTATION_HELP_MAX_) || _transform->position().y < 0.0f;
    if (!trouble) {
        _flag_help = true;
        _time_help = 0;
    } else if (_flag_help && ++_time_help > TIME_HELP_ &&
               (!_manager_menu || _manager_menu->isDriving())) {
        // Not in the step after the driving screen was left (the pause takes hold at that
        // step): the offer then comes in the first step of driving again.
        _flag_help = false;
        if (_manager_menu) _manager_menu->OnClickGameHelp();
    }

    WatchWay();
    HoldBelowTheWorld();

    if (flag_stop) {
        if (Rigidbody* body = Body()) {
            body->SetVelocity(Vec3(0.0f));
            body->SetAngularVelocity(Vec3(0.0f));
        }
        if (ManagerMenu* menu = _manager_menu.Get()) {
            menu->input_throttle = 0.0f;
            menu->input_brake = 1.0f;
            menu->input_steer = 0.0f;
            menu->input_stop = 0.0f;
        }
        flag_stop = false;
    }
}

// The wrong-way sign: shown once the car has been driven back along the route, facing back,
// for a few seconds; gone as soon as it is not.
void UnitAuto::WatchWay() {
    const Rigidbody* body = Body();
    const bool back =
        body && _transform->forward().z < 0.0f && body->velocity().z < -SPEED_WRONG_WAY_;
    _time_wrong_way = back ? _time_wrong_way + 1 : 0;
    const bool show = _time_wrong_way > TIME_WRONG_WAY_;
    if (show == _is_wrong_way) return;
    _is_wrong_way = show;
    if (_manager_menu) _manager_menu->SetWrongWay(show);
}

// Below the world the car stops where it is instead of falling on: each step its motion is
// cancelled and gravity balanced. Put back on the road, it drives again.
void UnitAuto::HoldBelowTheWorld() {
    _is_fallen = _transform->position().y < POSITION_FALL_Y_;
    if (!_is_fallen) return;
    if (Rigidbody* body = Body()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        if (body->useGravity) body->AddForce(Vec3(0.0f, body->mass * PhysicsWorld::GRAVITY, 0.0f));
    }
}

// A touch while the car itself moves faster than 5 m/s loses the precise-driving finish. The
// speed is the one the car had as the step began: after the step the impact has already
// slowed it down.
void UnitAuto::OnCollisionEnter(const Collision& /*collision*/) {
    if (glm::length(_velocity_step) > SPEED_PRECISE_) is_achievement_precise = false;
}

// Every frame, through the menu's gear display, with the drivetrain's current gear.
void UnitAuto::SetGear(int index) {
    if (_manager_prefs && _manager_prefs->auto_a == Constants::Auto::LADA_PRIORA && index >= 0 &&
        index < static_cast<int>(texture.size()))
        SetMainTexture(object_digit, texture[index]);
    if (index != 2) {
        is_achievement_engine = false;
    } else if (_is_start) {
        is_achievement_engine = true;
        _is_start = false;
    }
}

void UnitAuto::SetShader(const Shader* shader) {
    for (const auto* material : {&material_dashboard, &material_arrow, &material_interior})
        if (*material) (*material)->SetShader(shader);
}

void UnitAuto::OnLight() {
    SetShader(_shader_dashboard_on);
    if (object_light) object_light->SetActive(true);
}

void UnitAuto::OffLight() {
    SetShader(_shader_dashboard_off);
    if (object_light) object_light->SetActive(false);
}

}  // namespace tt
