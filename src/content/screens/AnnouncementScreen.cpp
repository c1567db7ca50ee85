/*
 * Builds the achievement announcement window on a canvas and hands its changeable parts to the
 * menu. Two helpers draw the pictures as vector shapes, the medal and the rays. The builder then
 * stacks a transparent pointer blocker, the ray backdrop and the window, and fills the window with
 * title, medal, texts and button. Only the title and the button get wording here; the number, name
 * and description are left to be filled through the menu's fields.
 */
#include "content/screens/AnnouncementScreen.h"

#include <cmath>
#include <memory>

#include "content/screens/DialogWindow.h"
#include "content/screens/ScreenWidgets.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace tt {

namespace {

// Layout in reference units from the window's centre (y up).
constexpr Vec2 WINDOW_SIZE{330, 210};
constexpr Vec2 TITLE_POSITION{0, 80};
constexpr Vec2 TITLE_SIZE{310, 28};
constexpr Vec2 MEDAL_POSITION{-108, 8};
constexpr Vec2 MEDAL_SIZE{76, 92};
constexpr float DISC_TOP = 38;  // the medal disc's centre below the medal's top
constexpr Vec2 NUMBER_SIZE{56, 40};
// The text column is 214 wide and centred on x 42, so it spans -65 to 149; the medal spans -146 to
// -70, which leaves a gap of 5. Change either width or position and check the other.
constexpr Vec2 NAME_POSITION{42, 30};
constexpr Vec2 NAME_SIZE{214, 30};
constexpr Vec2 DESCRIPTION_POSITION{42, -14};
constexpr Vec2 DESCRIPTION_SIZE{214, 50};
constexpr Vec2 OK_POSITION{0, -74};
constexpr Vec2 OK_SIZE{130, 40};
constexpr float TITLE_TEXT = 20;
constexpr float NUMBER_TEXT = 26;
constexpr float NAME_TEXT = 20;
constexpr float DESCRIPTION_TEXT = 15;

const Vec4 GOLD = Rgb(0xF2C14E);
const Vec4 GOLD_DARK = Rgb(0xC98F1C);
const Vec4 GOLD_LIGHT = Rgb(0xFFE49A);
const Vec4 RIBBON_A = Rgb(0xC0392B);
const Vec4 RIBBON_B = Rgb(0x2E5FA8);
const Vec4 NUMBER_COLOR = Rgb(0x3A2A05);
const Vec4 RAY = Rgb(0xFFD24A, 0.13f);
const Vec4 GLOW = Rgb(0xFFD24A, 0.08f);

// A medal on two ribbon tails; the number is written over its disc.
std::shared_ptr<Sprite> Medal() {
    // Picture y grows downwards from the top. The tails go first because their upper ends, from y
    // 50, must vanish under the disc, which reaches down to y 74.
    Picture p(MEDAL_SIZE.x, MEDAL_SIZE.y);
    p.FillPolygon({{18, 50}, {34, 56}, {24, 90}, {16, 80}, {6, 84}}, RIBBON_A);
    p.FillPolygon({{58, 50}, {42, 56}, {52, 90}, {60, 80}, {70, 84}}, RIBBON_B);
    const Vec2 disc{MEDAL_SIZE.x / 2, DISC_TOP};
    p.FillCircle(disc, 36, GOLD_DARK);
    p.FillCircle(disc, 32, GOLD);
    p.StrokeCircle(disc, 26, 2, GOLD_LIGHT);
    return Sprite::FromPicture(std::move(p));
}

// Rays from the centre over the dimmed road, with a soft glow where the window sits.
std::shared_ptr<Sprite> Rays() {
    // REACH must exceed the distance from centre to corner, about 92 for 160 by 90, or the rays
    // would end in view.
    constexpr float W = 160, H = 90, REACH = 120;
    constexpr int COUNT = 18;
    const Vec2 c{W / 2, H / 2};
    Picture p(W, H);
    p.FillRect({0, 0}, {W, H}, ScreenStyle::DIM);
    for (int i = 0; i < COUNT; ++i) {
        // Rays start every 20 degrees and are 10 wide, so lit and unlit wedges alternate evenly.
        const float a0 = 2 * PI * float(i) / COUNT, a1 = a0 + PI / COUNT;
        p.FillPolygon({c, c + REACH * Vec2(std::cos(a0), std::sin(a0)),
                       c + REACH * Vec2(std::cos(a1), std::sin(a1))},
                      RAY);
    }
    // The ellipses overlap, so the faint glow builds up in steps towards the centre.
    for (float r : {44.0f, 34.0f, 24.0f}) p.FillEllipse(c, {r * 1.4f, r}, GLOW);
    return Sprite::FromPicture(std::move(p));
}

}  // namespace

void BuildAnnouncementScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    // Catches every pointer, drawn or not.
    Fill(scene, canvas, "image_achievement_blocker").AddComponent<Image>().color = Vec4(0.0f);

    // Kept apart from the blocker, so hiding this picture does not let pointers through. The
    // dimming is part of the picture and goes with it.
    GameObject& backdrop = Fill(scene, canvas, "image_achievement_background");
    auto& backdropImage = backdrop.AddComponent<Image>();
    backdropImage.sprite = Rays();
    menu.image_achievement_background = &backdropImage;

    GameObject& window = Window(scene, canvas, "image_achievement_window", {0, 0}, WINDOW_SIZE);
    const Vec2 centre{0.5f, 0.5f};

    Text& title =
        Label(Widget(scene, window, "text_title_achievement", centre, TITLE_POSITION, TITLE_SIZE),
              TITLE_TEXT, HEADING);
    title.wrap = false;
    title.SetText("Achievement unlocked!");
    menu.text_title_achievement = &title;

    GameObject& medal =
        Widget(scene, window, "image_achievement_medal", centre, MEDAL_POSITION, MEDAL_SIZE);
    medal.AddComponent<Image>().sprite = Medal();
    // A child of the medal, hung from its top edge; y points up here, hence the minus that brings
    // it to the disc's centre.
    Text& number = Label(Widget(scene, medal, "text_report_achievement_number", {0.5f, 1.0f},
                                {0, -DISC_TOP}, NUMBER_SIZE),
                         NUMBER_TEXT, NUMBER_COLOR);
    number.wrap = false;
    menu.text_report_achievement_number = &number;

    Text& name = Label(
        Widget(scene, window, "text_report_achievement_title", centre, NAME_POSITION, NAME_SIZE),
        NAME_TEXT, TEXT, TextAnchor::MiddleLeft);
    name.wrap = false;
    menu.text_report_achievement_title = &name;
    menu.text_report_achievement_description =
        &Label(Widget(scene, window, "text_report_achievement_description", centre,
                      DESCRIPTION_POSITION, DESCRIPTION_SIZE),
               DESCRIPTION_TEXT, QUIET, TextAnchor::MiddleLeft);

    // MenuButton hands back the label through this pointer, so the menu field can be set only
    // after the call.
    Text* ok = nullptr;
    SetDefaultButton(MenuButton(scene, window, "button_achievement_ok",
                                "text_button_achievement_ok", "Ok", centre, OK_POSITION, OK_SIZE,
                                menu, &ManagerMenu::OnClickAchievementOk, &ok));
    menu.text_button_achievement_ok = ok;
}

}  // namespace tt
