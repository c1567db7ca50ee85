/*
 * Builds the windows that open over a running level and hands their widgets to the menu.
 * BuildLevelScreens fills six canvases in turn: a window is described by object names, starting
 * texts, click handlers and pointers to ManagerMenu fields, and BuildDialog turns that into
 * objects. The pause menu and the two windows with a flag then add more to the window BuildDialog
 * returns. The canvases must already be set on the menu, since they are dereferenced straight
 * away.
 */
#include "content/screens/LevelScreens.h"

#include <memory>

#include "content/screens/DialogWindow.h"
#include "content/screens/SettingsScreen.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/Texts.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace tt {

namespace {

using M = ManagerMenu;
constexpr int ENG = 0;  // the texts shown until SetLanguage runs

// Layout in reference units from the window's centre (y up).
constexpr Vec2 MENU_SIZE{560, 250};
constexpr Vec2 MENU_BUTTON_SIZE{180, 40};
constexpr float MENU_BUTTONS_X = -150;  // the column of Resume, Restart and Quit
// With a step of 50 the three centres fall at 35, -15 and -65, and buttons 40 high leave a gap of
// 10 between them.
constexpr float MENU_FIRST_Y = 35;      // Resume; Restart and Quit below it
constexpr float MENU_STEP = 50;
constexpr Vec2 MENU_SETTINGS_CENTRE{110, -5};  // music, sound and steering beside them
constexpr Vec2 OUTCOME_SIZE{380, 210};
constexpr Vec2 FLAG_POSITION{44, -30};  // from the window's top-left corner, beside the title
constexpr Vec2 FLAG_SIZE{60, 40};
constexpr float OUTCOME_TEXT = 17;

const Vec4 FLAG_LIGHT = Rgb(0xF4F4F4);
const Vec4 FLAG_DARK = Rgb(0x1C1C1C);
const Vec4 POLE = Rgb(0xB8C2CF);

// The chequered flag of a level's end, flying from a pole.
std::shared_ptr<Sprite> ChequeredFlag() {
    // Five by three cells of 9 make a cloth of 45 by 27, from (10, 4) to (55, 31), inside the 60
    // by 40 picture.
    constexpr int COLUMNS = 5, ROWS = 3;
    constexpr float LEFT = 10, TOP = 4, CELL = 9;
    Picture p(FLAG_SIZE.x, FLAG_SIZE.y);
    // Pictures run y down, so the pole goes from near the top to near the bottom at x = 8; 2.5
    // wide, it ends at 9.25, just short of the cloth at 10.
    p.Line({LEFT - 2, 2}, {LEFT - 2, 38}, 2.5f, POLE);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            // Row 1, column 2 starts at (28, 13), and its sum 3 is odd, so it is dark; row 0,
            // column 0 gives 0 and is light.
            const Vec2 min{LEFT + c * CELL, TOP + r * CELL};
            p.FillRect(min, min + Vec2(CELL), (r + c) % 2 ? FLAG_DARK : FLAG_LIGHT);
        }
    return Sprite::FromPicture(std::move(p));
}

// The flag in a finished level's window.
void Flag(Scene& scene, GameObject& window, const std::string& name) {
    auto& flag =
        Widget(scene, window, name, {0.0f, 1.0f}, FLAG_POSITION, FLAG_SIZE).AddComponent<Image>();
    flag.sprite = ChequeredFlag();
    // The flag is only decoration, so it must not take pointer input meant for the window.
    flag.raycastTarget = false;
}

void BuildPauseMenu(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace Texts;
    GameObject& window =
        BuildDialog(scene, canvas, menu,
                    {.window = "image_menu_window",
                     .size = MENU_SIZE,
                     .title = {"text_title_menu", TEXT_MENU[ENG], &M::text_title_menu}});
    // The order here is the order on screen from top to bottom, and the first entry also becomes
    // the default button.
    const DialogButton column[] = {
        {"button_menu_resume", TEXT_RESUME[ENG], &M::OnClickMenuResume,
         &M::text_button_menu_resume},
        {"button_menu_restart", TEXT_RESTART[ENG], &M::OnClickMenuRestart,
         &M::text_button_menu_restart},
        {"button_menu_quit", TEXT_QUIT[ENG], &M::OnClickMenuQuit, &M::text_button_menu_quit},
    };
    float y = MENU_FIRST_Y;
    for (const DialogButton& b : column) {
        Button& button = DialogMenuButton(scene, window, menu, b, {0.5f, 0.5f}, {MENU_BUTTONS_X, y},
                                          MENU_BUTTON_SIZE);
        // Compares addresses, so b must stay a reference into column: a copy would never match and
        // no default would be set here.
        if (&b == &column[0]) SetDefaultButton(button);  // Resume
        y -= MENU_STEP;
    }
    BuildPauseMenuSettings(scene, window, menu, MENU_SETTINGS_CENTRE);
}

}  // namespace

void BuildLevelScreens(Scene& scene, ManagerMenu& menu) {
    using namespace Texts;
    BuildPauseMenu(scene, *menu.canvas_menu, menu);

    // No window size or report text size is given here, so the spec's own defaults apply, unlike
    // in the outcome windows below.
    BuildDialog(
        scene, *menu.canvas_quit, menu,
        {.window = "image_quit_window",
         .title = {"text_title_quit", TEXT_QUIT[ENG], &M::text_title_quit},
         .report = {"text_report_quit", TEXT_REPORT_QUIT[ENG], &M::text_report_quit},
         .buttons = {
             {"button_quit_yes", TEXT_YES[ENG], &M::OnClickQuitYes, &M::text_button_quit_yes},
             {"button_quit_no", TEXT_NO[ENG], &M::OnClickQuitNo, &M::text_button_quit_no}}});

    BuildDialog(
        scene, *menu.canvas_restart, menu,
        {.window = "image_restart_window",
         .title = {"text_title_restart", TEXT_RESTART[ENG], &M::text_title_restart},
         .report = {"text_report_restart", TEXT_REPORT_RESTART[ENG], &M::text_report_restart},
         .buttons = {{"button_restart_yes", TEXT_YES[ENG], &M::OnClickRestartYes,
                      &M::text_button_restart_yes},
                     {"button_restart_no", TEXT_NO[ENG], &M::OnClickRestartNo,
                      &M::text_button_restart_no}}});

    // The report borrows the restart confirmation's text but goes into its own field, so the two
    // labels can be changed apart.
    BuildDialog(scene, *menu.canvas_defeat, menu,
                {.window = "image_defeat_window",
                 .size = OUTCOME_SIZE,
                 .title = {"text_title_defeat", TEXT_DEFEAT[ENG], &M::text_title_defeat},
                 .report = {"text_report_defeat", TEXT_REPORT_RESTART[ENG], &M::text_report_defeat},
                 .buttons = {{"button_defeat_map", TEXT_MAP[ENG], &M::OnClickDefeatMap,
                              &M::text_button_defeat_map},
                             {"button_defeat_restart", TEXT_RESTART[ENG], &M::OnClickDefeatRestart,
                              &M::text_button_defeat_restart}},
                 .reportText = OUTCOME_TEXT});

    // The uncovered-car line lies over the report, one line down (its text starts with a line
    // break); both hang from the top of their rectangle.
    GameObject& checkpoint = BuildDialog(
        scene, *menu.canvas_checkpoint, menu,
        {.window = "image_checkpoint_window",
         .size = OUTCOME_SIZE,
         .title = {"text_title_checkpoint", TEXT_CHECKPOINT[ENG], &M::text_title_checkpoint},
         .report = {"text_report_checkpoint", TEXT_REPORT_CHECKPOINT[ENG],
                    &M::text_report_checkpoint},
         .buttons = {{"button_checkpoint_map", TEXT_MAP[ENG], &M::OnClickCheckpointMap,
                      &M::text_button_checkpoint_map}},
         .reportText = OUTCOME_TEXT});
    Flag(scene, checkpoint, "image_checkpoint_flag");
    // Found by the name given in the spec above, so the two strings must stay the same, and the
    // lookup must follow BuildDialog, which creates the object.
    GameObject& report = *scene.Find("text_report_checkpoint");
    menu.text_report_checkpoint->alignment = TextAnchor::UpperCenter;
    // Position and size are read from the built report rather than from constants, so the second
    // text follows if the dialog's layout changes.
    auto* rect = report.GetComponent<RectTransform>();
    Text& unlocked = Label(Widget(scene, checkpoint, "text_report_auto", {0.5f, 0.5f},
                                  rect->anchoredPosition, rect->sizeDelta),
                           OUTCOME_TEXT, ScreenStyle::HEADING, TextAnchor::UpperCenter);
    unlocked.SetText(std::string(TEXT_REPORT_AUTO[ENG]));
    // Starts inactive, so the window opens with the plain report; the field set next gives the
    // menu its way to this text.
    unlocked.gameObject().SetActive(false);
    menu.text_report_auto = &unlocked;

    GameObject& congratulations = BuildDialog(
        scene, *menu.canvas_congratulations, menu,
        {.window = "image_congratulations_window",
         .size = OUTCOME_SIZE,
         .title = {"text_title_congratulations", TEXT_CONGRATULATIONS[ENG],
                   &M::text_title_congratulations},
         .report = {"text_report_congratulations", TEXT_REPORT_CONGRATULATIONS[ENG],
                    &M::text_report_congratulations},
         .buttons = {{"button_congratulations_ok", TEXT_OK[ENG], &M::OnClickCongratulationsOk,
                      &M::text_button_congratulations_ok}},
         .reportText = OUTCOME_TEXT});
    // ChequeredFlag draws afresh on each call, so the two windows do not share a sprite.
    Flag(scene, congratulations, "image_congratulations_flag");
}

}  // namespace tt
