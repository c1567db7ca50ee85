// GameLevel: the level controller. Builds one level of the route around the player's car:
// the seven-tile road window, its traffic, the stop markers and the panorama; detects the
// finish and records progress. Streaming lives in GameLevel.cpp, traffic in
// GameLevelTraffic.cpp.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "game/data/Constants.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

namespace tt {

class ManagerPrefs;
class ManagerMenu;
class GameStudio;
class UnitAuto;
class UnitTraffic;
class UnitStop;
class UnitBackground;

class GameLevel : public Component {
  public:
    // [SECTION] Set in the scene
    Ref<ManagerPrefs> manager_prefs;
    Ref<ManagerMenu> manager_menu;
    Ref<GameLevel> game_level;  // this controller; its object is switched with the level
    Ref<GameStudio> game_studio;
    Template prefab_unit_auto_a, prefab_unit_auto_b, prefab_unit_auto_c, prefab_unit_auto_d,
        prefab_unit_auto_e, prefab_unit_auto_f;
    std::vector<Template> prefabs_road_1, prefabs_road_2, prefabs_road_3, prefabs_road_4,
        prefabs_road_5, prefabs_road_6, prefabs_road_7, prefabs_road_8, prefabs_road_9;
    std::vector<Template> prefabs_unit_traffic;  // by traffic kind 0..9
    Template prefab_unit_stop_a, prefab_unit_stop_b;
    Template prefab_background;

    // [SECTION] Read by others
    Ref<GameObject> unit_auto;  // the player's car of the running level
    int level = 0;
    int limit_forward = 0;   // z of the far end of the last tile laid ahead
    int limit_backward = 0;  // z of the near end of the last tile laid behind
    bool is_finish = false;

    // [SECTION] Operations
    void SetLevel();
    void ClearLevel();
    int IndexForward() const { return _index_current + COUNT_ROADS_; }
    int IndexBackward() const { return _index_current - COUNT_ROADS_; }
    void AddTraffic(int index, int direction);
    void RemoveTraffic(UnitTraffic* unit);
    void HelpRemoveTraffic();
    void HelpAReplaceUnitAuto();
    void HelpAddTraffic();

    // Engine callbacks
    void Awake() override;
    void Update() override;

    // For tests and tools
    float position() const { return _position; }
    int indexCurrent() const { return _index_current; }
    const std::vector<Ref<GameObject>>& roads() const { return _objects_road; }
    const std::vector<Ref<UnitTraffic>>& traffic() const { return _units_traffic; }
    const std::vector<int>& trafficPipe() const { return _traffic_pipe; }
    Ref<UnitStop> unitStop() const { return _unit_stop; }
    Ref<UnitBackground> unitBackground() const { return _unit_background; }

    static constexpr float POSITION_START_Z_ = -10.0f;
    static constexpr int COUNT_ROADS_ = 3;
    static constexpr int OFFSET_ROADS_ = Constants::Level::INDEX_START;
    static constexpr int DISTANCE_ROAD_ = 100;
    static constexpr std::array<float, 6> POSITION_START_Y_ = {0.6f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f};
    static const std::array<int, Constants::Level::COUNT * Constants::Auto::COUNT> PIPE_TRAFFIC_;

  private:
    void AddRoad(int index);
    void RemoveRoad(int index);
    void AddRoadTraffic(int index);
    void PrepareLaterTiles();
    void Finish();

    Transform* _transform = nullptr;
    Ref<UnitAuto> _unit_auto;
    Transform* _transform_unit_auto = nullptr;  // valid while unit_auto lives
    Ref<GameObject> _object_unit_stop;
    Ref<UnitStop> _unit_stop;
    Ref<GameObject> _object_background;
    Ref<UnitBackground> _unit_background;
    std::vector<const std::vector<Template>*> _prefabs_road;
    std::vector<std::span<const int>> _levels_road;
    std::span<const int> _level_road;
    int _lanes_count = 2;
    float _position = POSITION_START_Z_;
    int _distance = 0;
    int _index_current = 0, _index_prev = 0;
    int _index_stop_a = 0, _index_stop_b = 0;
    int _index_road = 0;
    bool _is_background = false;
    bool _is_unlock = false;
    std::vector<Ref<GameObject>> _objects_road;

    // Traffic
    std::vector<Ref<UnitTraffic>> _units_traffic;
    std::vector<int> _traffic_pipe;
    int _traffic_min = 0, _traffic_max = 0, _traffic_count = 0;
    int _index_traffic = 0, _index_pipe = 0;
    int _traffic_kind = 0;
    int _lane = 0;
    float _x = 0, _y = 0, _z = 0;
    Ref<UnitTraffic> _unit_traffic;
    Ref<GameObject> _object_unit_traffic;
};

}  // namespace tt
