// UnitTraffic: a computer-driven car. Set-up, forms, motion and head lights in
// UnitTraffic.cpp; the driving rule of the physics step in UnitTrafficDriving.cpp.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tt {

class GameLevel;
class GameStudio;
class Texture;

class UnitTraffic : public Component {
public:
    struct Kind { enum { A, B, C, D, E, F, G, H, I, J }; };
    struct State { enum { UNIT, DATA }; };
    struct TaskLight { enum { IDLE, ON, OFF }; };
    struct TaskMove { enum { THROTTLE_UP, THROTTLE_DOWN, BRAKE }; };
    struct TaskSteer { enum { LEFT, RIGHT }; };
    struct TaskAlarm { enum { IDLE, ON, OFF }; };
    struct Wheel {
        Transform* transform = nullptr;
        float rotation = 0.0f;
    };

    // [SECTION] Set in the car template
    Ref<GameObject> unit, data;
    Transform* transform_wheel_front_left = nullptr;
    Transform* transform_wheel_front_right = nullptr;
    Transform* transform_wheel_rear_left = nullptr;
    Transform* transform_wheel_rear_right = nullptr;
    Ref<GameObject> frame, sign;
    Ref<GameObject> light_head, light_marker, light_stop, light_turn_left, light_turn_right,
        light_reverse, light_fog;
    std::vector<std::shared_ptr<Texture>> texture;
    int kind = Kind::A;

    // [SECTION] Set by Setup, read by others
    float size = 0.0f;
    int lane = 0;
    float speed_unit = 0.0f;

    void Setup(int lanes_count, int lane, GameLevel* game_level);
    void SetState();
    void SetTorque(float value);
    void SetBrake(float value);

    void Update() override;       // motion
    void FixedUpdate() override;  // driving rule
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace tt
