// TimeScreen: canvas_time, the choice of the starting hour over the map: a window with the
// title, the chosen time in large digits, a slider over a strip of the day's light (night,
// dawn, day, dusk) and Close and Ok.
#pragma once

namespace tt {

class Scene;
class GameObject;
class ManagerMenu;

// Fills canvas and sets the menu's time fields; the slider reports to OnValueChangedTime and
// OnPointerUpTime, the buttons to OnClickTimeClose and OnClickTimeOk.
void BuildTimeScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu);

}  // namespace tt
