// FeedbackScreen: canvas_feedback, the request to rate the game, over the route map: a window
// with its title, the request, and the Later and Now! buttons.
#pragma once

namespace tt {

class Scene;
class GameObject;
class ManagerMenu;

// Fills canvas and sets the menu's feedback fields; Later and Now! are bound to
// ManagerMenu::OnClickFeedbackLater and OnClickFeedbackNow.
void BuildFeedbackScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu);

}  // namespace tt
