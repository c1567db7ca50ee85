// LevelStart: a level started from outside the menus (the command line, the autopilot), through
// the same operations the route map and the time screen call.
#pragma once

#include <optional>

namespace tt {

class ManagerMenu;
class ManagerPrefs;

// What the route map and the time screen would have chosen. An unset driver is the current
// one; an unset car is that driver's own; an unset time leaves the stored one.
struct LevelChoice {
    int level = 0;
    std::optional<int> driver, car;
    std::optional<float> time;
};

// Called after the scene's first frame (settings read, menus set up): stores the choices in
// one transaction, as one visit to the map would, then starts the level as the time screen's
// Ok does.
void StartLevel(ManagerPrefs& prefs, ManagerMenu& menu, const LevelChoice& choice);

}  // namespace tt
