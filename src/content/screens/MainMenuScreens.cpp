#include "content/screens/MainMenuScreens.h"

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
std::shared_ptr<Sprite> DuskRoad() {
    constexpr float W = 160, H = 90, HORIZON_Y = 50, VANISH_X = 80;
    Picture p(W, H);
    p.FillRect({0, 0}, {W, 18}, SKY_TOP);
    p.FillRect({0, 18}, {W, 34}, SKY_MID);
    p.FillRect({0, 34}, {W, 46}, SKY_LOW);
    p.FillRect({0, 46}, {W, HORIZON_Y}, HORIZON);
    p.FillCircle({118, 47}, 7, SUN);
    p.FillRect({96, 48}, {W, 60}, SEA);
    p.FillPolygon({{0, HORIZON_Y}, {0, 40}, {18, 36}, {40, 42}, {62, 38}, {86, HORIZON_Y}}, HILLS);
    p.FillPolygon({{0, HORIZON_Y}, {96, HORIZON_Y}, {W, 60}, {W, H}, {0, H}}, GROUND);
    p.FillPolygon({{VANISH_X - 1, HORIZON_Y}, {VANISH_X + 1, HORIZON_Y}, {128, H}, {32, H}}, ROAD);
    p.Line({VANISH_X - 1, HORIZON_Y}, {32, H}, 1.2f, VERGE);
    p.Line({VANISH_X + 1, HORIZON_Y}, {128, H}, 1.2f, VERGE);
    // Centre dashes, longer as they come nearer.
    for (float t : {0.08f, 0.2f, 0.38f, 0.62f}) {
        const float y0 = HORIZON_Y + (H - HORIZON_Y) * t;
        const float y1 = y0 + (H - HORIZON_Y) * t * 0.45f;
        p.Line({VANISH_X, y0}, {VANISH_X, y1}, 0.6f + 2.0f * t, DASH);
    }
    return Sprite::FromPicture(std::move(p));
}

std::shared_ptr<Sprite> CheckMark() {
    Picture p(10, 10);
    p.StrokePolyline({{2, 5.2f}, {4.2f, 7.5f}, {8, 2.5f}}, 1.6f, TOGGLE_MARK);
    return Sprite::FromPicture(std::move(p));
}

// The consent toggle: a box with its check mark, the label beside it, the note below.
void BuildConsent(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using namespace ScreenStyle;
    using namespace Texts;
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
    toggle.graphic = &mark;
    toggle.SetIsOnWithoutNotify(true);  // consent given, the stored default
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
    side("button_main_language", TEXT_LANGUAGE[1 - ENG], &M::OnClickMainLanguage,
         &M::text_button_language, {1.0f, 1.0f}, LANGUAGE_POSITION, LANGUAGE_SIZE);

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
