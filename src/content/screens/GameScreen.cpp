#include "content/screens/GameScreen.h"

#include <string>

#include "content/screens/GamePictures.h"
#include "content/screens/HelpScreen.h"
#include "content/screens/ScreenWidgets.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tt {

namespace {

// [SECTION] Layout, in reference units (the canvas is 640 wide; y grows upwards from each
// widget's anchor). Everything at the top hangs from the top edge; the controls stand on the
// bottom edge with their pivot at their bottom-left corner, which is what the steering-mode
// positions of the brake and gear buttons are measured to.

constexpr float STRIP_HEIGHT = 38;  // the dark strip behind the display
constexpr Vec2 ICON_SIZE{40, 32};   // pause, light and mirror buttons
constexpr float ICON_TOP = -3;
constexpr float ICON_LEFT = 10;
constexpr float ICON_STEP = 46;
// The help button hangs under the display at the top-right corner, beside the speed readout:
// clear of the gear buttons, which climb the left edge in button steering.
constexpr float HELP_GAP = 8;

constexpr float BAR_Y = -22;     // the marker's line; ManagerMenu keeps the marker on it
constexpr float BAR_HALF = 133;  // the marker's track runs from -133 to 133
constexpr Vec2 BAR_SIZE{2 * BAR_HALF + 4, 4};
constexpr Vec2 MARKER_SIZE{34, 14};
constexpr Vec2 FLAG_SIZE{12, 16};
constexpr Vec2 DISTANCE_POSITION{154, -20};
constexpr Vec2 DISTANCE_SIZE{62, 28};
constexpr Vec2 CLOCK_POSITION{-46, -20};
constexpr Vec2 CLOCK_SIZE{56, 28};
constexpr Vec2 GEAR_POSITION{-8, -3};
constexpr Vec2 GEAR_SIZE{32, 32};
constexpr Vec2 SPEED_POSITION{-8, -42};  // the speed readout under the gear
constexpr Vec2 SPEED_SIZE{86, 26};
constexpr float TEXT_SIZE = 16;
constexpr float GEAR_TEXT_SIZE = 22;

// The mirror's opening matches the mirror camera's viewport that ManagerMenu::SetMirror sets:
// 174 x 54 units, centred, its top edge 75 units below the top of the screen.
constexpr Vec2 MIRROR_OPENING{174, 54};
constexpr float MIRROR_TOP = 75;
constexpr float MIRROR_BORDER = 3;

constexpr Vec2 THROTTLE_POSITION{-130, 20};  // from the bottom-right corner
constexpr Vec2 THROTTLE_SIZE{100, 130};
constexpr Vec2 BRAKE_SIZE{100, 100};
constexpr Vec2 STEER_SIZE{100, 100};
constexpr Vec2 LEFT_POSITION{30, 20};  // from the bottom-left corner
constexpr Vec2 RIGHT_POSITION{140, 20};
constexpr Vec2 GEAR_BUTTON_SIZE{60, 48};

// The driving hints, clear of the display, the mirror's frame and the controls at every
// screen shape from 4:3 to 21:9: the neutral hint in the band between the display and the
// mirror, the wrong-way sign below the mirror in the column that the controls leave free.
constexpr Vec2 HINT_POSITION{0, -42};
constexpr Vec2 HINT_SIZE{340, 28};
constexpr float HINT_TEXT_SIZE = 16;
constexpr Vec2 WRONG_WAY_POSITION{0, -140};
constexpr Vec2 WRONG_WAY_SIZE{140, 72};
constexpr Vec2 WRONG_WAY_ARROW{44, 44};
constexpr float WRONG_WAY_TEXT_SIZE = 18;

const Vec4 STRIP_COLOR = Rgb(0x000000, 0.35f);
const Vec4 BAR_COLOR = Rgb(0xFFFFFF, 0.6f);
const Vec4 PLATE_COLOR = Rgb(0x000000, 0.45f);
const Vec4 TEXT_COLOR = Rgb(0xFFFFFF);

constexpr Vec2 BOTTOM_LEFT{0, 0};
constexpr Vec2 BOTTOM_RIGHT{1, 0};
constexpr Vec2 TOP_LEFT{0, 1};
constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 TOP_RIGHT{1, 1};
constexpr Vec2 CENTRE{0.5f, 0.5f};

// [SECTION] Helpers

Image& ShowPicture(GameObject& object, std::shared_ptr<Sprite> sprite) {
    auto& image = object.AddComponent<Image>();
    image.sprite = std::move(sprite);
    return image;
}

Text& Label(GameObject& object, float size, TextAnchor alignment) {
    auto& text = object.AddComponent<Text>();
    text.fontSize = size;
    text.alignment = alignment;
    text.color = TEXT_COLOR;
    text.wrap = false;
    return text;
}

// The dark rounded plate behind a display text or hint; pointers pass through it.
Image& Plate(GameObject& object, float cornerRadius = 6) {
    auto& plate = object.AddComponent<Image>();
    plate.color = PLATE_COLOR;
    plate.cornerRadius = cornerRadius;
    plate.raycastTarget = false;
    return plate;
}

using Handler = void (ManagerMenu::*)();

// A held control: press and release go to the menu's pointer handlers.
Button& Pedal(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position,
              Vec2 size, std::shared_ptr<Sprite> sprite, ManagerMenu& menu, Handler down,
              Handler up) {
    GameObject& object = Widget(scene, parent, name, anchor, position, size, BOTTOM_LEFT);
    ShowPicture(object, std::move(sprite));
    auto& button = object.AddComponent<Button>();
    Ref<ManagerMenu> owner(menu);
    button.onPointerDown.AddListener([owner, down] {
        if (owner) (owner.Get()->*down)();
    });
    button.onPointerUp.AddListener([owner, up] {
        if (owner) (owner.Get()->*up)();
    });
    return button;
}

// A display button: a click goes to the menu's handler.
Image& ClickIcon(Scene& scene, GameObject& parent, const char* name, int slot,
                 std::shared_ptr<Sprite> sprite, ManagerMenu& menu, Handler click) {
    GameObject& object = Widget(scene, parent, name, TOP_LEFT,
                                {ICON_LEFT + ICON_STEP * float(slot), ICON_TOP}, ICON_SIZE, {0, 1});
    Image& image = ShowPicture(object, std::move(sprite));
    Ref<ManagerMenu> owner(menu);
    object.AddComponent<Button>().onClick.AddListener([owner, click] {
        if (owner) (owner.Get()->*click)();
    });
    return image;
}

// [SECTION] The display along the top

// The strip behind the display hangs on the canvas itself: it stays flush with the screen's
// top and sides while SetMirror shifts the display's content a few units.
void BuildStrip(Scene& scene, GameObject& canvas) {
    GameObject& strip = Widget(scene, canvas, "image_display_strip", {0, 1}, {0, 0}, {0, 0}, TOP);
    auto& stripRect = *strip.GetComponent<RectTransform>();
    stripRect.anchorMax = {1, 1};
    stripRect.sizeDelta = {0, STRIP_HEIGHT};
    auto& stripImage = strip.AddComponent<Image>();
    stripImage.color = STRIP_COLOR;
    stripImage.raycastTarget = false;
}

void BuildDisplay(Scene& scene, GameObject& content, ManagerMenu& menu) {
    ClickIcon(scene, content, "button_game_menu", 0, GamePictures::Pause(), menu,
              &ManagerMenu::OnClickGameMenu);
    menu.sprites_display_light = {GamePictures::Light(false), GamePictures::Light(true)};
    menu.image_display_light =
        &ClickIcon(scene, content, "image_display_light", 1, menu.sprites_display_light[0], menu,
                   &ManagerMenu::OnClickGameLight);
    menu.sprites_display_mirror = {GamePictures::Mirror(false), GamePictures::Mirror(true)};
    menu.image_display_mirror =
        &ClickIcon(scene, content, "image_display_mirror", 2, menu.sprites_display_mirror[0], menu,
                   &ManagerMenu::OnClickGameMirror);

    GameObject& help =
        Widget(scene, content, "button_game_help", TOP_RIGHT,
               {SPEED_POSITION.x - SPEED_SIZE.x - HELP_GAP, SPEED_POSITION.y}, ICON_SIZE, {1, 1});
    ShowPicture(help, HelpButtonPicture());
    menu.button_game_help = &help.AddComponent<Button>();
    Ref<ManagerMenu> owner(menu);
    menu.button_game_help->onClick.AddListener([owner] {
        if (owner) owner->OnClickGameHelp();
    });

    auto& bar = Widget(scene, content, "image_display_bar", TOP, {0, BAR_Y}, BAR_SIZE, CENTRE)
                    .AddComponent<Image>();
    bar.color = BAR_COLOR;
    bar.cornerRadius = BAR_SIZE.y / 2;
    bar.raycastTarget = false;
    ShowPicture(Widget(scene, content, "image_display_finish", TOP, {BAR_HALF + 1, BAR_Y - 2},
                       FLAG_SIZE, {0, 0}),
                GamePictures::FinishFlag())
        .raycastTarget = false;

    menu.sprites_display_auto.clear();
    for (int kind = Constants::Auto::LADA_2107; kind <= Constants::Auto::G_CLASS; ++kind)
        menu.sprites_display_auto.push_back(GamePictures::Car(kind));
    Image& marker = ShowPicture(
        Widget(scene, content, "image_display_auto", TOP, {-BAR_HALF, BAR_Y}, MARKER_SIZE, CENTRE),
        menu.sprites_display_auto[0]);
    marker.raycastTarget = false;
    menu.image_display_auto = &marker;

    menu.text_display_distance = &Label(Widget(scene, content, "text_display_distance", TOP,
                                               DISTANCE_POSITION, DISTANCE_SIZE, {0, 0.5f}),
                                        TEXT_SIZE, TextAnchor::MiddleLeft);
    menu.text_display_time = &Label(Widget(scene, content, "text_display_time", TOP_RIGHT,
                                           CLOCK_POSITION, CLOCK_SIZE, {1, 0.5f}),
                                    TEXT_SIZE, TextAnchor::MiddleRight);

    GameObject& plate =
        Widget(scene, content, "image_display_gear", TOP_RIGHT, GEAR_POSITION, GEAR_SIZE, {1, 1});
    Plate(plate);
    GameObject& gear = scene.CreateObject("text_display_gear", &plate.transform());
    gear.AddComponent<RectTransform>().Stretch();
    menu.text_display_gear = &Label(gear, GEAR_TEXT_SIZE, TextAnchor::MiddleCenter);

    GameObject& speed = Widget(scene, content, "image_display_speed", TOP_RIGHT, SPEED_POSITION,
                               SPEED_SIZE, {1, 1});
    Plate(speed);
    GameObject& speedText = scene.CreateObject("text_display_speed", &speed.transform());
    speedText.AddComponent<RectTransform>().Stretch();
    menu.text_display_speed = &Label(speedText, TEXT_SIZE, TextAnchor::MiddleCenter);
}

// [SECTION] Driving hints, hidden until the menu shows them; they let pointers through.

void BuildHints(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    GameObject& hint =
        Widget(scene, canvas, "image_hint_neutral", TOP, HINT_POSITION, HINT_SIZE, {0.5f, 1});
    Plate(hint);
    GameObject& words = scene.CreateObject("text_hint_neutral", &hint.transform());
    words.AddComponent<RectTransform>().Stretch();
    menu.text_hint_neutral = &Label(words, HINT_TEXT_SIZE, TextAnchor::MiddleCenter);
    menu.object_hint_neutral = &hint;
    hint.SetActive(false);

    GameObject& sign = Widget(scene, canvas, "image_wrong_way", TOP, WRONG_WAY_POSITION,
                              WRONG_WAY_SIZE, {0.5f, 1});
    Plate(sign, 8);
    ShowPicture(
        Widget(scene, sign, "image_wrong_way_arrow", TOP, {0, 0}, WRONG_WAY_ARROW, {0.5f, 1}),
        GamePictures::WrongWay())
        .raycastTarget = false;
    GameObject& word = Widget(scene, sign, "text_wrong_way", {0.5f, 0}, {0, 0},
                              {WRONG_WAY_SIZE.x, WRONG_WAY_SIZE.y - WRONG_WAY_ARROW.y}, {0.5f, 0});
    menu.text_wrong_way = &Label(word, WRONG_WAY_TEXT_SIZE, TextAnchor::MiddleCenter);
    menu.object_wrong_way = &sign;
    sign.SetActive(false);
}

}  // namespace

void BuildGameScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    if (!canvas.GetComponent<RectTransform>()) canvas.AddComponent<RectTransform>().Stretch();
    if (!canvas.GetComponent<Canvas>()) canvas.AddComponent<Canvas>();
    menu.canvas_game = &canvas;

    // The display's content, which SetMirror shifts while the mirror is shown.
    BuildStrip(scene, canvas);
    GameObject& content = scene.CreateObject("canvas_game_position", &canvas.transform());
    content.AddComponent<RectTransform>().Stretch();
    menu.canvas_game_position = &content;
    BuildDisplay(scene, content, menu);

    // The mirror's frame stays put: its opening is where the mirror camera draws.
    GameObject& frame =
        Widget(scene, canvas, "image_mirror", TOP, {0, -(MIRROR_TOP - MIRROR_BORDER)},
               MIRROR_OPENING + Vec2(2 * MIRROR_BORDER), {0.5f, 1});
    Image& frameImage = ShowPicture(
        frame, GamePictures::MirrorFrame(MIRROR_OPENING.x, MIRROR_OPENING.y, MIRROR_BORDER));
    frameImage.raycastTarget = false;
    menu.image_mirror = &frameImage;
    frame.SetActive(false);

    BuildHints(scene, canvas, menu);

    // The controls. SetInput anchors the brake and places it and the gear buttons.
    menu.button_game_throttle =
        &Pedal(scene, canvas, "button_game_throttle", BOTTOM_RIGHT, THROTTLE_POSITION,
               THROTTLE_SIZE, GamePictures::Throttle(), menu,
               &ManagerMenu::OnPointerDownGameThrottle, &ManagerMenu::OnPointerUpGameThrottle);
    menu.button_game_brake = &Pedal(
        scene, canvas, "button_game_brake", BOTTOM_LEFT, {0, 0}, BRAKE_SIZE, GamePictures::Brake(),
        menu, &ManagerMenu::OnPointerDownGameBrake, &ManagerMenu::OnPointerUpGameBrake);
    menu.button_game_left =
        &Pedal(scene, canvas, "button_game_left", BOTTOM_LEFT, LEFT_POSITION, STEER_SIZE,
               GamePictures::SteerLeft(), menu, &ManagerMenu::OnPointerDownGameLeft,
               &ManagerMenu::OnPointerUpGameLeft);
    menu.button_game_right =
        &Pedal(scene, canvas, "button_game_right", BOTTOM_LEFT, RIGHT_POSITION, STEER_SIZE,
               GamePictures::SteerRight(), menu, &ManagerMenu::OnPointerDownGameRight,
               &ManagerMenu::OnPointerUpGameRight);
    menu.button_game_gear_up =
        &Pedal(scene, canvas, "button_game_gear_up", BOTTOM_LEFT, {0, 0}, GEAR_BUTTON_SIZE,
               GamePictures::GearUp(), menu, &ManagerMenu::OnPointerDownGameGearUp,
               &ManagerMenu::OnPointerUpGameGearUp);
    menu.button_game_gear_down =
        &Pedal(scene, canvas, "button_game_gear_down", BOTTOM_LEFT, {0, 0}, GEAR_BUTTON_SIZE,
               GamePictures::GearDown(), menu, &ManagerMenu::OnPointerDownGameGearDown,
               &ManagerMenu::OnPointerUpGameGearDown);
}

}  // namespace tt
