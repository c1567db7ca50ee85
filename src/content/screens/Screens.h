// Screens: the eighteen menu screens of ManagerMenu, each a canvas switched on and off as a
// whole, and the widgets the level lifecycle and navigation use so far.
#pragma once

#include "platform/engine/Scene.h"

namespace tt {

class ManagerMenu;

// Creates the screens under parent, sets the menu's screen and widget fields and binds the
// buttons to its handlers.
void BuildScreens(Scene& scene, Transform& parent, ManagerMenu& menu);

}  // namespace tt
