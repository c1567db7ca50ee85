// ManagerMenu: first-frame set-up, InitMenu, the main-menu buttons, the back key and the
// screen transitions of the main menu, its dialogs, the driving screen and the pause menu.
#include "game/ads/ManagerAds.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/MenuWidgets.h"
#include "game/world/GameStudio.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tt {

namespace {

using M = Constants::Menu;
using menu::RectOf;
using menu::Show;

// The screens, one row per menu state in state order: its screen, the back key's action
// there, and whether opening it freezes the level.
struct Screen {
    int state;
    Ref<GameObject> ManagerMenu::*canvas;
    ManagerMenu::Handler back;
    bool pauses;
};

using C = ManagerMenu;
constexpr Screen SCREENS[] = {
    {M::MAIN, &C::canvas_main, &C::OnClickMainExit, false},
    {M::EXIT, &C::canvas_exit, &C::OnClickExitNo, false},
    {M::SETTINGS, &C::canvas_settings, &C::OnClickSettingsClose, false},
    {M::CREDITS, &C::canvas_credits, &C::OnClickCreditsClose, false},
    {M::NEW_GAME, &C::canvas_new_game, &C::OnClickNewGameNo, false},
    {M::MAP, &C::canvas_map, &C::OnClickMapClose, false},
    {M::ACHIEVEMENTS, &C::canvas_achievements, &C::OnClickAchievementsClose, false},
    {M::ACHIEVEMENT, &C::canvas_achievement, &C::OnClickAchievementOk, true},
    {M::TIME, &C::canvas_time, &C::OnClickTimeClose, false},
    {M::FEEDBACK, &C::canvas_feedback, &C::OnClickFeedbackLater, false},
    {M::GAME, &C::canvas_game, &C::OnClickGameMenu, false},
    {M::HELP, &C::canvas_help, &C::OnClickHelpNo, true},
    {M::MENU, &C::canvas_menu, &C::OnClickMenuQuit, true},
    {M::QUIT, &C::canvas_quit, &C::OnClickQuitNo, false},
    {M::RESTART, &C::canvas_restart, &C::OnClickRestartNo, false},
    {M::DEFEAT, &C::canvas_defeat, &C::OnClickDefeatMap, true},
    {M::CHECKPOINT, &C::canvas_checkpoint, &C::OnClickCheckpointMap, true},
    {M::CONGRATULATIONS, &C::canvas_congratulations, &C::OnClickCongratulationsOk, true},
};
constexpr int COUNT_STATES = int(std::size(SCREENS));

constexpr bool InStateOrder() {
    for (int i = 0; i < COUNT_STATES; ++i)
        if (SCREENS[i].state != i) return false;
    return true;
}
static_assert(InStateOrder(), "one screen row per menu state, in state order");
static_assert(COUNT_STATES == M::CONGRATULATIONS + 1);

const Screen* ScreenOf(int state) {
    return state >= 0 && state < COUNT_STATES ? &SCREENS[state] : nullptr;
}

// Home, Escape (also the Android back button) and Menu: any one of them is the back key.
bool BackKeyDown(const Input& input) {
    return input.GetKeyDown(KeyCode::Home) || input.GetKeyDown(KeyCode::Escape) ||
           input.GetKeyDown(KeyCode::Menu);
}

}  // namespace

bool ManagerMenu::isDriving() const {
    return _state == M::GAME;
}

ManagerMenu::Handler ManagerMenu::BackAction(int state) {
    const Screen* screen = ScreenOf(state);
    return screen ? screen->back : nullptr;
}

// [SECTION] Opening and closing screens

void ManagerMenu::Open(int state) {
    Reopen(state);
    if (const Screen* screen = ScreenOf(state); screen && screen->pauses) PauseGame();
}

void ManagerMenu::Reopen(int state) {
    const Screen* screen = ScreenOf(state);
    if (!screen) return;
    Show(this->*screen->canvas, true);
    _state = state;
}

void ManagerMenu::Close(int state) {
    if (const Screen* screen = ScreenOf(state)) Show(this->*screen->canvas, false);
}

void ManagerMenu::Close(int state, int back) {
    Close(state);
    _state = back;
}

// First frame, before the settings manager's (see executionOrder): the layout handles that
// InitMenu's input set-up moves, and only the main menu shown.
void ManagerMenu::Start() {
    _rect_transform_canvas_game = RectOf(canvas_game_position);
    _rect_transform_display_auto = RectOf(image_display_auto);
    _rect_transform_button_game_brake = RectOf(button_game_brake);
    _rect_transform_button_gear_up = RectOf(button_game_gear_up);
    _rect_transform_button_gear_down = RectOf(button_game_gear_down);

    for (const Screen& screen : SCREENS) Show(this->*screen.canvas, screen.state == M::MAIN);
    _state = M::MAIN;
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
    if (_state == M::GAME) UpdateInput(input ? input->accelerationX() : 0.0f);
    FollowScreenSize();
}

// [SECTION] Main menu and its dialogs. Every OnClick handler begins with the click.

void ManagerMenu::OpenMap() {
    SetAuto();
    SetMap();
    SetAchievements();
    Open(M::MAP);
    Close(M::MAIN);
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
    Open(M::NEW_GAME);
}

void ManagerMenu::OnClickMainSettings() {
    PlayClick();
    SetAudio();
    Open(M::SETTINGS);
}

void ManagerMenu::OnClickMainCredits() {
    PlayClick();
    Open(M::CREDITS);
}

void ManagerMenu::OnClickMainExit() {
    PlayClick();
    Open(M::EXIT);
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
    Close(M::EXIT, M::MAIN);
}

void ManagerMenu::OnClickSettingsClose() {
    PlayClick();
    Close(M::SETTINGS, M::MAIN);
}

void ManagerMenu::OnClickCreditsClose() {
    PlayClick();
    Close(M::CREDITS, M::MAIN);
}

// Settings as well as progress go; InitMenu then shows Start alone and the texts of the
// language the defaults chose.
void ManagerMenu::OnClickNewGameYes() {
    PlayClick();
    ManagerPrefs::Transaction newGame(manager_prefs.Get());
    if (manager_prefs) manager_prefs->Delete();
    InitMenu();
    Close(M::NEW_GAME, M::MAIN);
}

void ManagerMenu::OnClickNewGameNo() {
    PlayClick();
    Close(M::NEW_GAME, M::MAIN);
}

void ManagerMenu::OnClickMapClose() {
    PlayClick();
    SetStart();
    Open(M::MAIN);
    Close(M::MAP);
}

// [SECTION] Driving screen and pause menu

void ManagerMenu::OnClickGameMenu() {
    PlayClick();
    if (game_studio) game_studio->SaveTime();
    SetAudio();
    Open(M::MENU);  // pauses
    Close(M::GAME);
}

void ManagerMenu::OnClickMenuResume() {
    PlayClick();
    Close(M::MENU);
    Open(M::GAME);
    PlayGame();
}

void ManagerMenu::OnClickMenuRestart() {
    PlayClick();
    Open(M::RESTART);
    Close(M::MENU);
}

// The menu music plays again over the question.
void ManagerMenu::OnClickMenuQuit() {
    PlayClick();
    PlayMusic();
    Open(M::QUIT);
    Close(M::MENU);
}

// Back to the paused level: the music pauses again.
void ManagerMenu::OnClickQuitNo() {
    PlayClick();
    PauseMusic();
    Close(M::QUIT);
    Reopen(M::MENU);
}

void ManagerMenu::OnClickRestartNo() {
    PlayClick();
    Close(M::RESTART);
    Reopen(M::MENU);
}

// The time screen's Ok, and the command line's level start: the level is built, then driven.
void ManagerMenu::OnClickTimeOk() {
    PlayClick();
    SetLevel();
    SetLight();
    SetMirror();
    Close(M::MAP);
    Close(M::TIME);
    Open(M::GAME);
    PlayGame();
    PauseMusic();
}

const Ref<GameObject>& ManagerMenu::CanvasOf(int state) const {
    static const Ref<GameObject> NONE;
    const Screen* screen = ScreenOf(state);
    return screen ? this->*screen->canvas : NONE;
}

}  // namespace tt
