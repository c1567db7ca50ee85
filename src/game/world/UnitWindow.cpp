/*
 * Swaps a window between two objects as the day passes. Start finds the clock and starts the
 * switch from its current state; Update then passes on the state and minute each frame.
 */
#include "game/world/UnitWindow.h"

#include "game/data/Constants.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"

namespace tt {

void UnitWindow::Start() {
    if (GameObject* studio = scene().Find("game-studio"))
        _game_studio = studio->GetComponent<GameStudio>();
    // Both looks are hidden first. Without a clock the switch is not started and they stay hidden.
    if (window) window->SetActive(false);
    if (window_light) window_light->SetActive(false);
    if (_game_studio) _switch.Start(_game_studio->state, *this);
}

void UnitWindow::Update() {
    if (const GameStudio* studio = _game_studio.Get())
        _switch.Poll(studio->state, studio->time, *this);
}

// The two objects get opposite values, so where both exist exactly one is shown after this call.
void UnitWindow::SetLight(bool on) {
    if (window_light) window_light->SetActive(on);
    if (window) window->SetActive(!on);
}

void UnitWindow::SetStateNight() {
    _switch.Night(*this);
}

void UnitWindow::SetStateDay() {
    _switch.Day(*this);
}

// Each window draws its own minute, so a street lights up unevenly.
void UnitWindow::SetStateSunrise() {
    _switch.Sunrise(
        _game_studio->time,
        scene().random.Range(Constants::Time::SUNRISE_START, Constants::Time::SUNRISE_END), *this);
}

void UnitWindow::SetStateSunset() {
    _switch.Sunset(_game_studio->time,
                   scene().random.Range(Constants::Time::SUNSET_START, Constants::Time::SUNSET_END),
                   *this);
}

}  // namespace tt
