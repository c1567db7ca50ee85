// DayLightSwitch: the dusk-and-dawn switching shared by street lights, windows and head
// lights. Lit at night, dark by day; at dusk and dawn the switch waits for its own minute.
// The owner keeps what differs: how it shows its lights (SetLight), how the switch minute is
// drawn (its SetStateSunrise / SetStateSunset) and when it sets up and polls.
#pragma once

#include "game/data/Constants.h"

namespace tt {

// An owner offers SetLight(bool), SetStateNight(), SetStateSunrise(), SetStateDay() and
// SetStateSunset(); the state and pending switch live here. Plain templates: the poll runs
// for hundreds of objects every frame, so no calls through pointers.
struct DayLightSwitch {
    struct TaskLight {
        enum { IDLE, ON, OFF };
    };

    int state_studio = 0;    // the clock state seen on the previous poll
    int time_set_light = 0;  // minute of the day of the pending switch
    int task_light = TaskLight::IDLE;

    template <class Owner>
    void Night(Owner& owner) {
        owner.SetLight(true);
        task_light = TaskLight::IDLE;
    }

    template <class Owner>
    void Day(Owner& owner) {
        owner.SetLight(false);
        task_light = TaskLight::IDLE;
    }

    // Dawn: dark at once when the clock has passed the minute, else lit until it does.
    template <class Owner>
    void Sunrise(float time, int minute, Owner& owner) {
        time_set_light = minute;
        const bool passed = time > minute;
        owner.SetLight(!passed);
        task_light = passed ? TaskLight::IDLE : TaskLight::OFF;
    }

    // Dusk: lit at once when the clock has passed the minute, else dark until it does.
    template <class Owner>
    void Sunset(float time, int minute, Owner& owner) {
        time_set_light = minute;
        const bool passed = time > minute;
        owner.SetLight(passed);
        task_light = passed ? TaskLight::IDLE : TaskLight::ON;
    }

    // Set-up: the lights match the clock's state from now on.
    template <class Owner>
    void Start(int state, Owner& owner) {
        state_studio = state;
        switch (state) {
            case Constants::Time::STATE_NIGHT:
                owner.SetStateNight();
                break;
            case Constants::Time::STATE_SUNRISE:
                owner.SetStateSunrise();
                break;
            case Constants::Time::STATE_DAY:
                owner.SetStateDay();
                break;
            case Constants::Time::STATE_SUNSET:
                owner.SetStateSunset();
                break;
            default:
                break;
        }
    }

    // Only the start of dusk or dawn schedules a switch; leaving them lets it complete. The
    // switch fires once the clock is strictly past its minute.
    template <class Owner>
    void Poll(int state, float time, Owner& owner) {
        if (state_studio != state) {
            if (state_studio == Constants::Time::STATE_DAY)
                owner.SetStateSunset();
            else if (state_studio == Constants::Time::STATE_NIGHT)
                owner.SetStateSunrise();
            state_studio = state;
        }
        if (task_light != TaskLight::IDLE && time > time_set_light) {
            owner.SetLight(task_light == TaskLight::ON);
            task_light = TaskLight::IDLE;
        }
    }
};

}  // namespace tt
