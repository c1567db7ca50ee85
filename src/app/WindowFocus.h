// WindowFocus: a player who switches to another window while driving finds the game paused on
// return, as if the pause button had been pressed.
#pragma once

union SDL_Event;

namespace tt {

class ManagerMenu;

// Opens the pause menu when the event is the window losing focus while the driving screen is
// open; any other event or screen changes nothing. Returns whether it paused.
bool PauseOnFocusLoss(const SDL_Event& event, ManagerMenu& menu);

}  // namespace tt
