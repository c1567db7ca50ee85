/*
 * Turns the command line's choices into one StartLevel call, or stores just the time of day when
 * no level is given; without both managers nothing is stored or started.
 */
#include "app/LevelStart.h"

#include "game/data/ManagerPrefs.h"
#include "game/flow/LevelStart.h"

namespace tt {

bool ApplyLevelStart(const GameSceneRefs& refs, const Options& options) {
    if (!refs.manager_prefs || !refs.manager_menu) return false;
    ManagerPrefs& prefs = *refs.manager_prefs;
    if (!options.level) {
        if (options.time) {
            ManagerPrefs::Transaction stored(&prefs);
            prefs.SetTime(*options.time);
        }
        // False even when a time was stored.
        return false;
    }
    StartLevel(prefs, *refs.manager_menu,
               {.level = *options.level,
                .driver = options.driver,
                .car = options.car,
                .time = options.time});
    return true;
}

}  // namespace tt
