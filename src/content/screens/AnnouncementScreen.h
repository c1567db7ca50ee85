// AnnouncementScreen: canvas_achievement, the window that announces one achievement. A centred
// window with the fixed title, a medal bearing the achievement's number, its title and
// description and the Ok button; behind it, for announcements made while driving, a backdrop
// of rays over the dimmed road. The whole screen catches pointers, so the outcome screen
// beneath cannot be pressed while the window is open.
#pragma once

namespace tt {

class Scene;
class GameObject;
class ManagerMenu;

// Fills canvas (a screen object with its Canvas) and sets the menu's announcement fields; Ok
// is bound to ManagerMenu::OnClickAchievementOk.
void BuildAnnouncementScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu);

}  // namespace tt
