// ManagerMenu: the queue of achievements waiting to be announced, and the announcement window.
#include <string>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tt {

// Called by ManagerPrefs::SetAchievement for announcements that wait for the outcome screen.
void ManagerMenu::AddAchievement(int index) {
    _pool_achievements.push_back(index);
}

// Announces the first queued achievement, if any (end of the finish, and after each Ok).
void ManagerMenu::ShowAchievement() {
    if (_pool_achievements.empty()) return;
    const int index = _pool_achievements.front();
    _pool_achievements.pop_front();
    SetStateAchievement(index, false);
}

// Opens the announcement over whatever is open and pauses the game; the clock is not saved.
// background is true for announcements made while driving: the backdrop covers the road.
void ManagerMenu::SetStateAchievement(int index, bool background) {
    if (index < 0 || index >= Constants::Achievements::COUNT) return;
    if (AudioSource* own = OwnSource())
        own->PlayOneShot(sound_achievement, manager_prefs ? manager_prefs->sound : 1.0f);
    if (text_report_achievement_number)
        text_report_achievement_number->SetText(std::to_string(index + 1));
    const Texts::AchievementTexts& texts = *_string_achievements;
    if (text_report_achievement_title)
        text_report_achievement_title->SetText(std::string(texts[2 * index]));
    if (text_report_achievement_description)
        text_report_achievement_description->SetText(std::string(texts[2 * index + 1]));
    if (image_achievement_background)
        image_achievement_background->gameObject().SetActive(background);
    Open(Constants::Menu::ACHIEVEMENT);  // pauses
}

// The window's Ok and the back key in state 7. A finished level keeps its outcome screen open
// and paused beneath; otherwise driving resumes. Then the next queued one, if any, opens.
void ManagerMenu::OnClickAchievementOk() {
    PlayClick();
    using M = Constants::Menu;
    if (game_level && game_level->is_finish) {
        const bool route = canvas_congratulations && canvas_congratulations->activeSelf();
        Close(M::ACHIEVEMENT, route ? M::CONGRATULATIONS : M::CHECKPOINT);
    } else {
        Close(M::ACHIEVEMENT, M::GAME);
        PlayGame();
    }
    ShowAchievement();
}

}  // namespace tt
