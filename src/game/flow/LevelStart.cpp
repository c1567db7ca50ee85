#include "game/flow/LevelStart.h"

#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"

namespace tt {

void StartLevel(ManagerPrefs& prefs, ManagerMenu& menu, const LevelChoice& choice) {
    {
        ManagerPrefs::Transaction stored(&prefs);
        if (choice.time) prefs.SetTime(*choice.time);
        // The route map's choice: the driver profile and its car, then that driver's level.
        const int driver = choice.driver.value_or(prefs.auto_);
        const int car = choice.car.value_or(driver == prefs.auto_ ? prefs.auto_a : prefs.auto_b);
        prefs.SetAuto(car, driver);
        prefs.SetLevel(choice.level);
    }
    if (menu.canvas_main) menu.canvas_main->SetActive(false);
    menu.OnClickTimeOk();
}

}  // namespace tt
