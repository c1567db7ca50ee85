// ManagerMenu: first-frame set-up, InitMenu, the main-menu buttons, the back key and the
// screen transitions of the main menu, its dialogs, the driving screen and the pause menu.
#include "game/ads/ManagerAds.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/MenuShow.h"
#include "game/world/GameStudio.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tt {

namespace {

using menu::Show;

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

// The back action of each screen, by menu state.
const std::array<ManagerMenu::Handler, ManagerMenu::COUNT_STATES_> ManagerMenu::BACK_ = [] {
    using M = Constants::Menu;
    std::array<Handler, COUNT_STATES_> back{};
    back[M::MAIN] = &ManagerMenu::OnClickMainExit;
    back[M::EXIT] = &ManagerMenu::OnClickExitNo;
    back[M::SETTINGS] = &ManagerMenu::OnClickSettingsClose;
    back[M::CREDITS] = &ManagerMenu::OnClickCreditsClose;
    back[M::NEW_GAME] = &ManagerMenu::OnClickNewGameNo;
    back[M::MAP] = &ManagerMenu::OnClickMapClose;
    back[M::ACHIEVEMENTS] = &ManagerMenu::OnClickAchievementsClose;
    back[M::ACHIEVEMENT] = &ManagerMenu::OnClickAchievementOk;
    back[M::TIME] = &ManagerMenu::OnClickTimeClose;
    back[M::FEEDBACK] = &ManagerMenu::OnClickFeedbackLater;
    back[M::GAME] = &ManagerMenu::OnClickGameMenu;
    back[M::HELP] = &ManagerMenu::OnClickHelpNo;
    back[M::MENU] = &ManagerMenu::OnClickMenuQuit;
    back[M::QUIT] = &ManagerMenu::OnClickQuitNo;
    back[M::RESTART] = &ManagerMenu::OnClickRestartNo;
    back[M::DEFEAT] = &ManagerMenu::OnClickDefeatMap;
    back[M::CHECKPOINT] = &ManagerMenu::OnClickCheckpointMap;
    back[M::CONGRATULATIONS] = &ManagerMenu::OnClickCongratulationsOk;
    return back;
}();

bool ManagerMenu::isDriving() const {
    return _state == Constants::Menu::GAME;
}

ManagerMenu::Handler ManagerMenu::BackAction(int state) {
    return state >= 0 && state < COUNT_STATES_ ? BACK_[state] : nullptr;
}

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
    SetAudio();
    SetInput();
    SetAuto();
    SetMap();
    SetSettingTime();
    SetMainLinks();
    PlayMusic();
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
// update while driving (skipped in the frame the back key left the driving screen). While an
// advert is on the screen its input is its own.
void ManagerMenu::Update() {
    if (manager_ads && manager_ads->CapturesInput()) return;
    const Input* input = scene().GetService<Input>();
    if (input && BackKeyDown(*input))
        if (const Handler back = BackAction(_state)) (this->*back)();
    if (_state == Constants::Menu::GAME) UpdateInput(input ? input->accelerationX() : 0.0f);
    FollowScreenSize();
}

// [SECTION] Main menu and its dialogs. Every OnClick handler begins with the click.

void ManagerMenu::OpenMap() {
    SetAuto();
    SetMap();
    SetAchievements();
    Show(canvas_map, true);
    Show(canvas_main, false);
    _state = Constants::Menu::MAP;
}

void ManagerMenu::OnClickMainStart() {
    PlayClick();
    OpenMap();
}

void ManagerMenu::OnClickMainContinue() {
    PlayClick();
    OpenMap();
}

void ManagerMenu::OnClickMainNewGame() {
    PlayClick();
    Show(canvas_new_game, true);
    _state = Constants::Menu::NEW_GAME;
}

void ManagerMenu::OnClickMainSettings() {
    PlayClick();
    SetAudio();
    Show(canvas_settings, true);
    _state = Constants::Menu::SETTINGS;
}

void ManagerMenu::OnClickMainCredits() {
    PlayClick();
    Show(canvas_credits, true);
    _state = Constants::Menu::CREDITS;
}

void ManagerMenu::OnClickMainExit() {
    PlayClick();
    Show(canvas_exit, true);
    _state = Constants::Menu::EXIT;
}

// Every setting was stored when it changed, so nothing is left to save.
void ManagerMenu::OnClickExitYes() {
    PlayClick();
    if (auto* app = scene().GetService<AppServices>())
        app->Quit();
    else
        scene().RequestQuit();
}

void ManagerMenu::OnClickExitNo() {
    PlayClick();
    Show(canvas_exit, false);
    _state = Constants::Menu::MAIN;
}

void ManagerMenu::OnClickSettingsClose() {
    PlayClick();
    Show(canvas_settings, false);
    _state = Constants::Menu::MAIN;
}

void ManagerMenu::OnClickCreditsClose() {
    PlayClick();
    Show(canvas_credits, false);
    _state = Constants::Menu::MAIN;
}

// Settings as well as progress go; InitMenu then shows Start alone and the texts of the
// language the defaults chose.
void ManagerMenu::OnClickNewGameYes() {
    PlayClick();
    ManagerPrefs::Transaction newGame(manager_prefs.Get());
    if (manager_prefs) manager_prefs->Delete();
    InitMenu();
    Show(canvas_new_game, false);
    _state = Constants::Menu::MAIN;
}

void ManagerMenu::OnClickNewGameNo() {
    PlayClick();
    Show(canvas_new_game, false);
    _state = Constants::Menu::MAIN;
}

void ManagerMenu::OnClickMapClose() {
    PlayClick();
    SetStart();
    Show(canvas_main, true);
    Show(canvas_map, false);
    _state = Constants::Menu::MAIN;
}

// [SECTION] Driving screen and pause menu

void ManagerMenu::OnClickGameMenu() {
    PlayClick();
    if (game_studio) game_studio->SaveTime();
    PauseGame();
    SetAudio();
    Show(canvas_menu, true);
    Show(canvas_game, false);
    _state = Constants::Menu::MENU;
}

void ManagerMenu::OnClickMenuResume() {
    PlayClick();
    Show(canvas_menu, false);
    Show(canvas_game, true);
    _state = Constants::Menu::GAME;
    PlayGame();
}

void ManagerMenu::OnClickMenuRestart() {
    PlayClick();
    Show(canvas_restart, true);
    Show(canvas_menu, false);
    _state = Constants::Menu::RESTART;
}

// The menu music plays again over the question.
void ManagerMenu::OnClickMenuQuit() {
    PlayClick();
    PlayMusic();
    Show(canvas_quit, true);
    Show(canvas_menu, false);
    _state = Constants::Menu::QUIT;
}

// Back to the paused level: the music pauses again.
void ManagerMenu::OnClickQuitNo() {
    PlayClick();
    PauseMusic();
    Show(canvas_quit, false);
    Show(canvas_menu, true);
    _state = Constants::Menu::MENU;
}

void ManagerMenu::OnClickRestartNo() {
    PlayClick();
    Show(canvas_restart, false);
    Show(canvas_menu, true);
    _state = Constants::Menu::MENU;
}

// The time screen's Ok, and the command line's level start: the level is built, then driven.
void ManagerMenu::OnClickTimeOk() {
    PlayClick();
    SetLevel();
    SetLight();
    SetMirror();
    Show(canvas_map, false);
    Show(canvas_time, false);
    Show(canvas_game, true);
    _state = Constants::Menu::GAME;
    PlayGame();
    PauseMusic();
}

}  // namespace tt
