// LevelStart: the command line's level start (--time, --level, --driver, --car), through the
// same operations the menus call.
#pragma once

#include "app/Options.h"
#include "content/Scene.h"

namespace tt {

// Call after the scene's first frame (settings read, menus set up). --time is stored first, as
// the time screen's slider would; then the driver's car and level are chosen and the level
// starts as the time screen's Ok starts it. Returns whether a level was started.
bool ApplyLevelStart(const GameSceneRefs& refs, const Options& options);

}  // namespace tt
