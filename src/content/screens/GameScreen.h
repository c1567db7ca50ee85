// GameScreen: the driving screen, canvas_game. Along the top the display: pause, light and
// mirror buttons, the progress bar with the car marker, the level's length, the clock and the
// gear letter; below it the mirror's frame; at the bottom the throttle, brake, steering and gear
// buttons. The menu manager places the brake and gear buttons and shows the steering buttons
// by steering mode (ManagerMenu::SetInput).
#pragma once

namespace tt {

class Scene;
class GameObject;
class ManagerMenu;

// Fills canvas (the screen's object; a Canvas is added when it has none) with the driving
// screen, sets the menu's fields for its widgets and pictures and binds every control to its
// handler. Call before the menu's first frame, which caches the layout handles.
void BuildGameScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu);

}  // namespace tt
