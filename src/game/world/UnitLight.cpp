/*
 * Ties a group of lamp objects to the day clock. Awake finds the clock, and Update hands its state
 * and minute to the switch, along with this object.
 */
#include "game/world/UnitLight.h"

#include "game/data/Constants.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"

namespace tt {

void UnitLight::Awake() {
    if (GameObject* studio = scene().Find("game-studio"))
        _game_studio = studio->GetComponent<GameStudio>();
    // Gives the group a known dark start before the switch takes the current state.
    SetLight(false);
    if (_game_studio) _switch.Start(_game_studio->state, *this);
}

void UnitLight::Update() {
    if (const GameStudio* studio = _game_studio.Get())
        _switch.Poll(studio->state, studio->time, *this);
}

bool UnitLight::isLit() const {
    // The first light can speak for the group because SetLight gives them all the same value; an
    // empty list counts as unlit.
    return !lights.empty() && lights[0] && lights[0]->activeSelf();
}

void UnitLight::SetLight(bool on) {
    for (auto& light : lights)
        if (light) light->SetActive(on);
}

void UnitLight::SetStateNight() {
    _switch.Night(*this);
}

void UnitLight::SetStateDay() {
    _switch.Day(*this);
}

// Every street light of the level switches at the one minute the level drew.
void UnitLight::SetStateSunrise() {
    // With a drawn delay of 15, the minute passed on is SUNRISE_START + 15.
    _switch.Sunrise(_game_studio->time,
                    _game_studio->time_light_delta + Constants::Time::SUNRISE_START, *this);
}

void UnitLight::SetStateSunset() {
    _switch.Sunset(_game_studio->time,
                   _game_studio->time_light_delta + Constants::Time::SUNSET_START, *this);
}

}  // namespace tt
