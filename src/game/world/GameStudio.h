// GameStudio: the game's side of the simulated day. Starts the sky clock at the stored hour,
// publishes the minute of the day and the time-of-day state every frame.
#pragma once

#include "platform/engine/Component.h"

namespace tt {

class ManagerPrefs;
class ManagerMenu;
class Sky;
class SkyTime;

class GameStudio : public Component {
  public:
    Ref<ManagerPrefs> manager_prefs;
    Ref<ManagerMenu> manager_menu;
    Ref<Sky> sky;

    float time = 0.0f;         // minutes after midnight, 0..1440
    int state = 0;             // Constants::Time::STATE_*
    int time_light_delta = 0;  // the level's street-light delay, 10..29

    void SetStudio();
    void SaveTime();

    void Start() override;
    void Update() override;

    static constexpr float LATITUDE_ = 45.0f;
    static constexpr float LONGITUDE_ = 34.0f;
    static constexpr float UTC_ = 3.0f;
    static constexpr int YEAR_ = 1981;
    static constexpr int MONTH_ = 6;
    static constexpr int DAY_ = 13;

  private:
    void SetState();
    Ref<SkyTime> _sky_time;
};

}  // namespace tt
