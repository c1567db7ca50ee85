#include "game/world/UnitLight.h"

#include "game/data/Constants.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"

namespace tt {

void UnitLight::Awake() {
    if (GameObject* studio = scene().Find("game-studio"))
        _game_studio = studio->GetComponent<GameStudio>();
    for (auto& light : lights)
        if (light) light->SetActive(false);
    if (!_game_studio) return;
    _state_studio = _game_studio->state;
    switch (_state_studio) {
        case Constants::Time::STATE_NIGHT:
            SetStateNight();
            break;
        case Constants::Time::STATE_SUNRISE:
            SetStateSunrise();
            break;
        case Constants::Time::STATE_DAY:
            SetStateDay();
            break;
        case Constants::Time::STATE_SUNSET:
            SetStateSunset();
            break;
    }
}

void UnitLight::Update() {
    GameStudio* studio = _game_studio.Get();
    if (!studio) return;
    if (_state_studio != studio->state) {
        // Only the start of dusk or dawn schedules a switch; leaving them lets it complete.
        if (_state_studio == Constants::Time::STATE_DAY)
            SetStateSunset();
        else if (_state_studio == Constants::Time::STATE_NIGHT)
            SetStateSunrise();
    }
    _state_studio = studio->state;
    if (_task_light != TaskLight::IDLE && studio->time > _time_set_light) {
        SetLight(_task_light == TaskLight::ON);
        _task_light = TaskLight::IDLE;
    }
}

bool UnitLight::isLit() const {
    return !lights.empty() && lights[0] && lights[0]->activeSelf();
}

void UnitLight::SetLight(bool on) {
    for (auto& light : lights)
        if (light) light->SetActive(on);
}

void UnitLight::SetStateNight() {
    SetLight(true);
    _task_light = TaskLight::IDLE;
}

void UnitLight::SetStateDay() {
    SetLight(false);
    _task_light = TaskLight::IDLE;
}

void UnitLight::SetStateSunrise() {
    _time_set_light = _game_studio->time_light_delta + Constants::Time::SUNRISE_START;
    if (_game_studio->time > _time_set_light) {
        SetLight(false);
        _task_light = TaskLight::IDLE;
    } else {
        SetLight(true);
        _task_light = TaskLight::OFF;
    }
}

void UnitLight::SetStateSunset() {
    _time_set_light = _game_studio->time_light_delta + Constants::Time::SUNSET_START;
    if (_game_studio->time > _time_set_light) {
        SetLight(true);
        _task_light = TaskLight::IDLE;
    } else {
        SetLight(false);
        _task_light = TaskLight::ON;
    }
}

}  // namespace tt
