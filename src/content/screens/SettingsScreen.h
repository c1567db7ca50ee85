// SettingsScreen: the settings window over the main menu (music and sound volumes, the
// steering mode, Close), and the same controls in the pause menu, with their icons drawn in
// code: a note and a speaker, each audible or silent; a tilted phone and a pair of steering
// buttons, each selected or not.
#pragma once

#include "platform/engine/Math.h"

namespace tt {

class Scene;
class GameObject;
class ManagerMenu;

// Fills canvas_settings and sets the menu's settings fields and the four picture arrays.
void BuildSettingsScreen(Scene& scene, ManagerMenu& menu);

// The pause menu's music and sound rows and mode buttons on window, their block centred at
// `centre` (reference units from the window's centre, y up).
void BuildPauseMenuSettings(Scene& scene, GameObject& window, ManagerMenu& menu, Vec2 centre);

}  // namespace tt
