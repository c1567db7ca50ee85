// ManagerMenu: the ends of a level: the checkpoint, congratulations and defeat screens, and the
// ways out of a level: to the map, to the main menu, or back to its start.
#include "game/ads/ManagerAds.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/MenuWidgets.h"
#include "game/world/GameStudio.h"

namespace tt {

namespace {

using M = Constants::Menu;
using menu::Show;

}  // namespace

// [SECTION] Outcome screens: the clock is saved so that a restart begins where the player
// stopped, and the game freezes at the next physics step. The menu music starts from its
// beginning. The driving screen stays on beneath.

void ManagerMenu::OpenOutcome(int state) {
    if (game_studio) game_studio->SaveTime();
    StopMusic();
    PlayMusic();
    Open(state);  // pauses
}

void ManagerMenu::SetStateCheckpoint(bool unlock) {
    Show(text_report_auto, unlock);
    OpenOutcome(M::CHECKPOINT);
}

void ManagerMenu::SetStateCongratulations() {
    OpenOutcome(M::CONGRATULATIONS);
}

// Nothing in the game loses a level; the screen and its handlers are there for whoever binds
// it.
void ManagerMenu::SetStateDefeat() {
    OpenOutcome(M::DEFEAT);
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
    Close(M::CHECKPOINT);
    Open(M::MAP);
    PlayGame();
    if (IsRatingRequest())
        Open(M::FEEDBACK);
    else if (manager_ads)
        manager_ads->Show(Constants::Ads::PROBABILITY_B);
}

// The main menu keeps the buttons it last had; no advert after the whole route.
void ManagerMenu::OnClickCongratulationsOk() {
    PlayClick();
    ClearLevel();
    Close(M::CONGRATULATIONS);
    Open(M::MAIN);
    PlayGame();
}

// No car can have changed: the map is rebuilt without the chooser.
void ManagerMenu::LeaveForMap(int from) {
    ClearLevel();
    SetMap();
    SetAchievements();
    Close(from);
    Open(M::MAP);
    PlayGame();
    if (manager_ads) manager_ads->Show(Constants::Ads::PROBABILITY_B);
}

void ManagerMenu::OnClickDefeatMap() {
    PlayClick();
    LeaveForMap(M::DEFEAT);
}

// The music keeps playing: the pause menu's quit confirmation started it.
void ManagerMenu::OnClickQuitYes() {
    PlayClick();
    LeaveForMap(M::QUIT);
}

// [SECTION] Restarting: only a finish moves the stored level on, so the same level is built
// again, for the current car, from the stored time of day.

void ManagerMenu::RestartLevel() {
    ClearLevel();
    SetLevel();
    SetLight();
    SetMirror();
}

// Driving again on the level just built again; an advert may come first.
void ManagerMenu::DriveRestarted(int from) {
    Close(from);
    Open(M::GAME);
    PlayGame();
    if (manager_ads) manager_ads->Show(Constants::Ads::PROBABILITY_B);
}

// The menu music, started by the defeat screen, pauses for the drive.
void ManagerMenu::OnClickDefeatRestart() {
    PlayClick();
    RestartLevel();
    PauseMusic();
    DriveRestarted(M::DEFEAT);
}

// The music stays paused, as it was while driving.
void ManagerMenu::OnClickRestartYes() {
    PlayClick();
    RestartLevel();
    DriveRestarted(M::RESTART);
}

}  // namespace tt
