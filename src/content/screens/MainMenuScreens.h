// MainMenuScreens: the main menu (title, Start or Continue and New Game, Settings, Credits,
// Exit) over a drawn road at dusk, and what opens over it: the quit and new-game
// confirmations and the credits (the settings window is SettingsScreen's).
#pragma once

namespace tt {

class Scene;
class GameObject;
class ManagerMenu;

// Fills four canvases the menu holds (canvas_main, canvas_exit, canvas_new_game,
// canvas_credits), sets the menu's widget fields and binds the buttons.
void BuildMainMenuScreens(Scene& scene, ManagerMenu& menu);

}  // namespace tt
