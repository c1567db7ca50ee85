// UnitTraffic: a computer-driven car. Set-up, forms, motion and head lights in
// UnitTraffic.cpp; the driving rule of the physics step in UnitTrafficDriving.cpp.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/world/DayLightSwitch.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace tt {

class GameLevel;
class GameStudio;
class Texture;

class UnitTraffic : public Component {
  public:
    struct Kind {
        enum { A, B, C, D, E, F, G, H, I, J };
    };
    struct State {
        enum { UNIT, DATA };
    };
    using TaskLight = DayLightSwitch::TaskLight;
    struct TaskMove {
        enum { THROTTLE_UP, THROTTLE_DOWN, BRAKE };
    };
    struct TaskSteer {
        enum { LEFT, RIGHT };
    };
    struct TaskAlarm {
        enum { IDLE, ON, OFF };
    };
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

    void SetLight(bool flag);
    void SetStateNight();
    void SetStateSunrise();
    void SetStateDay();
    void SetStateSunset();
    Wheel SetupWheel(Transform* transform) const { return Wheel{transform, 0.0f}; }

    void Update() override;       // motion
    void FixedUpdate() override;  // driving rule
    void OnTriggerEnter(Collider& other) override;

    // For tests and tools
    int direction() const { return _direction; }
    int stateUnit() const { return _state_unit; }
    int taskMove() const { return _task_move; }
    int taskSteer() const { return _task_steer; }
    int taskAlarm() const { return _task_alarm; }
    int taskLight() const { return _light.task_light; }
    int timeSetLight() const { return _light.time_set_light; }
    float speedData() const { return _speed_data; }
    float speedTarget() const { return _speed_target; }
    float brakeAmount() const { return _break; }
    float steer() const { return _steer; }
    float limitRoadMin() const { return _limit_road_min; }
    float limitRoadMax() const { return _limit_road_max; }
    float positionLane() const { return _position_lane; }
    int deltaDistanceStop() const { return _delta_distance_stop; }
    int indexTexture() const { return _index_texture; }
    const std::array<Wheel, 4>& wheels() const { return _wheel; }
    // What another driver can read of this car: speeds in m/s along the road, signed by its
    // direction, and how far it watches the road ahead.
    float RoadVelocity() const;                 // of its body, or of its stand-by motion
    float BodyRoadVelocity() const;             // of its body's last drive, whatever its state
    float CruiseRoadVelocity() const;           // the most it drives at once it moves off
    static constexpr float LOOK_AHEAD = 50.0f;  // metres
    // Test fixtures force the draws that Setup made at random.
    void SetDeltaDistanceStop(int value) { _delta_distance_stop = value; }
    void SetTimeRay(int value) { _time_ray = value; }

    static constexpr int INDEX_TEXTURE_TAXI_ = 5;
    static constexpr int PROBABILITY_ALARM_ = 100;
    static constexpr float DISTANCE_UNIT_ = 200.0f;
    static constexpr float DISTANCE_DATA_ = 220.0f;
    static constexpr int DELTA_DISTANCE_STOP_MIN_ = 5;
    static constexpr int DELTA_DISTANCE_STOP_MAX_ = 10;
    static constexpr float FACTOR_LERP_ = 0.5f;
    static constexpr float STEER_MIN_ = 0.01f;
    static constexpr float STEER_MAX_ = 0.2f;
    static constexpr float LIMIT_ROAD_MIN_ = 0.1f;
    static constexpr float LIMIT_ROAD_MAX_ = 0.5f;
    static constexpr int TIME_RAY_ = 5;
    static constexpr float DISTANCE_RAY_ = LOOK_AHEAD;
    static constexpr float DELTA_SPEED_BREAK_ = 15.0f;
    static constexpr float SPEED_STOP_ = 5.0f;
    static constexpr int TIME_ALARM_ = 30;
    static constexpr float BRAKE_ALARM_ = 100.0f;
    static constexpr float BRAKE_STOP_ = 10000.0f;
    static constexpr float SPEED_STEER_MIN_ = 10.0f;  // no sideways drift at or below
    // How far the template's trigger reaches beyond the body.
    static constexpr float TRIGGER_MARGIN_ = 0.1f;
    // Metres a stand-by car that ran up to the car ahead lets that car gain before it follows.
    static constexpr float QUEUE_SPACE_ = 2.0f;
    static constexpr std::array<float, 10> RADIUS_ = {0.286f, 0.286f, 0.286f, 0.318f, 0.343f,
                                                      0.372f, 0.372f, 0.342f, 0.481f, 0.485f};
    static constexpr std::array<float, 10> SPEED_UP_ = {0.01f, 0.01f, 0.01f, 0.01f, 0.01f,
                                                        0.01f, 0.01f, 0.01f, 0.01f, 0.01f};
    static constexpr std::array<float, 10> SPEED_DOWN_ = {0.02f, 0.02f, 0.02f, 0.02f, 0.02f,
                                                          0.02f, 0.02f, 0.02f, 0.02f, 0.02f};

  private:
    void Paint();
    void LookAhead();
    void StepSpeed();
    void StepSteer();
    void StepLight();
    void StepRoadEnd();
    void Decide(float delta_speed, float obstacle_speed, float delta_distance);
    void QueueBehind(UnitTraffic* ahead);
    float DistanceAhead(const UnitTraffic& other) const;

    Transform* _transform = nullptr;
    Ref<GameLevel> _game_level;
    Ref<GameStudio> _game_studio;
    Ref<GameObject> _unit_auto;  // the player's car; its transform is _transform_unit_auto
    int _index_texture = 0;
    int _lanes_count = 2;
    float _lanes_half = 1.0f;
    int _direction = 0;
    float _position_lane = 0.0f;
    float _limit_road_min = 0.0f, _limit_road_max = 0.0f;
    float _distance_unit_auto = 0.0f;
    Vec3 _position_target{0.0f};
    float _speed_data = 0.0f;
    float _speed_target = 0.0f;
    float _speed_steer = 0.0f;
    float _radius = RADIUS_[0];
    int _time_ray = 0;
    Vec3 _direction_forward{0.0f, 0.0f, 1.0f};
    float _delta_speed = 0.0f, _delta_distance = 0.0f;
    int _delta_distance_stop = DELTA_DISTANCE_STOP_MIN_;
    DayLightSwitch _light;  // head lights by the time of day
    int _time_alarm = 0;
    float _speed_up = SPEED_UP_[0], _speed_down = SPEED_DOWN_[0];
    float _omega = 0.0f;
    float _steer = 0.0f;
    float _break = 0.0f;
    int _state_unit = State::DATA;
    int _task_move = TaskMove::THROTTLE_UP;
    int _task_steer = TaskSteer::LEFT;
    int _task_alarm = TaskAlarm::IDLE;
    std::array<Wheel, 4> _wheel{};
    // Stand-by form: the car ahead in the lane that this one ran up to, and the distance
    // between their centres kept to it.
    Ref<UnitTraffic> _queue_ahead;
    float _queue_gap = 0.0f;
};

}  // namespace tt
