/*
 * Answers a lost window focus with the menu's own pause handler.
 */
#include "app/WindowFocus.h"

#include <SDL.h>

#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"

namespace tt {

bool PauseOnFocusLoss(const SDL_Event& event, ManagerMenu& menu) {
    // SDL_Event is a union, so the type is tested before its window member.
    if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
        return false;
    if (!menu.isDriving()) return false;
    menu.OnClickGameMenu();
    return true;
}

}  // namespace tt
