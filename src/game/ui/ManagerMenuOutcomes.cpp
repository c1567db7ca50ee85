// ManagerMenu: the ends of a level: the checkpoint, congratulations and defeat screens, and the
// ways out of a level: to the map, to the main menu, or back to its start.
#include "game/ads/ManagerAds.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/MenuShow.h"
#include "game/world/GameStudio.h"
#include "platform/ui/Text.h"

namespace tt {

using menu::Show;

// [SECTION] Outcome screens: the clock is saved so that a restart begins where the player
// stopped, and the game freezes at the next physics step. The menu music starts from its
// beginning. The driving screen stays on beneath.

void ManagerMenu::SetStateCheckpoint(bool unlock) {
    if (game_studio) game_studio->SaveTime();
    PauseGame();
    StopMusic();
    PlayMusic();
    if (text_report_auto) text_report_auto->gameObject().SetActive(unlock);
    Show(canvas_checkpoint, true);
    _state = Constants::Menu::CHECKPOINT;
}

void ManagerMenu::SetStateCongratulations() {
    if (game_studio) game_studio->SaveTime();
    PauseGame();
    StopMusic();
    PlayMusic();
    Show(canvas_congratulations, true);
    _state = Constants::Menu::CONGRATULATIONS;
}

// Nothing in the game loses a level; the screen and its handlers are there for whoever binds
// it.
void ManagerMenu::SetStateDefeat() {
    if (game_studio) game_studio->SaveTime();
    PauseGame();
    StopMusic();
    PlayMusic();
    Show(canvas_defeat, true);
    _state = Constants::Menu::DEFEAT;
}

// [SECTION] Leaving a level

// The map is rebuilt whole: the finish may have uncovered a car and moved the driver on. After
// the second, fourth, sixth and eighth level the rating request opens over it instead of an
// advert, until the player has rated.
void ManagerMenu::OnClickCheckpointMap() {
    PlayClick();
    ClearLevel();
    SetAuto();
    SetMap();
    SetAchievements();
    Show(canvas_checkpoint, false);
    Show(canvas_map, true);
    _state = Constants::Menu::MAP;
    PlayGame();
    if (IsRatingRequest()) {
        Show(canvas_feedback, true);
        _state = Constants::Menu::FEEDBACK;
    } else if (manager_ads) {
        manager_ads->Show(Constants::Ads::PROBABILITY_B);
    }
}

// The main menu keeps the buttons it last had; no advert after the whole route.
void ManagerMenu::OnClickCongratulationsOk() {
    PlayClick();
    ClearLevel();
    Show(canvas_congratulations, false);
    Show(canvas_main, true);
    _state = Constants::Menu::MAIN;
    PlayGame();
}

void ManagerMenu::OnClickDefeatMap() {
    PlayClick();
    ClearLevel();
    SetMap();
    SetAchievements();
    Show(canvas_defeat, false);
    Show(canvas_map, true);
    _state = Constants::Menu::MAP;
    PlayGame();
    if (manager_ads) manager_ads->Show(Constants::Ads::PROBABILITY_B);
}

// The music keeps playing: the pause menu's quit confirmation started it.
void ManagerMenu::OnClickQuitYes() {
    PlayClick();
    ClearLevel();
    SetMap();
    SetAchievements();
    Show(canvas_quit, false);
    Show(canvas_map, true);
    _state = Constants::Menu::MAP;
    PlayGame();
    if (manager_ads) manager_ads->Show(Constants::Ads::PROBABILITY_B);
}

// [SECTION] Restarting: only a finish moves the stored level on, so the same level is built
// again, for the current car, from the stored time of day.

void ManagerMenu::RestartLevel() {
    ClearLevel();
    SetLevel();
    SetLight();
    SetMirror();
}

// The menu music, started by the defeat screen, pauses for the drive.
void ManagerMenu::OnClickDefeatRestart() {
    PlayClick();
    RestartLevel();
    PauseMusic();
    Show(canvas_defeat, false);
    Show(canvas_game, true);
    _state = Constants::Menu::GAME;
    PlayGame();
    if (manager_ads) manager_ads->Show(Constants::Ads::PROBABILITY_B);
}

// The music stays paused, as it was while driving.
void ManagerMenu::OnClickRestartYes() {
    PlayClick();
    RestartLevel();
    Show(canvas_restart, false);
    Show(canvas_game, true);
    _state = Constants::Menu::GAME;
    PlayGame();
    if (manager_ads) manager_ads->Show(Constants::Ads::PROBABILITY_B);
}

}  // namespace tt
