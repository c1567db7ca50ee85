// GameLevel: the traffic pipe, traffic on new tiles, removal and the three help operations.
#include <cmath>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "platform/physics/Rigidbody.h"

namespace tt {

// Copies of each traffic kind in a level's pipe: row = level, column = kind.
const std::array<int, Constants::Level::COUNT* Constants::Auto::COUNT> GameLevel::PIPE_TRAFFIC_ = {
    10, 10, 10, 4, 4, 4, 2, 10, 0, 0,  //
    10, 10, 10, 6, 4, 3, 2, 10, 4, 4,  //
    10, 10, 10, 6, 4, 3, 2, 10, 2, 2,  //
    10, 10, 10, 6, 4, 3, 2, 10, 1, 1,  //
    10, 10, 10, 6, 4, 3, 2, 10, 1, 1,  //
    10, 10, 10, 6, 4, 3, 2, 10, 1, 1,  //
    10, 10, 10, 4, 4, 4, 2, 6,  2, 2,  //
    10, 10, 10, 4, 4, 4, 2, 6,  4, 4,  //
    10, 10, 10, 4, 4, 4, 2, 6,  6, 6,  //
};

namespace {

// Tile the help's new batch goes to: two ahead of the car's tile, 90 to 200 m in front of the
// rescued car, inside the window and clear of it.
constexpr int HELP_TILE_AHEAD = 2;
constexpr float TRAFFIC_Y = 0.74f;
// No traffic car is laid this near the player's car, ahead or behind, in any lane: a level
// (or a restart) begins with the road beside and just ahead of the car clear, and nothing
// appears out of nowhere next to it. 50 m is the reach of a traffic car's look ahead, so a
// car laid behind first sees the standing player's car from as far as it can see anything
// and has that whole distance to slow down. Tiles laid later lie farther away than this.
constexpr float CLEAR_OF_CAR = UnitTraffic::DISTANCE_RAY_;

}  // namespace

// Fills tile index with a few traffic cars (SetLevel and every tile step).
void GameLevel::AddRoadTraffic(int index) {
    _traffic_max = Constants::Level::TRAFFIC[level];
    _traffic_min = static_cast<int>(_traffic_max * 0.5f);
    _traffic_count = scene().random.Range(_traffic_min, _traffic_max);
    for (_index_traffic = 0; _index_traffic < _traffic_count; ++_index_traffic)
        AddTraffic(index, Constants::Direction::ANY);
}

// One attempt at a traffic car on tile index. The lane decides the direction, so the
// direction a replacing car passes is not consulted. A spot too close to a car in the same
// lane, or to the player's car in any lane, gives up without retrying.
void GameLevel::AddTraffic(int index, int /*direction*/) {
    if (index < 0 || index >= static_cast<int>(_level_road.size())) return;
    if (_traffic_pipe.empty()) return;
    Random& random = scene().random;

    const int r = random.Range(0, 3);
    if (r != 0) {
        if (_lanes_count == 2)
            _lane = 0;
        else if (_lanes_count == 3 || _lanes_count == 4)
            _lane = random.Range(0, 2);
    } else {
        if (_lanes_count == 2)
            _lane = 1;
        else if (_lanes_count == 3)
            _lane = 2;
        else if (_lanes_count == 4)
            _lane = random.Range(2, 4);
    }

    _traffic_kind = _traffic_pipe[random.Range(0, static_cast<int>(_traffic_pipe.size()))];
    if (_traffic_kind < 0 || _traffic_kind >= static_cast<int>(prefabs_unit_traffic.size()) ||
        !prefabs_unit_traffic[_traffic_kind])
        return;

    using L = Constants::Level;
    _y = TRAFFIC_Y;
    _x = L::WIDTH_LANE * (_lanes_count * 0.5f - _lane) - L::HALF_LANE;
    const float z0 = static_cast<float>(DISTANCE_ROAD_ * index) +
                     (POSITION_START_Z_ - DISTANCE_ROAD_ * OFFSET_ROADS_);
    _z = random.Range(z0, z0 + DISTANCE_ROAD_);

    if (_transform_unit_auto && std::fabs(_z - _transform_unit_auto->position().z) < CLEAR_OF_CAR)
        return;
    const float size = Constants::Auto::SIZE[_traffic_kind];
    for (const Ref<UnitTraffic>& other : _units_traffic) {
        UnitTraffic* unit = other.Get();
        if (!unit || unit->lane != _lane) continue;
        if (std::fabs(_z - unit->transform().position().z) < size + unit->size) return;
    }

    GameObject& car = scene().Instantiate(prefabs_unit_traffic[_traffic_kind], Vec3(_x, _y, _z),
                                          IDENTITY_ROTATION, _transform);
    _object_unit_traffic = &car;
    _unit_traffic = car.GetComponentInChildren<UnitTraffic>(true);
    if (!_unit_traffic) return;
    _units_traffic.push_back(_unit_traffic);
    _unit_traffic->Setup(_lanes_count, _lane, this);
}

// A traffic car that left the window takes itself out before it is replaced.
void GameLevel::RemoveTraffic(UnitTraffic* unit) {
    if (!unit) return;
    std::erase_if(_units_traffic,
                  [unit](const Ref<UnitTraffic>& r) { return !r || r.Get() == unit; });
    scene().Destroy(&unit->gameObject());
}

// Help, step 1: the road is cleared of every traffic car.
void GameLevel::HelpRemoveTraffic() {
    for (const Ref<UnitTraffic>& unit : _units_traffic)
        if (unit) scene().Destroy(&unit->gameObject());
    _units_traffic.clear();
}

// Help, step 2: the car stands upright beside the road at the last route position, braked.
void GameLevel::HelpAReplaceUnitAuto() {
    if (!unit_auto || !_transform_unit_auto) return;
    int kind = manager_prefs ? manager_prefs->auto_a : 0;
    if (kind < 0 || kind >= static_cast<int>(POSITION_START_Y_.size())) kind = 0;
    const Vec3 at(Constants::Level::WIDTH_SIDE + Constants::Level::WIDTH_LANE * _lanes_count * 0.5f,
                  POSITION_START_Y_[kind], _position);
    _transform_unit_auto->SetPositionAndRotation(at, IDENTITY_ROTATION);
    if (Rigidbody* body = unit_auto->GetComponentInChildren<Rigidbody>(true)) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    }
    if (manager_menu) {
        manager_menu->input_steer = 0.0f;
        manager_menu->input_stop = 0.0f;
        manager_menu->input_throttle = 0.0f;
        manager_menu->input_brake = 1.0f;
    }
    if (_unit_auto) _unit_auto->flag_stop = true;
}

// Help, step 3: a new batch of traffic ahead of the rescued car.
void GameLevel::HelpAddTraffic() {
    AddRoadTraffic(_index_current + HELP_TILE_AHEAD);
}

}  // namespace tt
