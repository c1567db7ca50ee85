/*
 * Builds the achievements window: a dimmed backdrop, a heading with a count, two columns of rows
 * and a Close button. It creates the widgets in their unearned look and stores pointers to the
 * changeable texts and images in ManagerMenu, along with the open and earned sprites. Entry i of
 * those lists belongs to row i, so the order of creation matters. Panels and icons are drawn in
 * code once and shared by the rows.
 */
#include "content/screens/AchievementsScreen.h"

#include <memory>
#include <string>

#include "content/screens/DialogWindow.h"
#include "content/screens/ScreenWidgets.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace tt {

namespace {

// Layout in reference units from the window's centre (y up); fits a 20:9 phone's 288 units.
constexpr Vec2 WINDOW_SIZE{624, 282};
constexpr Vec2 TITLE_POSITION{0, 120};
constexpr Vec2 TITLE_SIZE{300, 28};
constexpr Vec2 COUNT_POSITION{250, 120};
constexpr Vec2 COUNT_SIZE{90, 28};
constexpr int ROWS = 6;  // per column
// The columns reach from 2 to 302 units on either side of the centre, which leaves 4 units between
// them and 10 to the window's edge.
constexpr float COLUMN_X = 152;
constexpr float ROW_TOP = 88;
// Leaves 3 units between rows of height 30. The sixth row is centred at 88 - 5 * 33 = -77 and ends
// at -92, while the Close button begins at -102.
constexpr float ROW_STEP = 33;
constexpr Vec2 ROW_SIZE{300, 30};  // rows clear of the Close button by 10 units
constexpr Vec2 CLOSE_POSITION{0, -118};
constexpr Vec2 CLOSE_SIZE{130, 32};
// Inside a row, from its centre.
constexpr Vec2 ICON_POSITION{-134, 0};
constexpr Vec2 ICON_SIZE{26, 26};
// The fields fill the row from left to right almost without gaps: icon -147..-121, number
// -121..-99, title -98..-2, description 0..112, percent 112..148. Widening one means shifting or
// narrowing its neighbour, and the row ends at 150.
constexpr Vec2 NUMBER_POSITION{-110, 0};
constexpr Vec2 NUMBER_SIZE{22, 28};
constexpr Vec2 TITLE_ROW_POSITION{-50, 0};
constexpr Vec2 TITLE_ROW_SIZE{96, 28};
constexpr Vec2 DESCRIPTION_POSITION{56, 0};
constexpr Vec2 DESCRIPTION_SIZE{112, 28};
constexpr Vec2 PERCENT_POSITION{130, 0};
constexpr Vec2 PERCENT_SIZE{36, 28};
constexpr float TITLE_TEXT = 22;
constexpr float COUNT_TEXT = 18;
constexpr float ROW_TEXT = 12;
constexpr float DESCRIPTION_TEXT = 9;

const Vec4 PANEL_OPEN = Rgb(0x2A3342);    // white text on it
const Vec4 PANEL_EARNED = Rgb(0xF2C14E);  // black text on it
const Vec4 PANEL_EARNED_EDGE = Rgb(0xC98F1C);
const Vec4 LOCK = Rgb(0x8A94A3);
const Vec4 STAR = Rgb(0x3A2A05);

std::shared_ptr<Sprite> Make(Picture p) {
    return Sprite::FromPicture(std::move(p));
}

// Straight edges only: the row panels stretch it.
std::shared_ptr<Sprite> Panel(bool earned) {
    Picture p(ROW_SIZE.x, ROW_SIZE.y);
    // The earned panel is a full rectangle in the edge colour with a smaller one on top, which
    // leaves a border 1.5 units wide. The open panel has just a dark strip along one long side.
    if (earned)
        p.FillRect({0, 0}, ROW_SIZE, PANEL_EARNED_EDGE)
            .FillRect({1.5f, 1.5f}, ROW_SIZE - Vec2(1.5f), PANEL_EARNED);
    else
        p.FillRect({0, 0}, ROW_SIZE, PANEL_OPEN)
            .FillRect({0, ROW_SIZE.y - 1.5f}, ROW_SIZE, Rgb(0x1B222D));
    return Make(std::move(p));
}

// A padlock while the achievement is open, a star once it is earned.
std::shared_ptr<Sprite> Icon(bool earned) {
    Picture p(ICON_SIZE.x, ICON_SIZE.y);
    if (earned) {
        std::vector<Vec2> star;
        // Ten corners a tenth of a turn apart, alternating between radius 12 and 5, make five
        // points. The first angle is minus a quarter turn, which puts the first tip at (13, 1.5).
        for (int i = 0; i < 10; ++i) {
            const float a = -1.5707963f + float(i) * 0.6283185f;
            const float r = i % 2 ? 5.0f : 12.0f;
            star.push_back({13 + r * std::cos(a), 13.5f + r * std::sin(a)});
        }
        p.FillPolygon(star, STAR);
    } else {
        Path shackle;
        // Up the left leg, over a half circle of radius 5 round (13, 9), down the right leg. The
        // legs end at 13, one unit inside the body that starts at 12, and the body is filled
        // afterwards to hide their ends.
        shackle.MoveTo({8, 13}).LineTo({8, 9}).ArcTo({13, 9}, 5, PI, 2.0f * PI).LineTo({18, 13});
        p.StrokePath(shackle, 2.5f, LOCK).FillRoundedRect({5, 12}, {21, 24}, 2.5f, LOCK);
    }
    return Make(std::move(p));
}

// Positions count from the row's centre. Wrapping is off, so a long text stays on one line instead
// of spilling into the next row.
Text& RowText(Scene& scene, GameObject& row, const std::string& name, Vec2 position, Vec2 size,
              float fontSize, TextAnchor alignment) {
    Text& text = Label(Widget(scene, row, name, {0.5f, 0.5f}, position, size), fontSize,
                       ScreenStyle::TEXT, alignment);
    text.wrap = false;
    return text;
}

}  // namespace

void BuildAchievementsScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    Fill(scene, canvas, "image_achievements_dim").AddComponent<Image>().color = DIM;
    GameObject& window = Window(scene, canvas, "image_achievements_window", {0, 0}, WINDOW_SIZE);
    const Vec2 centre{0.5f, 0.5f};

    Text& title =
        Label(Widget(scene, window, "text_title_achievements", centre, TITLE_POSITION, TITLE_SIZE),
              TITLE_TEXT, HEADING);
    title.wrap = false;
    title.SetText("Achievements");
    menu.text_title_achievements = &title;
    Text& count =
        Label(Widget(scene, window, "text_achievements", centre, COUNT_POSITION, COUNT_SIZE),
              COUNT_TEXT, HEADING, TextAnchor::MiddleRight);
    count.wrap = false;
    // Gets no text here, unlike the title; the same goes for the texts of the rows.
    menu.text_achievements = &count;

    // Index 0 is the open look and 1 the earned one. Both lists must be filled before the loop,
    // which gives the rows entry 0.
    menu.sprites_achievement_panel = {Panel(false), Panel(true)};
    menu.sprites_achievement_icon = {Icon(false), Icon(true)};
    // Two columns of ROWS hold 12 achievements. An index of 12 would again get the right column's
    // x and the first row's y, on top of index 6, so a larger COUNT needs a new layout.
    for (int i = 0; i < Constants::Achievements::COUNT; ++i) {
        const std::string n = std::to_string(i);
        const float x = i < ROWS ? -COLUMN_X : COLUMN_X;
        const float y = ROW_TOP - ROW_STEP * float(i % ROWS);
        GameObject& row =
            Widget(scene, window, "image_achievement_panel_" + n, centre, {x, y}, ROW_SIZE);
        auto& panel = row.AddComponent<Image>();
        panel.sprite = menu.sprites_achievement_panel[0];
        // The lists are appended to and not cleared first, so building twice for one menu would
        // add a second set after the first.
        menu.images_achievement_panel.push_back(&panel);
        auto& icon =
            Widget(scene, row, "image_achievement_icon_" + n, centre, ICON_POSITION, ICON_SIZE)
                .AddComponent<Image>();
        icon.sprite = menu.sprites_achievement_icon[0];
        icon.raycastTarget = false;
        menu.images_achievement_icon.push_back(&icon);
        menu.text_achievement_number.push_back(&RowText(scene, row, "text_achievement_number_" + n,
                                                        NUMBER_POSITION, NUMBER_SIZE, ROW_TEXT,
                                                        TextAnchor::MiddleCenter));
        menu.text_achievement_title.push_back(&RowText(scene, row, "text_achievement_title_" + n,
                                                       TITLE_ROW_POSITION, TITLE_ROW_SIZE, ROW_TEXT,
                                                       TextAnchor::MiddleLeft));
        menu.text_achievement_description.push_back(
            &RowText(scene, row, "text_achievement_description_" + n, DESCRIPTION_POSITION,
                     DESCRIPTION_SIZE, DESCRIPTION_TEXT, TextAnchor::MiddleLeft));
        menu.text_achievement_percent.push_back(
            &RowText(scene, row, "text_achievement_percent_" + n, PERCENT_POSITION, PERCENT_SIZE,
                     ROW_TEXT, TextAnchor::MiddleRight));
    }

    // MenuButton hands back the button's caption through its last argument, so the pointer can be
    // stored only after the call.
    Text* close = nullptr;
    SetDefaultButton(MenuButton(scene, window, "button_achievements_close",
                                "text_button_achievements_close", "Close", centre, CLOSE_POSITION,
                                CLOSE_SIZE, menu, &ManagerMenu::OnClickAchievementsClose, &close));
    menu.text_button_achievements_close = close;
}

}  // namespace tt
