// AchievementsScreen: canvas_achievements, the list of the twelve achievements over the map:
// two columns of six rows, each with its panel, icon, number, title, description and percent,
// the count of earned ones beside the title, and Close.
#pragma once

namespace tt {

class Scene;
class GameObject;
class ManagerMenu;

// Fills canvas and sets the menu's list fields and pictures; Close is bound to
// OnClickAchievementsClose.
void BuildAchievementsScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu);

}  // namespace tt
