// MapScreen: canvas_map, the route map and the car chooser. The map shows the peninsula with
// the route through the ten towns at their real places, each town's point and name, the
// hidden-car markers and both drivers' marks; beside it a button per driver with its car,
// which opens that driver's three cars in its place, and Go!; Close and the achievements count
// in the top corners.
#pragma once

namespace tt {

class Scene;
class GameObject;
class ManagerMenu;

// Fills canvas and sets the menu's map and chooser fields and picture sets; the buttons are
// bound to the OnClickMap... handlers.
void BuildMapScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu);

}  // namespace tt
