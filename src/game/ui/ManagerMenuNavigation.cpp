// ManagerMenu: first-frame set-up, InitMenu, the main-menu buttons, the back key and the
// screen transitions of the driving screen, the pause menu and the outcome screens.
#include "game/ads/ManagerAds.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameStudio.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tt {

namespace {

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

template <class T>
Ref<RectTransform> RectOf(const Ref<T>& widget) {
    return widget ? widget->gameObject().template GetComponent<RectTransform>() : nullptr;
}

// Home, Escape (also the Android back button) and Menu: any one of them is the back key.
bool BackKeyDown(const Input& input) {
    return input.GetKeyDown(KeyCode::Home) || input.GetKeyDown(KeyCode::Escape) ||
           input.GetKeyDown(KeyCode::Menu);
}

}  // namespace

// The back action of each screen, by menu state; screens whose handlers are not part of the
// game yet have none.
const std::array<void (ManagerMenu::*)(), ManagerMenu::COUNT_STATES_> ManagerMenu::BACK_ = [] {
    std::array<void (ManagerMenu::*)(), COUNT_STATES_> back{};
    back[Constants::Menu::ACHIEVEMENT] = &ManagerMenu::OnClickAchievementOk;
    back[Constants::Menu::GAME] = &ManagerMenu::OnClickGameMenu;
    back[Constants::Menu::HELP] = &ManagerMenu::OnClickHelpNo;
    return back;
}();

// First frame, before the settings manager's (see executionOrder): the layout handles that
// InitMenu's input set-up moves, and only the main menu shown.
void ManagerMenu::Start() {
    _rect_transform_canvas_game =
        canvas_game_position ? canvas_game_position->GetComponent<RectTransform>() : nullptr;
    _rect_transform_display_auto = RectOf(image_display_auto);
    _rect_transform_button_game_brake = RectOf(button_game_brake);
    _rect_transform_button_gear_up = RectOf(button_game_gear_up);
    _rect_transform_button_gear_down = RectOf(button_game_gear_down);

    Show(canvas_main, true);
    for (const Ref<GameObject>* screen :
         {&canvas_exit, &canvas_settings, &canvas_credits, &canvas_new_game, &canvas_map,
          &canvas_achievements, &canvas_achievement, &canvas_time, &canvas_feedback, &canvas_game,
          &canvas_help, &canvas_menu, &canvas_quit, &canvas_restart, &canvas_defeat,
          &canvas_checkpoint, &canvas_congratulations})
        Show(*screen, false);
    _state = Constants::Menu::MAIN;
}

// Called by the settings manager's first frame once every stored value is read, and after a
// new game.
void ManagerMenu::InitMenu() {
    _pool_achievements.clear();
    SetStart();
    SetLanguage();
    SetInput();
    SetAuto();
    SetMap();
    SetSettingTime();
}

// Start for a first start; New Game and Continue once something has been achieved.
void ManagerMenu::SetStart() {
    if (!manager_prefs) return;
    const int start = manager_prefs->start;
    if (start != Constants::Start::TRUE && start != Constants::Start::FALSE) return;
    const bool first = start == Constants::Start::TRUE;
    Show(button_main_start, first);
    Show(button_main_new_game, !first);
    Show(button_main_continue, !first);
}

// Every frame: the back key runs the open screen's back action, then the driving inputs
// update while driving (skipped in the frame the back key left the driving screen).
void ManagerMenu::Update() {
    const Input* input = scene().GetService<Input>();
    if (input && BackKeyDown(*input) && _state >= 0 && _state < COUNT_STATES_ && BACK_[_state])
        (this->*BACK_[_state])();
    if (_state == Constants::Menu::GAME) UpdateInput(input ? input->accelerationX() : 0.0f);
}

void ManagerMenu::OnClickGameMenu() {
    if (game_studio) game_studio->SaveTime();
    PauseGame();
    Show(canvas_menu, true);
    Show(canvas_game, false);
    _state = Constants::Menu::MENU;
}

void ManagerMenu::OnClickGameHelp() {
    if (game_studio) game_studio->SaveTime();
    PauseGame();
    Show(canvas_help, true);
    Show(canvas_game, false);
    _state = Constants::Menu::HELP;
}

// Yes asks for the rewarded video; the help itself comes when the video has been watched to
// the end. With no video loaded the screen stays open, its text saying the help needs the
// internet.
void ManagerMenu::OnClickHelpYes() {
    if (manager_ads) manager_ads->ShowRewardedVideo();
}

// No (and the back key on the help screen): driving resumes with the car as it lies.
void ManagerMenu::OnClickHelpNo() {
    Show(canvas_help, false);
    Show(canvas_game, true);
    _state = Constants::Menu::GAME;
    PlayGame();
}

void ManagerMenu::OnClickMenuResume() {
    Show(canvas_menu, false);
    Show(canvas_game, true);
    _state = Constants::Menu::GAME;
    PlayGame();
}

// The time screen's Ok, and the command line's level start: the level is built, then driven.
void ManagerMenu::OnClickTimeOk() {
    SetLevel();
    SetLight();
    SetMirror();
    Show(canvas_map, false);
    Show(canvas_time, false);
    Show(canvas_game, true);
    _state = Constants::Menu::GAME;
    PlayGame();
}

// Outcome screens open over the driving screen, which stays on beneath them.
void ManagerMenu::SetStateCheckpoint(bool /*unlock*/) {
    if (game_studio) game_studio->SaveTime();
    PauseGame();
    Show(canvas_checkpoint, true);
    _state = Constants::Menu::CHECKPOINT;
}

void ManagerMenu::SetStateCongratulations() {
    if (game_studio) game_studio->SaveTime();
    PauseGame();
    Show(canvas_congratulations, true);
    _state = Constants::Menu::CONGRATULATIONS;
}

void ManagerMenu::SetStateDefeat() {
    if (game_studio) game_studio->SaveTime();
    PauseGame();
    Show(canvas_defeat, true);
    _state = Constants::Menu::DEFEAT;
}

}  // namespace tt
