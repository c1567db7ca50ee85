// ManagerMenu: the rewarded help for a stuck car (the help screen, its Yes and No, the reward)
// and the pause that holds while any advert is on the screen.
#include "game/ads/ManagerAds.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Scene.h"
#include "platform/vehicle/CarSound.h"

namespace tt {

// [SECTION] The help screen

// From the driving screen's help button, and from the car itself when it has lain overturned
// or below the road for long enough.
void ManagerMenu::OnClickGameHelp() {
    PlayClick();
    if (game_studio) game_studio->SaveTime();
    SetAudio();
    Open(Constants::Menu::HELP);  // pauses
    Close(Constants::Menu::GAME);
}

// Yes asks for the rewarded video; the help itself comes when the video has been watched to
// the end. With no video loaded the screen stays open, its text saying the help needs the
// internet.
void ManagerMenu::OnClickHelpYes() {
    PlayClick();
    if (manager_ads) manager_ads->ShowRewardedVideo();
}

// No (and the back key on the help screen): driving resumes with the car as it lies.
void ManagerMenu::OnClickHelpNo() {
    PlayClick();
    RewardedVideoShownFalse();
}

// The video was watched to its end. A video offered at a screen change finishes outside the
// help screen, perhaps after the level was left: the reward is for the help screen only.
void ManagerMenu::RewardedVideoShownTrue() {
    if (_state != Constants::Menu::HELP) return;
    if (game_level) {
        game_level->HelpRemoveTraffic();
        game_level->HelpAReplaceUnitAuto();
        game_level->HelpAddTraffic();
    }
    RewardedVideoShownFalse();
}

void ManagerMenu::RewardedVideoShownFalse() {
    Close(Constants::Menu::HELP);
    Open(Constants::Menu::GAME);
    PlayGame();
}

// [SECTION] While an advert shows
// The advert network calls these as an advert appears and goes (wired in ManagerAds::Init).
// The game stands still at once, not at the next physics step, and every sound pauses where
// it is; on the way out, a game that was running runs again and one that was paused stays
// paused, and the sound goes on.

void ManagerMenu::PauseForAdvert() {
    _advert_time_scale = scene().time.timeScale;
    scene().time.timeScale = 0.0f;
    if (_sound_controller)
        for (int i = 0; i < CarSound::COUNT; ++i)
            _sound_controller->volume(static_cast<CarSound::Id>(i)) = 0.0f;
    if (Audio* audio = scene().GetService<Audio>()) audio->PauseAll();
}

void ManagerMenu::ResumeAfterAdvert() {
    if (Audio* audio = scene().GetService<Audio>()) audio->ResumeAll();
    if (_advert_time_scale > 0.0f) PlayGame();
}

}  // namespace tt
