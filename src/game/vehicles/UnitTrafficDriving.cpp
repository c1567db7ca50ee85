// UnitTraffic: the driving rule of one physics step (look-ahead, speed, weave, hazard lights,
// head lights, leaving the road) and the stop when another traffic car touches it.
#include <algorithm>
#include <cmath>

#include "game/data/Constants.h"
#include "game/vehicles/UnitAuto.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"

namespace tt {

namespace {

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The component on the object hit or on one of its parents (colliders may sit on children).
template <class T>
T* FindUp(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace

// Every physics step, in this order: form, hazard lights, look-ahead, speed, weave, head
// lights, leaving the road.
void UnitTraffic::FixedUpdate() {
    if (!_transform) return;
    SetState();
    if (_task_alarm != TaskAlarm::IDLE) {
        SetBrake(BRAKE_ALARM_);
        Show(light_stop, true);
        if (++_time_alarm > TIME_ALARM_) {
            _time_alarm = 0;
            if (_task_alarm == TaskAlarm::OFF) {
                Show(light_turn_left, true);
                Show(light_turn_right, true);
                _task_alarm = TaskAlarm::ON;
            } else {
                Show(light_turn_left, false);
                Show(light_turn_right, false);
                _task_alarm = TaskAlarm::OFF;
            }
        }
        StepRoadEnd();
        return;
    }
    if (_state_unit == State::UNIT) {
        LookAhead();
        StepSpeed();
        StepSteer();
    }
    StepLight();
    StepRoadEnd();
}

// Two short parallel rays along the lane every sixth step; the first that hits decides.
void UnitTraffic::LookAhead() {
    if (++_time_ray <= TIME_RAY_) return;
    _time_ray = 0;
    _direction_forward = _transform->forward();
    // A ray does not hit the colliders it starts inside, so the car's own body is not seen.
    const Vec3 p = _transform->position();
    RaycastHit hit;
    bool any = false;
    for (float side : {0.5f, -0.5f}) {
        if (Physics::Raycast(scene(), Vec3(p.x + side, p.y, p.z), _direction_forward, DISTANCE_RAY_,
                             hit)) {
            any = true;
            break;
        }
    }
    if (!any) {
        if (_task_move == TaskMove::BRAKE) _task_move = TaskMove::THROTTLE_UP;
        return;
    }
    _delta_distance = std::fabs(p.z - hit.point.z);
    if (FindUp<UnitAuto>(hit.gameObject)) {
        const Vec3 v = hit.bodyVelocity;
        Decide(speed_unit - v.z, glm::length(v), _delta_distance);
    } else if (UnitTraffic* other = FindUp<UnitTraffic>(hit.gameObject)) {
        Decide(speed_unit - other->speed_unit, other->speed_unit, _delta_distance);
    }
    // Any other object changes nothing.
}

// Brake when much faster than the obstacle, or when it stands close ahead; follow it when
// merely faster. A braking amount below 0 (the obstacle is faster yet counts as standing)
// would speed the car into it, so it is clamped at 0; a distance of 0 is a hard stop.
void UnitTraffic::Decide(float delta_speed, float obstacle_speed, float delta_distance) {
    _delta_speed = delta_speed;
    if (_delta_speed > DELTA_SPEED_BREAK_ ||
        (obstacle_speed < SPEED_STOP_ && delta_distance < _delta_distance_stop)) {
        _break =
            delta_distance > 0.0f ? std::max(_delta_speed / delta_distance, 0.0f) : BRAKE_STOP_;
        _task_move = TaskMove::BRAKE;
    } else if (_delta_speed > 0.0f) {
        _speed_target = obstacle_speed;
        _task_move = TaskMove::THROTTLE_DOWN;
    }
}

// Left alone the speed rises to a random target a little above cruising and sinks back.
void UnitTraffic::StepSpeed() {
    switch (_task_move) {
        case TaskMove::BRAKE:
            SetBrake(_break);
            Show(light_stop, true);
            break;
        case TaskMove::THROTTLE_DOWN:
            if (speed_unit > _speed_target) {
                SetBrake(_speed_down);
                Show(light_stop, false);
            } else {
                _speed_target = _speed_data + scene().random.Range(Constants::Speed::TARGET_MIN,
                                                                   Constants::Speed::TARGET_MAX);
                _task_move = TaskMove::THROTTLE_UP;
            }
            break;
        case TaskMove::THROTTLE_UP:
            if (speed_unit < _speed_target) {
                SetTorque(_speed_up * 10.0f);
                Show(light_stop, false);
            } else {
                _speed_target = _speed_data;
                _task_move = TaskMove::THROTTLE_DOWN;
            }
            break;
        default:
            break;
    }
}

// The weave turns at limits drawn afresh around the lane centre at every turn.
void UnitTraffic::StepSteer() {
    Random& random = scene().random;
    const float x = _transform->position().x;
    if (_task_steer == TaskSteer::LEFT) {
        if (x < _limit_road_min) {
            _steer = random.Range(STEER_MIN_, STEER_MAX_);
            _limit_road_max = _position_lane + random.Range(LIMIT_ROAD_MIN_, LIMIT_ROAD_MAX_);
            _task_steer = TaskSteer::RIGHT;
        }
    } else if (_task_steer == TaskSteer::RIGHT) {
        if (x > _limit_road_max) {
            _steer = -random.Range(STEER_MIN_, STEER_MAX_);
            _limit_road_min = _position_lane - random.Range(LIMIT_ROAD_MIN_, LIMIT_ROAD_MAX_);
            _task_steer = TaskSteer::LEFT;
        }
    }
}

// A car past the end of the laid road takes itself out and asks for a replacement at the
// other end. The destruction waits for the end of the step, so the fields stay readable.
void UnitTraffic::StepRoadEnd() {
    GameLevel* level = _game_level.Get();
    if (!level) return;
    const float z = _transform->position().z;
    if (_direction == Constants::Direction::FORWARD && z > level->limit_forward) {
        level->RemoveTraffic(this);
        level->AddTraffic(level->IndexBackward(), _direction);
    } else if (_direction == Constants::Direction::BACKWARD && z < level->limit_backward) {
        level->RemoveTraffic(this);
        level->AddTraffic(level->IndexForward(), _direction);
    }
}

// Another traffic car touching this one stops it dead; it drives off once a look ahead finds
// the road free or gives a new decision. A car in stand-by form, which moves at its cruising
// speed whatever its speed, queues behind the car it ran up to.
void UnitTraffic::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Constants::Tags::TRAFFIC)) return;
    _task_move = TaskMove::BRAKE;
    _break = BRAKE_STOP_;
    SetBrake(BRAKE_STOP_);
    if (_state_unit == State::DATA) QueueBehind(FindUp<UnitTraffic>(&other.gameObject()));
}

}  // namespace tt
