// GameLevel: level set-up and tear-down, the seven-tile road window and the finish.
// Traffic spawning and the help operations are in GameLevelTraffic.cpp.
#include "game/world/GameLevel.h"

#include <algorithm>
#include <cmath>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameStudio.h"
#include "game/world/UnitBackground.h"
#include "game/world/UnitStop.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace tt {

namespace {

// Tile index of a route position; rounds toward minus infinity so that positions behind the
// start point land in the lead-in tiles.
int TileIndex(float position) {
    return static_cast<int>(std::floor(position / GameLevel::DISTANCE_ROAD_)) +
           GameLevel::OFFSET_ROADS_;
}

float TileStartZ(int index) {
    return static_cast<float>(GameLevel::DISTANCE_ROAD_ * index) +
           (GameLevel::POSITION_START_Z_ - GameLevel::DISTANCE_ROAD_ * GameLevel::OFFSET_ROADS_);
}

// z of the far end of the last tile laid ahead and of the near end of the last laid behind,
// for the window around tile index (100 × index − 610 and 100 × index − 1310).
int LimitForward(int index) {
    return static_cast<int>(TileStartZ(index + GameLevel::COUNT_ROADS_)) +
           GameLevel::DISTANCE_ROAD_;
}
int LimitBackward(int index) {
    return static_cast<int>(TileStartZ(index - GameLevel::COUNT_ROADS_));
}

}  // namespace

// Creation: the template and road lists, before SetLevel first uses them.
void GameLevel::Awake() {
    _transform = &transform();
    _prefabs_road = {&prefabs_road_1, &prefabs_road_2, &prefabs_road_3,
                     &prefabs_road_4, &prefabs_road_5, &prefabs_road_6,
                     &prefabs_road_7, &prefabs_road_8, &prefabs_road_9};
    _levels_road.clear();
    for (int i = 0; i < Constants::Level::COUNT; ++i)
        _levels_road.push_back(Constants::Level::Road(i));
    _units_traffic.clear();
}

// Called by ManagerMenu::SetLevel once the day clock is set for the level.
void GameLevel::SetLevel() {
    if (game_level) game_level->gameObject().SetActive(true);
    if (game_studio) game_studio->gameObject().SetActive(true);

    // The store is repaired on load; the guards keep a bad value from indexing past a table.
    const int driver = manager_prefs->auto_;
    const bool known = driver >= 0 && driver < Constants::Init::COUNT_AUTOS;
    level = known ? manager_prefs->level[driver] : 0;
    if (level < 0 || level >= Constants::Level::COUNT) level = 0;
    _level_road = _levels_road[level];
    _lanes_count = Constants::Level::LANES[level];
    _distance = Constants::Level::DISTANCE[level];
    _position = POSITION_START_Z_;
    if (manager_menu) {
        manager_menu->SetDistance(_distance);
        manager_menu->SetPosition(_position);
    }

    // The car starts beside the road's right edge.
    int kind = manager_prefs->auto_a;
    if (kind < 0 || kind >= static_cast<int>(POSITION_START_Y_.size())) kind = 0;
    const Template* prefabs_auto[] = {&prefab_unit_auto_a, &prefab_unit_auto_b,
                                      &prefab_unit_auto_c, &prefab_unit_auto_d,
                                      &prefab_unit_auto_e, &prefab_unit_auto_f};
    const Vec3 start(
        Constants::Level::WIDTH_SIDE + Constants::Level::WIDTH_LANE * _lanes_count * 0.5f,
        POSITION_START_Y_[kind], POSITION_START_Z_);
    if (*prefabs_auto[kind]) {
        GameObject& car =
            scene().Instantiate(*prefabs_auto[kind], start, IDENTITY_ROTATION, _transform);
        unit_auto = &car;
        _transform_unit_auto = &car.transform();
        _unit_auto = car.GetComponentInChildren<UnitAuto>(true);
    }
    if (_unit_auto) {
        _unit_auto->Setup(kind, manager_prefs.Get(), manager_menu.Get());
        if (manager_menu) manager_menu->SetUnitAuto(_unit_auto.Get());
    }

    _is_background = false;
    if (Constants::Level::HasBackground(level) && prefab_background) {
        GameObject& background = scene().Instantiate(prefab_background, _transform);
        _object_background = &background;
        _unit_background = background.GetComponentInChildren<UnitBackground>(true);
        if (_unit_background) {
            _unit_background->Setup(level, _unit_auto ? _unit_auto->camera_auto.Get() : nullptr);
            _unit_background->SetPosition(_position);
        }
        _is_background = true;
    }

    _traffic_pipe.clear();
    for (_index_pipe = 0; _index_pipe < Constants::Auto::COUNT; ++_index_pipe)
        _traffic_pipe.insert(_traffic_pipe.end(),
                             PIPE_TRAFFIC_[_index_pipe + Constants::Auto::COUNT * level],
                             _index_pipe);

    _index_current = _index_prev = TileIndex(_position);
    _index_stop_a = Constants::Level::INDEX_STOP_A;
    _index_stop_b = Constants::Level::IndexStopB(static_cast<int>(_level_road.size()));
    _objects_road.assign(_level_road.size(), Ref<GameObject>());
    limit_forward = LimitForward(_index_current);
    limit_backward = LimitBackward(_index_current);

    for (_index_road = _index_current - COUNT_ROADS_; _index_road <= _index_current + COUNT_ROADS_;
         ++_index_road) {
        AddRoad(_index_road);
        AddRoadTraffic(_index_road);
    }
    PrepareLaterTiles();

    _is_unlock = false;
    is_finish = false;
}

// What the level lays later (its other tile kinds, the stops, the traffic it may send) is
// readied for drawing in this set-up frame: the first of each kind otherwise took 1-4 ms of
// a driving frame.
void GameLevel::PrepareLaterTiles() {
    auto* renderer = scene().GetService<Renderer>();
    if (!renderer) return;
    for (const Template& t : *_prefabs_road[level]) renderer->Prepare(t);
    renderer->Prepare(prefab_unit_stop_a);
    renderer->Prepare(prefab_unit_stop_b);
    for (int kind = 0; kind < static_cast<int>(prefabs_unit_traffic.size()); ++kind)
        if (std::find(_traffic_pipe.begin(), _traffic_pipe.end(), kind) != _traffic_pipe.end())
            renderer->Prepare(prefabs_unit_traffic[kind]);
}

// Called by ManagerMenu::ClearLevel.
void GameLevel::ClearLevel() {
    if (unit_auto) scene().Destroy(unit_auto.Get());
    unit_auto.Reset();
    _unit_auto.Reset();
    _transform_unit_auto = nullptr;
    if (_is_background && _object_background) scene().Destroy(_object_background.Get());
    _object_background.Reset();
    _unit_background.Reset();
    _is_background = false;

    for (_index_road = 0; _index_road < static_cast<int>(_objects_road.size()); ++_index_road)
        if (_objects_road[_index_road]) RemoveRoad(_index_road);
    for (auto& unit : _units_traffic)
        if (unit) scene().Destroy(&unit->gameObject());
    _units_traffic.clear();

    if (game_level) game_level->gameObject().SetActive(false);
    if (game_studio) game_studio->gameObject().SetActive(false);
}

// Every frame while the level object is on: route position, tile window, finish.
void GameLevel::Update() {
    if (!unit_auto || _level_road.empty()) return;

    _position = _transform_unit_auto->position().z - POSITION_START_Z_;
    if (manager_menu) manager_menu->SetPosition(_position);
    if (_is_background && _unit_background) _unit_background->SetPosition(_position);

    _index_current = TileIndex(_position);
    if (_index_current != _index_prev) {
        if (_index_current > _index_prev) {
            RemoveRoad(_index_current - COUNT_ROADS_ - 1);
            AddRoad(_index_current + COUNT_ROADS_);
            AddRoadTraffic(_index_current + COUNT_ROADS_);
        } else {
            RemoveRoad(_index_current + COUNT_ROADS_ + 1);
            AddRoad(_index_current - COUNT_ROADS_);
            AddRoadTraffic(_index_current - COUNT_ROADS_);
        }
        _index_prev = _index_current;
        limit_forward = LimitForward(_index_current);
        limit_backward = LimitBackward(_index_current);
    }

    // A finish crossed after the driving screen was left waits until driving resumes, so
    // that its screen opens over the road.
    const bool driving = !manager_menu || manager_menu->isDriving();
    if (!is_finish && driving && _position > static_cast<float>(_distance)) Finish();
}

// Lays tile index with its stop marker. The window may reach past either end of the road
// array (a car far behind the start); there is simply no tile there.
void GameLevel::AddRoad(int index) {
    if (index < 0 || index >= static_cast<int>(_objects_road.size())) return;
    const std::vector<Template>& prefabs = *_prefabs_road[level];
    const int kind = _level_road[index];
    if (kind < 0 || kind >= static_cast<int>(prefabs.size())) return;
    const Vec3 at(0.0f, 0.0f, TileStartZ(index));
    _objects_road[index] = &scene().Instantiate(prefabs[kind], at, IDENTITY_ROTATION, _transform);

    const Template* marker = index == _index_stop_a   ? &prefab_unit_stop_a
                             : index == _index_stop_b ? &prefab_unit_stop_b
                                                      : nullptr;
    if (!marker || !*marker) return;
    GameObject& stop = scene().Instantiate(*marker, at, IDENTITY_ROTATION, _transform);
    _object_unit_stop = &stop;
    _unit_stop = stop.GetComponentInChildren<UnitStop>(true);
    if (_unit_stop)
        _unit_stop->Setup(Constants::Level::WIDTH_LANE * (1 - _lanes_count) * 0.5f,
                          Constants::Level::LANES[level]);
}

// Removes tile index, its stop marker and the traffic strictly inside it.
void GameLevel::RemoveRoad(int index) {
    if (index < 0 || index >= static_cast<int>(_objects_road.size())) return;
    if (_objects_road[index]) scene().Destroy(_objects_road[index].Get());
    _objects_road[index].Reset();
    if ((index == _index_stop_a || index == _index_stop_b) && _object_unit_stop) {
        scene().Destroy(_object_unit_stop.Get());
        _object_unit_stop.Reset();
        _unit_stop.Reset();
    }

    const float z0 = TileStartZ(index);
    const std::size_t count = _units_traffic.size();
    for (std::size_t i = 0; i < count; ++i) {
        UnitTraffic* unit = _units_traffic[i].Get();
        if (!unit) continue;
        const float z = unit->transform().position().z;
        if (z0 < z && z < z0 + DISTANCE_ROAD_) {
            scene().Destroy(&unit->gameObject());
            _units_traffic[i].Reset();
        }
    }
    std::erase_if(_units_traffic, [](const Ref<UnitTraffic>& unit) { return !unit; });
}

// The car has passed the level's length: progress, achievements, hidden cars, outcome screen.
void GameLevel::Finish() {
    ManagerPrefs& prefs = *manager_prefs;
    // One event: everything below, the outcome screen's clock included, is stored together.
    ManagerPrefs::Transaction finish(&prefs);
    prefs.SetStart();
    is_finish = true;

    using A = Constants::Achievements;
    if (_unit_auto && _unit_auto->is_achievement_stunt)
        prefs.SetAchievement(A::INDEX_STUNT, 1, true);
    if (_unit_auto && _unit_auto->is_achievement_precise)
        prefs.SetAchievement(A::INDEX_PRECISE, 1, true);
    if (game_studio && game_studio->state == Constants::Time::STATE_NIGHT)
        prefs.SetAchievement(A::INDEX_SLEEPWALKER, 1, true);
    prefs.SetAchievement(A::INDEX_ENTHUSIAST, Constants::Level::DISTANCE[level], true);
    prefs.SetAchievement(A::INDEX_TOURIST, Constants::Level::DISTANCE[level], true);
    prefs.SetAchievement(A::INDEX_DRIVER, Constants::Level::DISTANCE[level], true);
    if (_unit_auto && _unit_auto->is_achievement_engine)
        prefs.SetAchievement(A::INDEX_ENGINE, 1, true);
    const int driver = prefs.auto_;
    const bool known = driver >= 0 && driver < Constants::Init::COUNT_AUTOS;
    if (known && prefs.finish[driver] == 0) prefs.SetAchievement(A::INDEX_HAULIER, 1, true);

    const int finished = level;
    level = finished + 1;

    if (known) {
        if (finished == Constants::Auto::LEVEL_SECRET_A &&
            prefs.secret_a == Constants::Auto::NULL_ && prefs.secret_b == Constants::Auto::NULL_) {
            if (driver == 0)
                prefs.SetSecretA(Constants::Auto::GAZELLE);
            else
                prefs.SetSecretB(Constants::Auto::GAZELLE);
            _is_unlock = true;
        } else if (finished == Constants::Auto::LEVEL_SECRET_B) {
            if (prefs.secret_a == Constants::Auto::NULL_) {
                prefs.SetSecretA(Constants::Auto::G_CLASS);
                _is_unlock = true;
            } else if (prefs.secret_b == Constants::Auto::NULL_) {
                prefs.SetSecretB(Constants::Auto::G_CLASS);
                _is_unlock = true;
            }
        }
        if (_is_unlock) prefs.SetSecretBug();
    }

    if (level < Constants::Level::COUNT) {
        prefs.SetLevel(level);
        if (manager_menu) manager_menu->SetStateCheckpoint(_is_unlock);
    } else {
        level = 0;
        prefs.SetLevel(0);
        if (manager_menu) manager_menu->SetStateCongratulations();
        prefs.SetFinish(1);
    }
    if (manager_menu) manager_menu->ShowAchievement();
}

}  // namespace tt
