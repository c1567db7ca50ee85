#include "app/LevelStart.h"

#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"

namespace tt {

bool ApplyLevelStart(const GameSceneRefs& refs, const Options& options) {
    if (!refs.manager_prefs || !refs.manager_menu) return false;
    ManagerPrefs& prefs = *refs.manager_prefs;
    ManagerMenu& menu = *refs.manager_menu;
    {
        // The command line's choices are stored together, as one visit to the map would.
        ManagerPrefs::Transaction choice(&prefs);
        if (options.time) prefs.SetTime(*options.time);
        if (!options.level) return false;

        // The route map's choice: the driver profile and its car, then that driver's level.
        const int driver = options.driver.value_or(prefs.auto_);
        const int car =
            options.car.value_or(driver == prefs.auto_ ? prefs.auto_a : prefs.auto_b);
        prefs.SetAuto(car, driver);
        prefs.SetLevel(*options.level);
    }
    if (menu.canvas_main) menu.canvas_main->SetActive(false);
    menu.OnClickTimeOk();
    return true;
}

}  // namespace tt
