#include "game/world/UnitWindow.h"

#include "game/data/Constants.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"

namespace tt {

void UnitWindow::Start() {
    if (GameObject* studio = scene().Find("game-studio"))
        _game_studio = studio->GetComponent<GameStudio>();
    if (window) window->SetActive(false);
    if (window_light) window_light->SetActive(false);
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

void UnitWindow::Update() {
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

void UnitWindow::SetLight(bool on) {
    if (window_light) window_light->SetActive(on);
    if (window) window->SetActive(!on);
}

void UnitWindow::SetStateNight() {
    SetLight(true);
    _task_light = TaskLight::IDLE;
}

void UnitWindow::SetStateDay() {
    SetLight(false);
    _task_light = TaskLight::IDLE;
}

void UnitWindow::SetStateSunrise() {
    _time_set_light =
        scene().random.Range(Constants::Time::SUNRISE_START, Constants::Time::SUNRISE_END);
    if (_game_studio->time > _time_set_light) {
        SetLight(false);
        _task_light = TaskLight::IDLE;
    } else {
        SetLight(true);
        _task_light = TaskLight::OFF;
    }
}

void UnitWindow::SetStateSunset() {
    _time_set_light =
        scene().random.Range(Constants::Time::SUNSET_START, Constants::Time::SUNSET_END);
    if (_game_studio->time > _time_set_light) {
        SetLight(true);
        _task_light = TaskLight::IDLE;
    } else {
        SetLight(false);
        _task_light = TaskLight::ON;
    }
}

}  // namespace tt
