#include "content/screens/MainMenuScreens.h"

#include <vector>

#include <initializer_list>

#include <algorithm>

#include <memory>

#include "content/screens/DialogWindow.h"
#include "content/screens/TitlePictures.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/Texts.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"

namespace tt {

namespace {

using M = ManagerMenu;
constexpr int ENG = 0;  // the texts shown until SetLanguage runs

// Layout in reference units (y up).
constexpr Vec2 TITLE_POSITION{0, -48};  // from the top edge
constexpr Vec2 TITLE_SIZE{330, 64};
// Start and Continue take this same spot, so showing both at once would put one over the other.
constexpr Vec2 FIRST_POSITION{0, 16};    // from the centre: Start, or Continue
constexpr Vec2 SECOND_POSITION{0, -34};  // New Game
constexpr Vec2 MAIN_BUTTON_SIZE{230, 42};
constexpr float BOTTOM_ROW_Y = 34;  // from the bottom edge: Settings, Credits, Exit
constexpr float BOTTOM_ROW_STEP = 156;
constexpr Vec2 BOTTOM_BUTTON_SIZE{140, 38};
constexpr Vec2 CREDITS_SIZE{440, 250};
constexpr float CREDITS_TEXT = 14;
constexpr float MAIN_TEXT = 20;
// The links, the language and the consent, around the main buttons.
constexpr Vec2 LANGUAGE_POSITION{-66, -30};  // from the top-right corner
constexpr Vec2 LANGUAGE_SIZE{108, 34};
constexpr Vec2 MORE_POSITION{96, 16};  // from the left edge's middle, level with the first row
constexpr Vec2 RATE_POSITION{96, -34};
constexpr Vec2 SIDE_BUTTON_SIZE{128, 42};
constexpr Vec2 VK_POSITION{36, 34};  // from the bottom-left corner
constexpr Vec2 VK_SIZE{38, 38};
// Measured from widget centres, the box ends at -165 and the label starts at -161, 4 apart; the
// label's lower edge and the note's upper edge both lie at -6. The panel spans -204 to -4 across
// and -38 to 34 in height, so it holds all three, and moving one means checking the others.
constexpr Vec2 CONSENT_TOGGLE_POSITION{-178, 12};  // from the right edge's middle
constexpr Vec2 CONSENT_TOGGLE_SIZE{26, 26};
constexpr Vec2 CONSENT_LABEL_POSITION{-92, 12};
constexpr Vec2 CONSENT_LABEL_SIZE{138, 36};
constexpr Vec2 CONSENT_NOTE_POSITION{-104, -20};
constexpr Vec2 CONSENT_NOTE_SIZE{184, 28};
constexpr Vec2 CONSENT_PANEL_POSITION{-104, -2};
constexpr Vec2 CONSENT_PANEL_SIZE{200, 72};
constexpr float SIDE_TEXT = 15;
constexpr float CONSENT_TEXT = 12;
constexpr float NOTE_TEXT = 10;
// The title's lower edge is at -80 and the notice's upper edge at -84, so there is little room to
// enlarge either.
constexpr Vec2 NOTICE_POSITION{0, -96};  // from the top edge, under the title
constexpr Vec2 NOTICE_SIZE{420, 24};
constexpr float NOTICE_TEXT = 15;

const Vec4 SKY_TOP = Rgb(0x1B2340);
const Vec4 SKY_MID = Rgb(0x3C3F6B);
const Vec4 SKY_LOW = Rgb(0xC8665A);
const Vec4 HORIZON = Rgb(0xF2A65A);
const Vec4 SUN = Rgb(0xFFD48A);
const Vec4 SEA = Rgb(0x2C4D73);
const Vec4 HILLS = Rgb(0x2A3A3A);
const Vec4 GROUND = Rgb(0x22302A);
const Vec4 ROAD = Rgb(0x3A3D44);
const Vec4 VERGE = Rgb(0xD9D3C0);
const Vec4 DASH = Rgb(0xF2E6B8);
const Vec4 TOGGLE_BOX = Rgb(0xFFFFFF);
const Vec4 TOGGLE_MARK = Rgb(0x1F6B45);
const Vec4 CONSENT_PANEL = Rgb(0x000000, 0.4f);

// A road running to the horizon at dusk, the sea on the right: the route's coast road.
Vec4 Mix(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Thin horizontal bands from y0 to y1 blending through the colours: a smooth gradient.
void Gradient(Picture& p, float y0, float y1, std::initializer_list<Vec4> colors) {
    constexpr int BANDS = 160;
    const std::vector<Vec4> c(colors);
    const float step = (y1 - y0) / BANDS;
    for (int i = 0; i < BANDS; ++i) {
        const float t = (float(i) + 0.5f) / BANDS * float(c.size() - 1);
        const int k = std::min(int(t), int(c.size()) - 2);
        // Each band reaches into the next so that no seam shows.
        p.FillRect({0, y0 + step * float(i)}, {p.width(), y0 + step * float(i + 1) + 0.3f},
                   Mix(c[std::size_t(k)], c[std::size_t(k) + 1], t - float(k)));
    }
}

// The coast road at dusk: a sky fading from night to the sunset's glow, the sun low over the
// sea with its path on the water, far headlands in haze, the road curving down to the coast
// between its verges, street lights and a town's first lights across the bay. The horizon
// lies under the middle band where the main buttons and the consent panel sit, so that each
// of them stands on the smooth sky.
std::shared_ptr<Sprite> DuskRoad() {
    constexpr float W = 160, H = 90, HORIZON_Y = 60, VANISH_X = 70;
    Picture p(W, H);
    Gradient(p, 0, HORIZON_Y, {SKY_TOP, SKY_MID, SKY_LOW, HORIZON});
    const Vec2 sun{112, HORIZON_Y - 2.5f};
    for (int i = 16; i >= 1; --i)  // the glow
        p.FillCircle(sun, 3.0f + 1.2f * float(i), Rgb(0xFFC27A, 0.025f));
    p.FillCircle(sun, 3.6f, SUN);
    Gradient(p, HORIZON_Y, H, {Mix(SEA, HORIZON, 0.35f), SEA, Mix(SEA, SKY_TOP, 0.5f)});
    for (int i = 0; i < 9; ++i) {  // the sun's path on the water
        const float y = HORIZON_Y + 1.2f + float(i) * 1.6f, half = 1.5f + float(i) * 0.9f;
        p.Line({sun.x - half, y}, {sun.x + half, y}, 0.5f, Rgb(0xFFD48A, 0.55f - 0.05f * float(i)));
    }
    // Headlands across the bay, hazy; the town's lights on the nearer one.
    p.FillPolygon({{88, HORIZON_Y}, {96, 57.5f}, {104, 58.5f}, {112, HORIZON_Y}},
                  Mix(HILLS, HORIZON, 0.55f));
    p.FillPolygon({{126, HORIZON_Y}, {138, 56}, {150, 55}, {160, 56.5f}, {160, HORIZON_Y}},
                  Mix(HILLS, HORIZON, 0.45f));
    for (float x : {140.0f, 143.5f, 146.0f, 150.5f, 154.0f})
        p.FillCircle({x, HORIZON_Y - 1.2f}, 0.35f, Rgb(0xFFE2A0));
    // The land on the left: far hills in haze, then the near slope the road comes down.
    p.FillPolygon(
        {{0, HORIZON_Y}, {0, 49}, {14, 46}, {30, 50}, {48, 47}, {66, 53}, {86, HORIZON_Y}},
        Mix(HILLS, SKY_LOW, 0.35f));
    p.FillPolygon({{0, HORIZON_Y}, {0, 54}, {22, 52}, {44, 56}, {74, HORIZON_Y}}, HILLS);
    p.FillPolygon({{0, H}, {0, HORIZON_Y}, {84, HORIZON_Y}, {118, 72}, {150, H}}, GROUND);
    // The shore where the land meets the sea.
    p.StrokePolyline({{84, HORIZON_Y}, {118, 72}, {150, H}}, 0.8f, Mix(VERGE, SEA, 0.5f));
    // The road, curving a little to the right as it nears.
    const auto edge = [&](float t, float side) {
        const float x = VANISH_X + side * 50.0f * t + 16.0f * t * t;
        return Vec2(x + side * 0.8f * (1.0f - t), HORIZON_Y + (H - HORIZON_Y) * t);
    };
    std::vector<Vec2> road, left, right;
    for (int i = 0; i <= 16; ++i) left.push_back(edge(float(i) / 16, -1));
    for (int i = 16; i >= 0; --i) right.push_back(edge(float(i) / 16, 1));
    road = left;
    road.insert(road.end(), right.begin(), right.end());
    p.FillPolygon(road, ROAD);
    p.StrokePolyline(left, 0.9f, VERGE);
    right.assign(road.begin() + 17, road.end());
    p.StrokePolyline(right, 0.9f, VERGE);
    // Centre dashes, longer as they come nearer.
    for (float t0 : {0.06f, 0.14f, 0.25f, 0.39f, 0.57f, 0.8f}) {
        const float t1 = t0 + 0.05f + 0.1f * t0;
        p.Line((edge(t0, -1) + edge(t0, 1)) * 0.5f, (edge(t1, -1) + edge(t1, 1)) * 0.5f,
               0.3f + 1.6f * t0, DASH);
    }
    // Street lights along the right verge, lit.
    for (float t : {0.12f, 0.22f, 0.36f, 0.55f}) {
        const Vec2 foot = edge(t, 1) + Vec2(2.0f + 4.0f * t, 0);
        const float tall = 2.5f + 22.0f * t;
        p.Line(foot, foot - Vec2(0, tall), 0.2f + 0.5f * t, Rgb(0x1A1F24));
        p.FillCircle(foot - Vec2(1.2f * t, tall), 0.4f + 1.2f * t, Rgb(0xFFE2A0));
    }
    return Sprite::FromPicture(std::move(p));
}

std::shared_ptr<Sprite> CheckMark() {
    Picture p(10, 10);
    // With y down, the stroke dips to its lowest point at (4.2, 7.5) and then rises to the upper
    // right.
    p.StrokePolyline({{2, 5.2f}, {4.2f, 7.5f}, {8, 2.5f}}, 1.6f, TOGGLE_MARK);
    return Sprite::FromPicture(std::move(p));
}

// The consent toggle: a box with its check mark, the label beside it, the note below.
void BuildConsent(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    using namespace Texts;
    // Anchored to the middle of the right edge, so the group keeps its distance from that edge on
    // wider screens.
    const Vec2 right{1.0f, 0.5f};
    auto& panel = Widget(scene, canvas, "image_consent_panel", right, CONSENT_PANEL_POSITION,
                         CONSENT_PANEL_SIZE)
                      .AddComponent<Image>();
    panel.color = CONSENT_PANEL;
    panel.cornerRadius = 8;
    panel.raycastTarget = false;
    GameObject& box = Widget(scene, canvas, "toggle_main_consent", right, CONSENT_TOGGLE_POSITION,
                             CONSENT_TOGGLE_SIZE);
    auto& boxImage = box.AddComponent<Image>();
    boxImage.color = TOGGLE_BOX;
    boxImage.cornerRadius = 5;
    auto& toggle = box.AddComponent<Toggle>();
    auto& mark = Fill(scene, box, "image_toggle_consent_mark").AddComponent<Image>();
    mark.sprite = CheckMark();
    mark.raycastTarget = false;
    // The toggle shows this graphic while it is on and hides it while off; the white box is a
    // separate image and stays visible.
    toggle.graphic = &mark;
    // Sets the starting state without raising onValueChanged, so building the screen does not
    // count as a choice by the player.
    toggle.SetIsOnWithoutNotify(true);  // consent given, the stored default
    // The listener keeps this Ref by value and tests it on each change, so it does nothing if the
    // menu is gone. The new value is dropped, as the handler takes no argument.
    Ref<ManagerMenu> m(menu);
    toggle.onValueChanged.AddListener([m](bool) {
        if (m) m->OnValueChangedMainConsent();
    });
    menu.toggle_main_consent = &toggle;

    Text& label = Label(Widget(scene, canvas, "text_toggle_consent", right, CONSENT_LABEL_POSITION,
                               CONSENT_LABEL_SIZE),
                        CONSENT_TEXT, TEXT, TextAnchor::MiddleLeft);
    label.wrap = false;
    label.SetText(std::string(TEXT_TOGGLE_CONSENT[ENG]));
    menu.text_toggle_consent = &label;
    Text& note = Label(
        Widget(scene, canvas, "text_consent", right, CONSENT_NOTE_POSITION, CONSENT_NOTE_SIZE),
        NOTE_TEXT, QUIET);
    note.SetText(std::string(TEXT_CONSENT[ENG]));
    menu.text_consent = &note;
}

// The outside pages and the language: "More games" and "Rate It!" on the left, the social
// page's round button in the bottom-left corner, the language in the top-right corner.
void BuildLinks(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace Texts;
    const Vec2 left{0.0f, 0.5f};
    // Makes one small button. DialogMenuButton has to run first because it sets the text field
    // named by the member pointer, and the font size is then changed through that field.
    auto side = [&](const char* name, std::string_view text, MenuHandler click, Ref<Text> M::*field,
                    Vec2 anchor, Vec2 position, Vec2 size) -> Button& {
        Button& b = DialogMenuButton(scene, canvas, menu, {name, text, click, field}, anchor,
                                     position, size);
        (menu.*field)->fontSize = SIDE_TEXT;
        return b;
    };
    menu.button_main_more = &side("button_main_more", TEXT_MORE[ENG], &M::OnClickMainMore,
                                  &M::text_button_more, left, MORE_POSITION, SIDE_BUTTON_SIZE);
    menu.button_main_rate = &side("button_main_rate", TEXT_RATE[ENG], &M::OnClickMainRate,
                                  &M::text_button_rate, left, RATE_POSITION, SIDE_BUTTON_SIZE);
    // Takes the other entry than the texts around it: 1 - 0 gives index 1 while the rest show
    // index 0. The button itself is not kept, only its label.
    side("button_main_language", TEXT_LANGUAGE[1 - ENG], &M::OnClickMainLanguage,
         &M::text_button_language, {1.0f, 1.0f}, LANGUAGE_POSITION, LANGUAGE_SIZE);

    // This button has a picture and no label, so it is put together here and its click is bound by
    // hand, with the same Ref test as the consent toggle.
    GameObject& vk = Widget(scene, canvas, "button_main_vk", {0.0f, 0.0f}, VK_POSITION, VK_SIZE);
    auto& vkImage = vk.AddComponent<Image>();
    vkImage.sprite = TitlePictures::SocialButton();
    auto& vkButton = vk.AddComponent<Button>();
    Ref<ManagerMenu> m(menu);
    vkButton.onClick.AddListener([m] {
        if (m) m->OnClickMainVk();
    });
    menu.button_main_vk = &vkButton;
}

void BuildMain(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    using namespace Texts;
    // Opaque: the driving screen stays on beneath after a level.
    auto& background = Fill(scene, canvas, "image_main_background").AddComponent<Image>();
    background.sprite = DuskRoad();
    background.cover = true;  // cut at the edges rather than stretched on other screen shapes
    auto& title = Widget(scene, canvas, "image_title", {0.5f, 1.0f}, TITLE_POSITION, TITLE_SIZE)
                      .AddComponent<Image>();
    menu.sprites_title = {TitlePictures::Title(Constants::Language::ENG),
                          TitlePictures::Title(Constants::Language::RUS)};
    title.sprite = menu.sprites_title[ENG];
    title.preserveAspect = true;
    title.raycastTarget = false;
    menu.image_title = &title;
    BuildLinks(scene, canvas, menu);
    BuildConsent(scene, canvas, menu);

    // Shown by SetSaveNotice while the settings store cannot be written.
    Text& notice =
        Label(Widget(scene, canvas, "text_main_notice", {0.5f, 1.0f}, NOTICE_POSITION, NOTICE_SIZE),
              NOTICE_TEXT, QUIET);
    notice.SetText(std::string(TEXT_NOTICE_SAVE[ENG]));
    notice.gameObject().SetActive(false);
    menu.text_main_notice = &notice;

    const Vec2 centre{0.5f, 0.5f};
    auto big = [&](const char* name, std::string_view text, MenuHandler click, Ref<Text> M::*field,
                   Vec2 position) -> GameObject& {
        Button& b = DialogMenuButton(scene, canvas, menu, {name, text, click, field}, centre,
                                     position, MAIN_BUTTON_SIZE);
        (menu.*field)->fontSize = MAIN_TEXT;
        SetDefaultButton(b);  // only one of the big buttons shows where Return goes
        return b.gameObject();
    };
    menu.button_main_start = &big("button_main_start", TEXT_START[ENG], &M::OnClickMainStart,
                                  &M::text_button_start, FIRST_POSITION);
    menu.button_main_continue =
        &big("button_main_continue", TEXT_CONTINUE[ENG], &M::OnClickMainContinue,
             &M::text_button_continue, FIRST_POSITION);
    menu.button_main_new_game =
        &big("button_main_new_game", TEXT_NEW_GAME[ENG], &M::OnClickMainNewGame,
             &M::text_button_new_game, SECOND_POSITION);

    const Vec2 bottom{0.5f, 0.0f};
    const DialogButton row[] = {
        {"button_main_settings", TEXT_SETTINGS[ENG], &M::OnClickMainSettings,
         &M::text_button_settings},
        {"button_main_credits", TEXT_CREDITS[ENG], &M::OnClickMainCredits, &M::text_button_credits},
        {"button_main_exit", TEXT_EXIT[ENG], &M::OnClickMainExit, &M::text_button_exit},
    };
    float x = -BOTTOM_ROW_STEP;
    for (const DialogButton& b : row) {
        DialogMenuButton(scene, canvas, menu, b, bottom, {x, BOTTOM_ROW_Y}, BOTTOM_BUTTON_SIZE);
        x += BOTTOM_ROW_STEP;
    }
}

}  // namespace

void BuildMainMenuScreens(Scene& scene, ManagerMenu& menu) {
    using namespace Texts;
    BuildMain(scene, *menu.canvas_main, menu);

    BuildDialog(
        scene, *menu.canvas_exit, menu,
        {.window = "image_exit_window",
         .title = {"text_title_exit", TEXT_EXIT[ENG], &M::text_title_exit},
         .report = {"text_report_exit", TEXT_REPORT_EXIT[ENG], &M::text_report_exit},
         .buttons = {
             {"button_exit_yes", TEXT_YES[ENG], &M::OnClickExitYes, &M::text_button_exit_yes},
             {"button_exit_no", TEXT_NO[ENG], &M::OnClickExitNo, &M::text_button_exit_no}}});

    // defaultButton counts from 0, so 1 picks No, the second entry; reordering the buttons means
    // changing it too.
    BuildDialog(
        scene, *menu.canvas_new_game, menu,
        {.window = "image_new_game_window",
         .title = {"text_title_new_game", TEXT_NEW_GAME[ENG], &M::text_title_new_game},
         .report = {"text_report_new_game", TEXT_REPORT_NEW_GAME[ENG], &M::text_report_new_game},
         .buttons = {{"button_new_game_yes", TEXT_YES[ENG], &M::OnClickNewGameYes,
                      &M::text_button_new_game_yes},
                     {"button_new_game_no", TEXT_NO[ENG], &M::OnClickNewGameNo,
                      &M::text_button_new_game_no}},
         .defaultButton = 1});  // Return keeps the progress

    // Gives its own window size and text size, which the two confirmations above leave at the
    // defaults.
    BuildDialog(
        scene, *menu.canvas_credits, menu,
        {.window = "image_credits_window",
         .size = CREDITS_SIZE,
         .title = {"text_title_credits", TEXT_CREDITS[ENG], &M::text_title_credits},
         .report = {"text_report_credits", TEXT_REPORT_CREDITS[ENG], &M::text_report_credits},
         .buttons = {{"button_credits_close", TEXT_CLOSE[ENG], &M::OnClickCreditsClose,
                      &M::text_button_credits_close}},
         .reportText = CREDITS_TEXT});
}

}  // namespace tt
