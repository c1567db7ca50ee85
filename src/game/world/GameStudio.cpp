// GameStudio: the sky clock's place and date, the level's starting hour, and the minute and
// time-of-day state that lights and the display poll.
#include "game/world/GameStudio.h"

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/sky/Sky.h"

namespace tt {

// First frame after the day-cycle object is first switched on: place and first date. Later
// levels keep whatever date the clock has reached.
void GameStudio::Start() {
    if (!sky) return;
    sky->world.utcOffset = UTC_;
    sky->world.latitude = LATITUDE_;
    sky->world.longitude = LONGITUDE_;
    sky->clock.year = YEAR_;
    sky->clock.day = DAY_;
    sky->clock.month = MONTH_;
}

// Called by ManagerMenu::SetLevel before the level is built, so that every light created
// while building sees the starting hour.
void GameStudio::SetStudio() {
    _sky_time = sky ? sky->gameObject().GetComponent<SkyTime>() : nullptr;
    if (_sky_time) _sky_time->dayLengthMinutes = Constants::Time::CYCLE_MINUTES;
    time =
        (manager_prefs ? manager_prefs->time : Constants::Init::TIME) * Constants::Time::DAY_MINUTS;
    SetState();
    if (sky) sky->clock.hour = time / 60.0f;
    time_light_delta =
        scene().random.Range(Constants::Time::LIGHT_DELTA_MIN, Constants::Time::LIGHT_DELTA_MAX);
}

// Called first by the pauses that save the clock (pause menu, help, outcome screens).
void GameStudio::SaveTime() {
    if (manager_prefs) manager_prefs->SetTime(time / Constants::Time::DAY_MINUTS);
}

void GameStudio::SetState() {
    using C = Constants::Time;
    if (time < C::SUNRISE_START)
        state = C::STATE_NIGHT;
    else if (time < C::SUNRISE_END)
        state = C::STATE_SUNRISE;
    else if (time < C::SUNSET_START)
        state = C::STATE_DAY;
    else if (time < C::SUNSET_END)
        state = C::STATE_SUNSET;
    else
        state = C::STATE_NIGHT;
}

// Every frame while the day-cycle object is on: the clock's whole minute of the day.
void GameStudio::Update() {
    if (!sky) return;
    const DateTime now = sky->now();
    const int minutes = now.hour * 60 + now.minute;
    time = static_cast<float>(minutes);
    SetState();
    if (manager_menu) manager_menu->SetDisplayTime(time);
}

}  // namespace tt
