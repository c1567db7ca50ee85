/*
 * Builds the help offer as a tree of widgets and draws its tow truck from vector shapes. One
 * drawing serves two places: full size above the window's title, and shrunk onto a plate for the
 * driving screen's button. BuildHelpScreen lays down the dimming layer, then the window, then the
 * window's contents, and stores the text labels in the menu's fields. The question and explanation
 * get no wording here, only their labels.
 */
#include "content/screens/HelpScreen.h"

#include <memory>

#include "content/screens/DialogWindow.h"
#include "content/screens/ScreenWidgets.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace tt {

namespace {

// Layout in reference units from the window's centre (y up).
constexpr Vec2 WINDOW_SIZE{370, 236};
// The rows stack without overlap inside the window's half height of 118: truck 104 to 68, title 65
// to 35, question 33 to 7, explanation 4 to -52, buttons -66 to -106. Moving or enlarging one
// means checking its neighbours.
constexpr Vec2 TRUCK_POSITION{0, 86};
constexpr Vec2 TRUCK_SIZE{84, 36};
constexpr Vec2 TITLE_POSITION{0, 50};
constexpr Vec2 TITLE_SIZE{340, 30};
constexpr Vec2 QUESTION_POSITION{0, 20};
constexpr Vec2 QUESTION_SIZE{350, 26};
constexpr Vec2 EXPLANATION_POSITION{0, -24};
constexpr Vec2 EXPLANATION_SIZE{350, 56};
constexpr Vec2 YES_POSITION{-75, -86};
constexpr Vec2 NO_POSITION{75, -86};
constexpr Vec2 BUTTON_SIZE{120, 40};
constexpr float TITLE_TEXT = 22;
constexpr float QUESTION_TEXT = 18;
constexpr float EXPLANATION_TEXT = 13;

const Vec4 TRUCK_BODY = Rgb(0xE8B53A);
const Vec4 TRUCK_DARK = Rgb(0x2A2F38);
const Vec4 TRUCK_GLASS = Rgb(0x9FC6E8);
const Vec4 BOOM = Rgb(0x8C96A3);
const Vec4 HUB = Rgb(0xB8C2CF);
const Vec4 BEACON = Rgb(0xFF8A1F);

const Vec4 PLATE = Rgb(0x000000, 0.45f);
const Vec4 OUTLINE = Rgb(0xFFFFFF, 0.85f);

// A tow truck facing right: cab, flat bed with its boom, orange beacon.
Picture TowTruckPicture() {
    // Same size as TRUCK_SIZE, so the window shows it unscaled. Picture coordinates run y down,
    // unlike the layout above.
    Picture p(84, 36);
    p.FillRoundedRect({4, 16}, {56, 26}, 2, TRUCK_BODY);                          // bed
    p.FillPolygon({{56, 26}, {56, 8}, {70, 8}, {80, 18}, {80, 26}}, TRUCK_BODY);  // cab
    p.FillPolygon({{60, 11}, {69, 11}, {76, 18}, {60, 18}}, TRUCK_GLASS);
    p.Line({10, 16}, {30, 4}, 3, BOOM);
    p.Line({30, 4}, {30, 12}, 1.5f, BOOM);  // the hook's cable
    p.FillRect({62, 5}, {68, 8}, BEACON);
    // Drawn last so the wheels cover the body's lower edge: they span y 21 to 35, the body ends at
    // 26.
    for (float x : {16.0f, 66.0f}) {
        p.FillCircle({x, 28}, 7, TRUCK_DARK);
        p.FillCircle({x, 28}, 3, HUB);
    }
    return p;
}

std::shared_ptr<Sprite> TowTruck() {
    return Sprite::FromPicture(TowTruckPicture());
}

}  // namespace

std::shared_ptr<Sprite> HelpButtonPicture() {
    Picture p(40, 32);
    p.FillRoundedRect({0, 0}, {40, 32}, 7, PLATE);
    // Inset by 1 so the 1.5 wide line, 0.75 to each side, stays inside the picture.
    p.StrokeRoundedRect({1, 1}, {39, 31}, 6, 1.5f, OUTLINE);
    // The 30 by 13 box nearly keeps the truck's 84 by 36 proportions.
    p.Append(TowTruckPicture(), {5, 9}, {35, 22});
    return Sprite::FromPicture(std::move(p));
}

void BuildHelpScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    Fill(scene, canvas, "image_help_dim").AddComponent<Image>().color = DIM;
    GameObject& window = Window(scene, canvas, "image_help_window", {0, 0}, WINDOW_SIZE);
    const Vec2 centre{0.5f, 0.5f};

    auto& truck = Widget(scene, window, "image_help_truck", centre, TRUCK_POSITION, TRUCK_SIZE)
                      .AddComponent<Image>();
    truck.sprite = TowTruck();
    truck.raycastTarget = false;

    Text& title =
        Label(Widget(scene, window, "text_title_help", centre, TITLE_POSITION, TITLE_SIZE),
              TITLE_TEXT, HEADING);
    title.wrap = false;
    title.SetText("Evacuator");
    menu.text_title_help = &title;
    menu.text_report_help_a = &Label(
        Widget(scene, window, "text_report_help_a", centre, QUESTION_POSITION, QUESTION_SIZE),
        QUESTION_TEXT);
    menu.text_report_help_b = &Label(
        Widget(scene, window, "text_report_help_b", centre, EXPLANATION_POSITION, EXPLANATION_SIZE),
        EXPLANATION_TEXT, QUIET);

    // MenuButton hands each button's label back through its last argument.
    Text* yes = nullptr;
    Text* no = nullptr;
    // Return takes the help: a player stuck on the road asked for it by the keyboard.
    SetDefaultButton(MenuButton(scene, window, "button_help_yes", "text_button_help_yes", "Yes",
                                centre, YES_POSITION, BUTTON_SIZE, menu,
                                &ManagerMenu::OnClickHelpYes, &yes));
    MenuButton(scene, window, "button_help_no", "text_button_help_no", "No", centre, NO_POSITION,
               BUTTON_SIZE, menu, &ManagerMenu::OnClickHelpNo, &no);
    menu.text_button_help_yes = yes;
    menu.text_button_help_no = no;
}

}  // namespace tt
