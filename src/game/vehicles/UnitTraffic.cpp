// UnitTraffic: set-up, the two forms (full model near the player, stand-by object far away),
// the per-frame motion and the head lights by the time of day.
#include "game/vehicles/UnitTraffic.h"

#include <algorithm>
#include <cmath>

#include "game/data/Constants.h"
#include "game/vehicles/PaintMaterial.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"

namespace tt {

namespace {

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

float Sign(int direction) {
    return direction == Constants::Direction::FORWARD ? 1.0f : -1.0f;
}

}  // namespace

// Called once by the spawner right after the car is placed at the centre of its lane.
void UnitTraffic::Setup(int lanes_count, int lane_, GameLevel* game_level) {
    Random& random = scene().random;
    _transform = &transform();
    _game_level = game_level;
    _game_studio = game_level ? game_level->game_studio : Ref<GameStudio>();
    _unit_auto = game_level ? game_level->unit_auto : Ref<GameObject>();

    const int k = std::clamp(kind, 0, static_cast<int>(RADIUS_.size()) - 1);
    _speed_up = SPEED_UP_[k];
    _speed_down = SPEED_DOWN_[k];
    _radius = RADIUS_[k];
    size = Constants::Auto::SIZE[k];

    _delta_distance_stop = random.Range(DELTA_DISTANCE_STOP_MIN_, DELTA_DISTANCE_STOP_MAX_);
    // The last texture of the list is never drawn.
    _index_texture = random.Range(0, static_cast<int>(texture.size()) - 1);
    Paint();

    for (const Ref<GameObject>* light : {&light_head, &light_marker, &light_stop, &light_turn_left,
                                         &light_turn_right, &light_reverse, &light_fog})
        Show(*light, false);

    _light.Start(_game_studio ? _game_studio->state : Constants::Time::STATE_DAY, *this);

    constexpr float WIDTH_LANE = Constants::Level::WIDTH_LANE;
    constexpr float HALF_LANE = Constants::Level::HALF_LANE;
    _lanes_count = lanes_count;
    _lanes_half = lanes_count * 0.5f;
    lane = lane_;
    _position_lane = WIDTH_LANE * (lanes_count * 0.5f - lane) - HALF_LANE;

    // Weave: only the limit on the side of the first drift is drawn now.
    _steer = random.Range(STEER_MIN_, STEER_MAX_);
    if (random.Range(0, 2) == 0) {
        _steer = -_steer;
        _limit_road_min = _position_lane - random.Range(LIMIT_ROAD_MIN_, LIMIT_ROAD_MAX_);
        _task_steer = TaskSteer::LEFT;
    } else {
        _limit_road_max = _position_lane + random.Range(LIMIT_ROAD_MIN_, LIMIT_ROAD_MAX_);
        _task_steer = TaskSteer::RIGHT;
    }

    const int level =
        game_level ? std::clamp(game_level->level, 0, Constants::Level::COUNT - 1) : 0;
    const float factor = Constants::Speed::FACTOR[level];
    if (lane < _lanes_half) {
        _direction = Constants::Direction::FORWARD;
        _speed_data = factor * (lane == 0 ? Constants::Speed::SLOW : Constants::Speed::FAST);
    } else {
        _direction = Constants::Direction::BACKWARD;
        _transform->Rotate(Vec3(0.0f, 180.0f, 0.0f), Space::World);
        const bool slow = lane == 1 || lane == 3 || (lane == 2 && lanes_count == 3);
        _speed_data = factor * (slow ? Constants::Speed::SLOW : Constants::Speed::FAST);
    }

    Show(unit, false);
    Show(data, true);
    _state_unit = State::DATA;
    SetState();

    // One car in a hundred stands at the roadside with its hazard lights on. A limit that
    // was not drawn above would hold 0 and park the car on the centre line: draw it first.
    if (random.Range(0, PROBABILITY_ALARM_) == 0) {
        const float r = random.Range(0.2f, 0.8f);
        Vec3 p = _transform->position();
        if (_direction == Constants::Direction::BACKWARD) {
            if (_task_steer != TaskSteer::LEFT)
                _limit_road_min = _position_lane - random.Range(LIMIT_ROAD_MIN_, LIMIT_ROAD_MAX_);
            p.x = _limit_road_min - r;
        } else {
            if (_task_steer != TaskSteer::RIGHT)
                _limit_road_max = _position_lane + random.Range(LIMIT_ROAD_MIN_, LIMIT_ROAD_MAX_);
            p.x = _limit_road_max + r;
        }
        _transform->SetPosition(p);
        _task_alarm = TaskAlarm::ON;
    } else {
        _task_alarm = TaskAlarm::IDLE;
    }

    _time_ray = 0;
    _wheel = {SetupWheel(transform_wheel_front_left), SetupWheel(transform_wheel_front_right),
              SetupWheel(transform_wheel_rear_left), SetupWheel(transform_wheel_rear_right)};
}

// The body colour and its lamps share one texture sheet, so they are painted together.
void UnitTraffic::Paint() {
    if (_index_texture < 0 || _index_texture >= static_cast<int>(texture.size())) return;
    const auto& sheet = texture[_index_texture];
    switch (kind) {
        case Kind::A:
        case Kind::B:
        case Kind::C:
        case Kind::D:
        case Kind::E:
        case Kind::H:
            for (const Ref<GameObject>* part :
                 {&frame, &light_head, &light_marker, &light_stop, &light_turn_left,
                  &light_turn_right, &light_reverse})
                SetMainTexture(*part, sheet, /*ownCopy=*/true);
            break;
        case Kind::G:
            for (const Ref<GameObject>* part : {&frame, &light_head, &light_marker, &light_stop,
                                                &light_turn_left, &light_turn_right})
                SetMainTexture(*part, sheet, /*ownCopy=*/true);
            break;
        default:
            break;  // F, I and J keep their own materials
    }
    if (kind == Kind::D && _index_texture == INDEX_TEXTURE_TAXI_) Show(sign, true);
}

// Full model within 200 of the player along the road, stand-by object beyond 220; in between
// the form stays, so a car at the boundary does not flicker.
void UnitTraffic::SetState() {
    if (!_unit_auto || !_transform) return;
    _distance_unit_auto =
        std::fabs(_transform->position().z - _unit_auto->transform().position().z);
    if (_distance_unit_auto < DISTANCE_UNIT_ && _state_unit == State::DATA) {
        Show(unit, true);
        Show(data, false);
        speed_unit = _speed_data;
        _speed_target = _speed_data + scene().random.Range(Constants::Speed::TARGET_MIN,
                                                           Constants::Speed::TARGET_MAX);
        _task_move = TaskMove::THROTTLE_UP;
        _state_unit = State::UNIT;
        _queue_ahead = {};  // the full form looks ahead for itself
    } else if (_distance_unit_auto > DISTANCE_DATA_ && _state_unit == State::UNIT) {
        Show(unit, false);
        Show(data, true);
        _state_unit = State::DATA;
    }
}

// Centre distance to other along this car's direction of travel; below 0 it is behind.
float UnitTraffic::RoadVelocity() const {
    const float speed = _state_unit == State::UNIT ? speed_unit : _speed_data;
    return Sign(_direction) * speed * FACTOR_LERP_;
}

float UnitTraffic::BodyRoadVelocity() const {
    return Sign(_direction) * speed_unit * FACTOR_LERP_;
}

float UnitTraffic::CruiseRoadVelocity() const {
    return Sign(_direction) * ((_speed_data + Constants::Speed::TARGET_MAX) * FACTOR_LERP_);
}

float UnitTraffic::DistanceAhead(const UnitTraffic& other) const {
    const float dz = other.transform().position().z - _transform->position().z;
    return _direction == Constants::Direction::FORWARD ? dz : -dz;
}

// A stand-by car touched the car ahead in its lane: it waits until that car is QUEUE_SPACE_
// further on, then keeps that distance. The nearest car ahead is the one followed.
void UnitTraffic::QueueBehind(UnitTraffic* ahead) {
    if (!ahead || ahead == this || !_transform || ahead->lane != lane) return;
    const float gap = DistanceAhead(*ahead);
    if (gap <= 0.0f) return;
    if (const UnitTraffic* held = _queue_ahead.Get(); held && DistanceAhead(*held) <= gap) return;
    _queue_ahead = ahead;
    _queue_gap = gap + QUEUE_SPACE_;
}

void UnitTraffic::SetTorque(float value) {
    speed_unit += value;
}

void UnitTraffic::SetBrake(float value) {
    speed_unit = std::max(speed_unit - value, 0.0f);
}

// Every frame: the car moves itself by setting its position; no forces act on it.
void UnitTraffic::Update() {
    if (!_transform) return;
    const float dt = scene().time.deltaTime;
    const float along = _direction == Constants::Direction::FORWARD ? 1.0f : -1.0f;
    if (_state_unit == State::DATA) {
        float step = _speed_data * dt * FACTOR_LERP_;
        // A stand-by car does not look ahead; once it has run up to the car ahead it follows
        // that car no closer, instead of driving through it and on, merged with it.
        if (UnitTraffic* ahead = _queue_ahead.Get()) {
            const float gap = DistanceAhead(*ahead);
            if (gap <= 0.0f || ahead->lane != lane)
                _queue_ahead = {};
            else
                step = std::min(step, std::max(gap - _queue_gap, 0.0f));
        }
        _transform->Translate(Vec3(0.0f, 0.0f, along * step), Space::World);
        return;
    }
    _omega = dt * speed_unit / _radius * 6.0f;
    for (Wheel& wheel : _wheel) {
        float r = wheel.rotation + _omega;
        r -= 360.0f * std::floor(r / 360.0f);
        wheel.rotation = std::clamp(r, 0.0f, 360.0f);
        if (wheel.transform) wheel.transform->SetLocalEulerAngles(Vec3(wheel.rotation, 0.0f, 0.0f));
    }
    _speed_steer = speed_unit > SPEED_STEER_MIN_ ? _steer : 0.0f;
    const Vec3 p = _transform->position();
    _position_target = Vec3(p.x + _speed_steer, p.y, p.z + along * speed_unit);
    const float t = std::clamp(dt * FACTOR_LERP_, 0.0f, 1.0f);
    _transform->SetPosition(p + (_position_target - p) * t);
}

// [SECTION] Head lights

void UnitTraffic::StepLight() {
    if (const GameStudio* studio = _game_studio.Get())
        _light.Poll(studio->state, studio->time, *this);
}

void UnitTraffic::SetLight(bool flag) {
    Show(light_head, flag);
    Show(light_marker, flag);
    Show(light_fog, flag);
}

void UnitTraffic::SetStateNight() {
    _light.Night(*this);
}

void UnitTraffic::SetStateDay() {
    _light.Day(*this);
}

// Each car draws its own minute, so lights go out one car after another across the dawn.
void UnitTraffic::SetStateSunrise() {
    const int minute =
        scene().random.Range(Constants::Time::SUNRISE_START, Constants::Time::SUNRISE_END);
    _light.Sunrise(_game_studio ? _game_studio->time : 0.0f, minute, *this);
}

void UnitTraffic::SetStateSunset() {
    const int minute =
        scene().random.Range(Constants::Time::SUNSET_START, Constants::Time::SUNSET_END);
    _light.Sunset(_game_studio ? _game_studio->time : 0.0f, minute, *this);
}

}  // namespace tt
