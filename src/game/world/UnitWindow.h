// UnitWindow: switches a building window between its dark and its lit look with the day
// cycle. Every window draws its own minute at dusk and dawn, so a street lights up unevenly.
#pragma once

#include "game/world/DayLightSwitch.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tt {

class GameStudio;

class UnitWindow : public Component {
  public:
    using TaskLight = DayLightSwitch::TaskLight;

    Ref<GameObject> window;        // the dark look
    Ref<GameObject> window_light;  // the lit look

    void Start() override;   // set-up on the first frame
    void Update() override;  // polls the clock

    // For tests and tools
    int taskLight() const { return _switch.task_light; }
    int timeSetLight() const { return _switch.time_set_light; }

  private:
    friend struct DayLightSwitch;

    void SetLight(bool on);
    void SetStateNight();
    void SetStateSunrise();
    void SetStateDay();
    void SetStateSunset();

    Ref<GameStudio> _game_studio;
    DayLightSwitch _switch;
};

}  // namespace tt
