#include "content/screens/Screens.h"

#include <string>

#include "content/screens/AchievementsScreen.h"
#include "content/screens/AnnouncementScreen.h"
#include "content/screens/GameScreen.h"
#include "content/screens/HelpScreen.h"
#include "content/screens/MapScreen.h"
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

const Vec4 PANEL{0.08f, 0.10f, 0.14f, 0.85f};
const Vec4 BUTTON{0.22f, 0.45f, 0.75f, 1.0f};

GameObject& Widget(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position,
                   Vec2 size) {
    GameObject& object = scene.CreateObject(name, &parent.transform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchor(anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

// A button with a label; the handler runs on click.
Button& ClickButton(Scene& scene, GameObject& parent, const char* name, const char* label,
                    Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& object = Widget(scene, parent, name, anchor, position, size);
    object.AddComponent<Image>().color = BUTTON;
    auto& button = object.AddComponent<Button>();
    GameObject& text = scene.CreateObject(std::string(name) + "_text", &object.transform());
    text.AddComponent<RectTransform>().Stretch();
    auto& t = text.AddComponent<Text>(label);
    t.fontSize = 18.0f;
    return button;
}

}  // namespace

void BuildScreens(Scene& scene, Transform& parent, ManagerMenu& menu) {
    Ref<GameObject>* fields[] = {
        &menu.canvas_main,         &menu.canvas_exit,        &menu.canvas_settings,
        &menu.canvas_credits,      &menu.canvas_new_game,    &menu.canvas_map,
        &menu.canvas_achievements, &menu.canvas_achievement, &menu.canvas_time,
        &menu.canvas_feedback,     &menu.canvas_game,        &menu.canvas_help,
        &menu.canvas_menu,         &menu.canvas_quit,        &menu.canvas_restart,
        &menu.canvas_defeat,       &menu.canvas_checkpoint,  &menu.canvas_congratulations,
    };
    for (int i = 0; i < static_cast<int>(std::size(SCREEN_NAMES)); ++i) {
        GameObject& screen = scene.CreateObject(SCREEN_NAMES[i], &parent);
        screen.AddComponent<RectTransform>().Stretch();
        auto& canvas = screen.AddComponent<Canvas>();
        if (fields[i] == &menu.canvas_game) canvas.sortingOrder = SORTING_GAME;
        if (fields[i] == &menu.canvas_achievement) canvas.sortingOrder = SORTING_ANNOUNCEMENT;
        // The driving screen and the screens built in their own files draw their own backgrounds.
        const bool own = fields[i] == &menu.canvas_game || fields[i] == &menu.canvas_achievement ||
                         fields[i] == &menu.canvas_help || fields[i] == &menu.canvas_map ||
                         fields[i] == &menu.canvas_achievements || fields[i] == &menu.canvas_time;
        if (!own) {
            GameObject& panel = scene.CreateObject("panel", &screen.transform());
            panel.AddComponent<RectTransform>().Stretch();
            panel.AddComponent<Image>().color = PANEL;
        }
        *fields[i] = &screen;
    }

    // Main menu: Start for a first start, New Game and Continue afterwards (SetStart).
    GameObject& main = *menu.canvas_main;
    const Vec2 centre(0.5f, 0.5f);
    menu.button_main_start =
        &ClickButton(scene, main, "button_main_start", "Start", centre, {0, 40}, {200, 44})
             .gameObject();
    menu.button_main_new_game =
        &ClickButton(scene, main, "button_main_new_game", "New Game", centre, {0, 40}, {200, 44})
             .gameObject();
    menu.button_main_continue =
        &ClickButton(scene, main, "button_main_continue", "Continue", centre, {0, -14}, {200, 44})
             .gameObject();

    // Driving screen: display, mirror frame and controls.
    BuildGameScreen(scene, *menu.canvas_game, menu);
    BuildAnnouncementScreen(scene, *menu.canvas_achievement, menu);
    BuildHelpScreen(scene, *menu.canvas_help, menu);
    BuildMapScreen(scene, *menu.canvas_map, menu);
    BuildAchievementsScreen(scene, *menu.canvas_achievements, menu);
    BuildTimeScreen(scene, *menu.canvas_time, menu);
    ManagerMenu* m = &menu;

    // Pause menu: resume for now; the rest of its controls come with the settings.
    ClickButton(scene, *menu.canvas_menu, "button_menu_resume", "Resume", centre, {0, -60},
                {200, 44})
        .onClick.AddListener([m] { m->OnClickMenuResume(); });
}

}  // namespace tt
