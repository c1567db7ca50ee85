// ManagerMenu: the queue of achievements waiting to be announced, and the announcement.
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"

namespace tt {

// Called by ManagerPrefs::SetAchievement for announcements that wait for the outcome screen.
void ManagerMenu::AddAchievement(int index) {
    _achievements.push_back(index);
}

// Announces the first queued achievement, if any (end of the finish, and after each Ok).
void ManagerMenu::ShowAchievement() {
    if (_achievements.empty()) return;
    const int index = _achievements.front();
    _achievements.pop_front();
    SetStateAchievement(index, false);
}

// Opens the announcement over whatever is open and pauses the game; the clock is not saved.
void ManagerMenu::SetStateAchievement(int /*index*/, bool /*background*/) {
    PauseGame();
    if (canvas_achievement) canvas_achievement->SetActive(true);
    _state = Constants::Menu::ACHIEVEMENT;
}

}  // namespace tt
