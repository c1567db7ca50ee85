/*
 * Creates a stretched canvas object under one parent for each menu screen, stores it in the
 * matching ManagerMenu field, and then has the screen builders fill them. The menu is the shared
 * state: the first pass sets its canvas fields, and the builders are handed those canvases or the
 * menu itself, so the pass must be finished before the first builder runs.
 */
#include "content/screens/Screens.h"

#include <string>

#include "content/screens/AchievementsScreen.h"
#include "content/screens/AnnouncementScreen.h"
#include "content/screens/FeedbackScreen.h"
#include "content/screens/GameScreen.h"
#include "content/screens/HelpScreen.h"
#include "content/screens/LevelScreens.h"
#include "content/screens/MainMenuScreens.h"
#include "content/screens/MapScreen.h"
#include "content/screens/SettingsScreen.h"
#include "content/screens/TimeScreen.h"
#include "game/ui/ManagerMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tt {

namespace {

// Screens in menu-state order; later ones draw over earlier ones, and the announcement draws
// over everything (see sortingOrder).
constexpr const char* SCREEN_NAMES[] = {
    "canvas_main",         "canvas_exit",        "canvas_settings",
    "canvas_credits",      "canvas_new_game",    "canvas_map",
    "canvas_achievements", "canvas_achievement", "canvas_time",
    "canvas_feedback",     "canvas_game",        "canvas_help",
    "canvas_menu",         "canvas_quit",        "canvas_restart",
    "canvas_defeat",       "canvas_checkpoint",  "canvas_congratulations",
};
constexpr int SORTING_GAME = -10;         // the driving screen stays beneath everything
constexpr int SORTING_ANNOUNCEMENT = 10;  // the achievement window above everything

}  // namespace

void BuildScreens(Scene& scene, Transform& parent, ManagerMenu& menu) {
    // Runs parallel to SCREEN_NAMES: index 5 is "canvas_map" there and canvas_map here. A new
    // screen needs an entry at the same place in both, since a shifted one would put a canvas in
    // the wrong field.
    Ref<GameObject>* fields[] = {
        &menu.canvas_main,         &menu.canvas_exit,        &menu.canvas_settings,
        &menu.canvas_credits,      &menu.canvas_new_game,    &menu.canvas_map,
        &menu.canvas_achievements, &menu.canvas_achievement, &menu.canvas_time,
        &menu.canvas_feedback,     &menu.canvas_game,        &menu.canvas_help,
        &menu.canvas_menu,         &menu.canvas_quit,        &menu.canvas_restart,
        &menu.canvas_defeat,       &menu.canvas_checkpoint,  &menu.canvas_congratulations,
    };
    // The bound comes from the names, so a shorter fields array would be read past its end.
    for (int i = 0; i < static_cast<int>(std::size(SCREEN_NAMES)); ++i) {
        GameObject& screen = scene.CreateObject(SCREEN_NAMES[i], &parent);
        screen.AddComponent<RectTransform>().Stretch();
        auto& canvas = screen.AddComponent<Canvas>();
        // Chosen by the field's address, not its index, so the tables can be reordered together
        // without touching these two tests.
        if (fields[i] == &menu.canvas_game) canvas.sortingOrder = SORTING_GAME;
        if (fields[i] == &menu.canvas_achievement) canvas.sortingOrder = SORTING_ANNOUNCEMENT;
        *fields[i] = &screen;
    }

    // Driving screen: display, mirror frame and controls.
    BuildGameScreen(scene, *menu.canvas_game, menu);
    BuildAnnouncementScreen(scene, *menu.canvas_achievement, menu);
    BuildHelpScreen(scene, *menu.canvas_help, menu);
    BuildFeedbackScreen(scene, *menu.canvas_feedback, menu);
    // Some builders take no canvas; BuildSettingsScreen, for one, reads it from the menu field set
    // in the loop.
    BuildMainMenuScreens(scene, menu);
    BuildSettingsScreen(scene, menu);
    BuildLevelScreens(scene, menu);
    BuildMapScreen(scene, *menu.canvas_map, menu);
    BuildAchievementsScreen(scene, *menu.canvas_achievements, menu);
    BuildTimeScreen(scene, *menu.canvas_time, menu);
}

}  // namespace tt
