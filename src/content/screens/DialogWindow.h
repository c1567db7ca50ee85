// DialogWindow: a centred window with a title, a message and a row of buttons, over a dimmed
// screen; the shape of every confirmation and outcome screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/screens/ScreenWidgets.h"
#include "platform/engine/Object.h"

namespace tt {

using MenuText = Ref<Text> ManagerMenu::*;

// A text of the window: its object's name, its English text until SetLanguage, the menu field
// that SetLanguage fills (none: nullptr).
struct DialogText {
    std::string name;
    std::string_view text;
    MenuText field = nullptr;
};

struct DialogButton {
    std::string name;  // "button_..."; its label object is "text_" + name
    std::string_view text;
    MenuHandler click;
    MenuText field;
};

struct DialogLayout {
    std::string window;  // the window object's name
    Vec2 size{360, 190};
    DialogText title{};
    DialogText report{};  // empty name: no message
    std::vector<DialogButton> buttons{};
    float reportText = 18;
    bool dim = true;        // darken what lies beneath
    int defaultButton = 0;  // the button Return presses; below 0 none
};

// Builds the dialog on canvas and returns the window's face.
GameObject& BuildDialog(Scene& scene, GameObject& canvas, ManagerMenu& menu,
                        const DialogLayout& layout);

// Return (or a pad's A) clicks this button while its screen is shown and nothing covers it.
// A dialog's default is its first button unless its layout names another.
void SetDefaultButton(Button& button);

// A labelled button whose label the menu's field holds.
Button& DialogMenuButton(Scene& scene, GameObject& parent, ManagerMenu& menu, const DialogButton& b,
                         Vec2 anchor, Vec2 position, Vec2 size);

}  // namespace tt
