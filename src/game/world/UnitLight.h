// UnitLight: switches a group of street lights with the day cycle. Lit at night, dark by
// day; at dusk and dawn every street light of a level switches at one shared minute.
#pragma once

#include <vector>

#include "game/world/DayLightSwitch.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tt {

class GameStudio;

class UnitLight : public Component {
  public:
    using TaskLight = DayLightSwitch::TaskLight;

    std::vector<Ref<GameObject>> lights;  // switched together, set in the template

    void Awake() override;   // set-up: the lights match the clock from creation on
    void Update() override;  // polls the clock

    // For tests and tools
    int taskLight() const { return _switch.task_light; }
    int timeSetLight() const { return _switch.time_set_light; }
    bool isLit() const;  // the first light is shown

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
