// ScreenWidgets: the building blocks the menu screens share: a laid-out object, a label, a
// framed window and a labelled button bound to one of the menu's handlers.
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Text.h"

namespace tt {

class Scene;
class GameObject;
class Button;
class ManagerMenu;

namespace ScreenStyle {
inline const Vec4 DIM = Rgb(0x000000, 0.55f);     // behind a dialog, over the road
inline const Vec4 WINDOW = Rgb(0x141A24, 0.96f);  // a dialog's face
inline const Vec4 FRAME = Rgb(0xE8B53A);          // a dialog's rim
inline const Vec4 BUTTON = Rgb(0x2F6FBF);         // a button's plate
inline const Vec4 TEXT = Rgb(0xFFFFFF);           // body text
inline const Vec4 HEADING = Rgb(0xF4C95D);        // titles
inline const Vec4 QUIET = Rgb(0xB8C2CF);          // explanations
constexpr float RIM = 3;                          // reference units
constexpr float WINDOW_RADIUS = 14;
constexpr float BUTTON_RADIUS = 8;
}  // namespace ScreenStyle

// A child of parent with a layout rectangle: anchored at anchor, its pivot at position.
GameObject& Widget(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor,
                   Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

// A child of parent filling it.
GameObject& Fill(Scene& scene, GameObject& parent, const std::string& name);

// A text on object (which has its rectangle already).
Text& Label(GameObject& object, float fontSize, Vec4 color = ScreenStyle::TEXT,
            TextAnchor alignment = TextAnchor::MiddleCenter);

// A centred window of the given size: a rim and a face; children go on the returned face,
// which has the window's full size.
GameObject& Window(Scene& scene, GameObject& parent, const std::string& name, Vec2 position,
                   Vec2 size);

using MenuHandler = void (ManagerMenu::*)();

// A button with a centred label object named labelName; a click runs the menu's handler.
// The label's Text is returned through label when given.
Button& MenuButton(Scene& scene, GameObject& parent, const std::string& name,
                   const std::string& labelName, const std::string& text, Vec2 anchor,
                   Vec2 position, Vec2 size, ManagerMenu& menu, MenuHandler click,
                   Text** label = nullptr);

}  // namespace tt
