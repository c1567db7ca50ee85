// HelpScreen: canvas_help, the offer of help for a stuck car. Over the dimmed road a centred
// window with the title, the question, the explanation that the help is paid for by watching
// an advert, and the Yes and No buttons.
#pragma once

#include <memory>

namespace tt {

class Sprite;

class Scene;
class GameObject;
class ManagerMenu;

// Fills canvas (a screen object with its Canvas) and sets the menu's help fields; Yes and No
// are bound to ManagerMenu::OnClickHelpYes and OnClickHelpNo.
void BuildHelpScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu);

// The driving screen's help button: the tow truck on a round plate.
std::shared_ptr<Sprite> HelpButtonPicture();

}  // namespace tt
