/*
 * Builds the volume sliders and steering-mode buttons for two places, the settings dialog and the
 * pause menu, with the same row and button builders. Small descriptor structs of member pointers
 * tell a builder which menu fields to fill, which handlers to bind and which picture set to use.
 * The pictures are drawn in code and kept in the menu, so they have to be made before any control
 * is built. After that the menu's handlers react to input, while a component on each mode button
 * turns its interactable flag into its look on every update.
 */
#include "content/screens/SettingsScreen.h"

#include <cmath>
#include <memory>

#include "content/screens/DialogWindow.h"
#include "content/screens/SliderKeys.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/Texts.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"

namespace tt {

namespace {

using M = ManagerMenu;
constexpr int ENG = 0;  // the texts shown until SetLanguage runs

// Layout in reference units (y up).
constexpr Vec2 SETTINGS_SIZE{420, 270};
// Offsets of the rows' centres, so the music row is the top one and the mode buttons sit below the
// middle.
constexpr float MUSIC_Y = 55, SOUND_Y = 10, MODE_Y = -42;  // from the window's centre
// The icon covers -170 to -130 and the slider -100 to 150, which leaves 30 units between them and
// stays inside the window's half width of 210.
constexpr float ICON_X = -150, SLIDER_X = 25;
constexpr Vec2 ICON_SIZE{40, 40};
constexpr Vec2 SLIDER_SIZE{250, 30};
// With buttons 90 wide the inner edges fall at -10 and 10, a gap of 20.
constexpr float MODE_X = 55;  // either side of the centre
constexpr Vec2 MODE_SIZE{90, 48};
// The pause menu's narrower block, from its centre.
constexpr float MENU_ROW_STEP = 45, MENU_ICON_X = -105, MENU_SLIDER_X = 25, MENU_MODE_X = 50;
// At this width the slider covers -70 to 120 and the icon -125 to -85, a gap of 15.
constexpr Vec2 MENU_SLIDER_SIZE{190, 30};

const Vec4 LIT = Rgb(0xF4C95D);   // audible, selected
const Vec4 DARK = Rgb(0x7D8794);  // silent, not selected
const Vec4 MUTE = Rgb(0xE0483C);  // the slash and the cross
constexpr float ICON = 40;        // picture box

// [SECTION] Pictures

// Two beamed quavers.
Picture Note(Vec4 color) {
    // Picture coordinates run downwards, unlike the layout's: the note heads near y 30 are at the
    // bottom and the beam near y 5 at the top.
    Picture p(ICON, ICON);
    p.FillEllipse({12, 30}, {5.5f, 4.2f}, color);
    p.FillEllipse({28, 27}, {5.5f, 4.2f}, color);
    // Each stem stands just inside its head's right edge: 12 + 5.5 = 17.5 for the first, 28 + 5.5
    // = 33.5 for the second.
    p.Line({17, 30}, {17, 9}, 2.4f, color);
    p.Line({33, 27}, {33, 6}, 2.4f, color);
    // The beam spans 15.8 to 34.2, the outer edges of the two stems, which are 2.4 wide and
    // centred on 17 and 33.
    p.FillPolygon({{15.8f, 7}, {34.2f, 3.5f}, {34.2f, 9}, {15.8f, 12.5f}}, color);
    return p;
}

// A loudspeaker's box and cone.
Picture Speaker(Vec4 color) {
    Picture p(ICON, ICON);
    p.FillRect({5, 15}, {12, 25}, color);
    p.FillPolygon({{12, 15}, {21, 7}, {21, 33}, {12, 25}}, color);
    return p;
}

std::shared_ptr<Sprite> NoteAudible() {
    return Sprite::FromPicture(Note(LIT));
}

std::shared_ptr<Sprite> NoteSilent() {
    Picture p = Note(DARK);
    p.Line({6, 6}, {34, 34}, 3.5f, MUTE);
    return Sprite::FromPicture(std::move(p));
}

std::shared_ptr<Sprite> SpeakerAudible() {
    Picture p = Speaker(LIT);
    // Both waves are centred on the middle of the cone's mouth and open about 49 degrees to either
    // side of the horizontal, reaching x 28 and 33.5.
    for (float radius : {7.0f, 12.5f})
        p.StrokePath(Path().ArcTo({21, 20}, radius, -0.85f, 0.85f), 2.4f, LIT);
    return Sprite::FromPicture(std::move(p));
}

std::shared_ptr<Sprite> SpeakerSilent() {
    Picture p = Speaker(DARK);
    p.Line({26, 14}, {36, 26}, 3.0f, MUTE);
    p.Line({36, 14}, {26, 26}, 3.0f, MUTE);
    return Sprite::FromPicture(std::move(p));
}

// A phone tipped to one side between two curved arrows: steering by tilting.
std::shared_ptr<Sprite> Tilt(Vec4 color) {
    Picture p(ICON, ICON);
    const float angle = 0.35f, c = std::cos(angle), s = std::sin(angle);
    // Turns a point given relative to the phone's middle by 0.35 radians, about 20 degrees, then
    // moves it to the picture's centre. The corner (7, -13) lands near (31.0, 10.2).
    auto at = [&](float x, float y) { return Vec2(20 + x * c - y * s, 20 + x * s + y * c); };
    p.FillPolygon({at(-7, -13), at(7, -13), at(7, 13), at(-7, 13)}, color);
    // The dark screen leaves a margin of 2 at the sides, 3 above and 4 below; the deeper lower
    // margin makes room for the round button at y 11.
    p.FillPolygon({at(-5, -10), at(5, -10), at(5, 9), at(-5, 9)}, Rgb(0x141A24));
    p.FillCircle(at(0, 11), 1.2f, Rgb(0x141A24));
    // The two arcs start 3.1 radians apart, nearly half a turn, so they lie on opposite sides of
    // the phone.
    p.StrokePath(Path().ArcTo({20, 20}, 17, 3.6f, 4.4f), 2.0f, color);
    p.StrokePath(Path().ArcTo({20, 20}, 17, 0.5f, 1.3f), 2.0f, color);
    return Sprite::FromPicture(std::move(p));
}

// Two on-screen buttons, left and right: steering by buttons.
std::shared_ptr<Sprite> Buttons(Vec4 color) {
    Picture p(ICON, ICON);
    p.StrokeRoundedRect({2, 11}, {18, 29}, 3, 2.0f, color);
    p.StrokeRoundedRect({22, 11}, {38, 29}, 3, 2.0f, color);
    p.FillPolygon({{14, 14}, {14, 26}, {6, 20}}, color);
    p.FillPolygon({{26, 14}, {34, 20}, {26, 26}}, color);
    return Sprite::FromPicture(std::move(p));
}

void MakePictures(ManagerMenu& menu) {
    // Both public builders call this, in whichever order, and the second call keeps the existing
    // pictures. The music set stands for all four because they are filled together below.
    if (!menu.sprites_setting_music.empty()) return;
    // The order matters in each set: index 0 is the audible or lit picture, which the builders
    // show at first, and index 1 the silent or dark one.
    menu.sprites_setting_music = {NoteAudible(), NoteSilent()};
    menu.sprites_setting_sound = {SpeakerAudible(), SpeakerSilent()};
    menu.sprites_setting_accelerometer = {Tilt(LIT), Tilt(DARK)};
    menu.sprites_setting_touch = {Buttons(LIT), Buttons(DARK)};
}

// [SECTION] Controls

struct VolumeRow {
    const char* icon;
    const char* slider;
    // Pointers to members rather than references, so that one builder can fill the dialog's fields
    // or the pause menu's.
    Ref<Image> M::*iconField;
    Ref<Slider> M::*sliderField;
    void (M::*changed)();
    void (M::*released)();
    const ManagerMenu::Sprites M::*sprites;
};

void BuildVolumeRow(Scene& scene, GameObject& window, ManagerMenu& menu, const VolumeRow& row,
                    Vec2 at, float iconX, float sliderX, Vec2 sliderSize) {
    const Vec2 centre{0.5f, 0.5f};
    // Icon and slider are both placed from the row's centre, so moving a row needs only a
    // different at.
    auto& icon = Widget(scene, window, row.icon, centre, {at.x + iconX, at.y}, ICON_SIZE)
                     .AddComponent<Image>();
    icon.sprite = (menu.*row.sprites)[0];
    icon.preserveAspect = true;
    // The icon is only a picture and should not catch the pointer.
    icon.raycastTarget = false;
    menu.*row.iconField = &icon;
    auto& slider = Widget(scene, window, row.slider, centre, {at.x + sliderX, at.y}, sliderSize)
                       .AddComponent<Slider>();
    slider.trackColor = Rgb(0x000000, 0.45f);
    slider.fillColor = ScreenStyle::FRAME;
    slider.handleColor = Rgb(0xFFFFFF);
    slider.handleRadius = 11;
    Ref<ManagerMenu> m(menu);
    // The member pointer is copied into the listener because row is a temporary in the callers and
    // is gone once the row is built. The new value is dropped here, since the handler takes no
    // argument; code that needs it has to read the slider.
    slider.onValueChanged.AddListener([m, changed = row.changed](float) {
        if (m) (m.Get()->*changed)();
    });
    // A separate event from the value change: a drag can change the value many times, while this
    // runs when the pointer is let go.
    slider.onPointerUp.AddListener([m, released = row.released] {
        if (m) (m.Get()->*released)();
    });
    menu.*row.sliderField = &slider;
}

// The selected mode's button takes no taps (it is not interactable); it is drawn lit, in a
// gold rim with a tick, rather than dimmed, so it reads as "on".
class ModeMark : public Component {
  public:
    Ref<Button> button;
    Ref<Image> plate, rim;

    // Polls the button instead of being told, so whoever selects a mode only has to set
    // interactable. Each Ref is tested first, and without a button nothing changes.
    void Update() override {
        if (!button) return;
        const bool selected = !button->interactable;
        if (plate) plate->color = selected ? SELECTED_PLATE : ScreenStyle::BUTTON;
        // SetActive is called only when the state really differs, not on every update.
        if (rim && rim->gameObject().activeSelf() != selected)
            rim->gameObject().SetActive(selected);
    }

    static inline const Vec4 SELECTED_PLATE = Rgb(0x3F86DA);
};

std::shared_ptr<Sprite> SelectedRim() {
    // Drawn at the button's own size, 90 by 48, so filling the button does not stretch it.
    Picture p(MODE_SIZE.x, MODE_SIZE.y);
    // The inset of 1.5 is half the stroke's width, which puts the outer edge of the line exactly
    // on the picture's border instead of cutting it off.
    p.StrokeRoundedRect({1.5f, 1.5f}, MODE_SIZE - Vec2(1.5f), ScreenStyle::BUTTON_RADIUS, 3.0f,
                        LIT);
    // A tick in a disc at the top-right corner.
    const Vec2 c{MODE_SIZE.x - 10, 10};
    p.FillCircle(c, 7.5f, LIT);
    // The two strokes of the tick share the point (79, 13): down from (76, 10), then up to (84,
    // 7).
    p.Line(c + Vec2(-4, 0), c + Vec2(-1, 3), 2.2f, Rgb(0x141A24));
    p.Line(c + Vec2(-1, 3), c + Vec2(4, -3), 2.2f, Rgb(0x141A24));
    return Sprite::FromPicture(std::move(p));
}

struct ModeButton {
    const char* button;
    const char* icon;
    Ref<Button> M::*buttonField;
    Ref<Image> M::*iconField;
    void (M::*click)();
    const ManagerMenu::Sprites M::*sprites;
};

void BuildModeButton(Scene& scene, GameObject& window, ManagerMenu& menu, const ModeButton& b,
                     Vec2 at) {
    GameObject& object = Widget(scene, window, b.button, {0.5f, 0.5f}, at, MODE_SIZE);
    auto& plate = object.AddComponent<Image>();
    plate.color = ScreenStyle::BUTTON;
    plate.cornerRadius = ScreenStyle::BUTTON_RADIUS;
    auto& button = object.AddComponent<Button>();
    // Equal colours keep the button from tinting itself when it stops being interactable, which
    // would work against the plate colour set by ModeMark.
    button.disabledColor = button.normalColor;  // selected, not disabled: see ModeMark
    Ref<ManagerMenu> m(menu);
    button.onClick.AddListener([m, click = b.click] {
        if (m) (m.Get()->*click)();
    });
    menu.*b.buttonField = &button;
    auto& icon =
        Widget(scene, object, b.icon, {0.5f, 0.5f}, {0, 0}, ICON_SIZE).AddComponent<Image>();
    // Both modes start with the lit picture; nothing in this builder decides which of them is
    // selected.
    icon.sprite = (menu.*b.sprites)[0];
    icon.preserveAspect = true;
    // The icon lies over the middle of the button, so it must let taps through to it; the same
    // goes for the rim, which covers the whole button.
    icon.raycastTarget = false;
    menu.*b.iconField = &icon;
    auto& rim = Fill(scene, object, std::string(b.button) + "_selected").AddComponent<Image>();
    rim.sprite = SelectedRim();
    rim.raycastTarget = false;
    // Hidden until the first update that finds the button not interactable.
    rim.gameObject().SetActive(false);
    // The mark sits on the button's object and not on the rim, because it switches the rim off and
    // has to be there to switch it on again.
    auto& mark = object.AddComponent<ModeMark>();
    mark.button = &button;
    mark.plate = &plate;
    mark.rim = &rim;
}

}  // namespace

void BuildSettingsScreen(Scene& scene, ManagerMenu& menu) {
    using namespace Texts;
    // Has to come first, as the rows and buttons below take element 0 of these sets. The menu's
    // canvas_settings must also be set by now, since the dialog is built on it.
    MakePictures(menu);
    GameObject& window =
        BuildDialog(scene, *menu.canvas_settings, menu,
                    {.window = "image_settings_window",
                     .size = SETTINGS_SIZE,
                     .title = {"text_title_settings", TEXT_SETTINGS[ENG], &M::text_title_settings},
                     .buttons = {{"button_settings_close", TEXT_CLOSE[ENG],
                                  &M::OnClickSettingsClose, &M::text_button_settings_close}}});
    BuildVolumeRow(scene, window, menu,
                   {"image_setting_music", "slider_settings_music", &M::image_setting_music,
                    &M::slider_settings_music, &M::OnValueChangedSettingsMusic,
                    &M::OnPointerUpSettings, &M::sprites_setting_music},
                   {0, MUSIC_Y}, ICON_X, SLIDER_X, SLIDER_SIZE);
    BuildVolumeRow(scene, window, menu,
                   {"image_setting_sound", "slider_settings_sound", &M::image_setting_sound,
                    &M::slider_settings_sound, &M::OnValueChangedSettingsSound,
                    &M::OnPointerUpSettings, &M::sprites_setting_sound},
                   {0, SOUND_Y}, ICON_X, SLIDER_X, SLIDER_SIZE);
    BuildModeButton(scene, window, menu,
                    {"button_settings_input_a", "image_setting_accelerometer",
                     &M::button_settings_input_a, &M::image_setting_accelerometer,
                     &M::OnClickSettingsInputA, &M::sprites_setting_accelerometer},
                    {-MODE_X, MODE_Y});
    BuildModeButton(scene, window, menu,
                    {"button_settings_input_b", "image_setting_touch", &M::button_settings_input_b,
                     &M::image_setting_touch, &M::OnClickSettingsInputB, &M::sprites_setting_touch},
                    {MODE_X, MODE_Y});
    // Must follow both rows, because building them is what sets the two slider fields read here.
    SetSliderKeys(window, {menu.slider_settings_music.Get(), menu.slider_settings_sound.Get()});
}

// The given centre is that of the sound row, not of the whole block. For a centre of (0, 0) the
// music row is at y 45, the sound row at 0 and the mode buttons at -53.
void BuildPauseMenuSettings(Scene& scene, GameObject& window, ManagerMenu& menu, Vec2 centre) {
    MakePictures(menu);
    BuildVolumeRow(
        scene, window, menu,
        {"image_menu_music", "slider_menu_music", &M::image_menu_music, &M::slider_menu_music,
         &M::OnValueChangedMenuMusic, &M::OnPointerUpMenu, &M::sprites_setting_music},
        centre + Vec2(0, MENU_ROW_STEP), MENU_ICON_X, MENU_SLIDER_X, MENU_SLIDER_SIZE);
    BuildVolumeRow(
        scene, window, menu,
        {"image_menu_sound", "slider_menu_sound", &M::image_menu_sound, &M::slider_menu_sound,
         &M::OnValueChangedMenuSound, &M::OnPointerUpMenu, &M::sprites_setting_sound},
        centre, MENU_ICON_X, MENU_SLIDER_X, MENU_SLIDER_SIZE);
    // The extra 8 makes room for the buttons, which are taller than the rows: their top edge is at
    // -53 + 24 = -29, clear of the sound icon's lower edge at -20.
    const float modeY = centre.y - MENU_ROW_STEP - 8;
    BuildModeButton(
        scene, window, menu,
        {"button_menu_input_a", "image_menu_accelerometer", &M::button_menu_input_a,
         &M::image_menu_accelerometer, &M::OnClickMenuInputA, &M::sprites_setting_accelerometer},
        {centre.x - MENU_MODE_X, modeY});
    BuildModeButton(scene, window, menu,
                    {"button_menu_input_b", "image_menu_touch", &M::button_menu_input_b,
                     &M::image_menu_touch, &M::OnClickMenuInputB, &M::sprites_setting_touch},
                    {centre.x + MENU_MODE_X, modeY});
    // Uses the pause menu's own pair of sliders, which the two rows above have just stored.
    SetSliderKeys(window, {menu.slider_menu_music.Get(), menu.slider_menu_sound.Get()});
}

}  // namespace tt
