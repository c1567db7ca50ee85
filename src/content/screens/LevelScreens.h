// LevelScreens: the screens of a running level: the pause menu with its quit and restart
// confirmations, and the three outcomes: defeat, checkpoint (with the line for an uncovered
// car) and congratulations.
#pragma once

namespace tt {

class Scene;
class ManagerMenu;

// Fills canvas_menu, canvas_quit, canvas_restart, canvas_defeat, canvas_checkpoint and
// canvas_congratulations, sets the menu's widget fields and binds the buttons.
void BuildLevelScreens(Scene& scene, ManagerMenu& menu);

}  // namespace tt
