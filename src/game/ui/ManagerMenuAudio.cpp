// ManagerMenu: the audio and input settings of the settings screen and the pause menu, the
// music player that the navigation moves, and the button click.
//
// Index
//   [SECTION] Music and click
//   [SECTION] Volumes
//   [SECTION] Steering mode
#include <memory>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace tt {

namespace {

// Icon rule: entry 0 while the value is above 0, entry 1 when it is silent.
void ShowVolume(const Ref<Image>& image, const ManagerMenu::Sprites& sprites, float value) {
    const std::size_t entry = value > 0.0f ? 0 : 1;
    if (image && entry < sprites.size()) image->sprite = sprites[entry];
}

void ShowSelected(const Ref<Image>& image, const ManagerMenu::Sprites& sprites, bool selected) {
    const std::size_t entry = selected ? 0 : 1;
    if (image && entry < sprites.size()) image->sprite = sprites[entry];
}

float ValueOf(const Ref<Slider>& slider) {
    return slider ? slider->value() : 0.0f;
}

}  // namespace

// [SECTION] Music and click

AudioSource* ManagerMenu::MusicSource() const {
    return manager_audio ? manager_audio->GetComponent<AudioSource>() : nullptr;
}

AudioSource* ManagerMenu::OwnSource() const {
    return gameObject().GetComponent<AudioSource>();
}

void ManagerMenu::PlayClick() {
    if (AudioSource* own = OwnSource())
        own->PlayOneShot(sound_button, manager_prefs ? manager_prefs->sound : 1.0f);
}

// A paused source continues where it stopped.
void ManagerMenu::PlayMusic() {
    AudioSource* music = MusicSource();
    if (!music || !manager_prefs) return;
    if (manager_prefs->music > 0.0f) {
        if (!music->isPlaying()) music->Play();
    } else {
        music->Pause();
    }
}

void ManagerMenu::PauseMusic() {
    if (AudioSource* music = MusicSource()) music->Pause();
}

void ManagerMenu::StopMusic() {
    if (AudioSource* music = MusicSource()) music->Stop();
}

bool ManagerMenu::isMusicPlaying() const {
    const AudioSource* music = MusicSource();
    return music && music->isPlaying();
}

float ManagerMenu::musicVolume() const {
    const AudioSource* music = MusicSource();
    return music ? music->volume : 0.0f;
}

// [SECTION] Volumes

void ManagerMenu::SetAudio() {
    if (!manager_prefs) return;
    const float music = manager_prefs->music, sound = manager_prefs->sound;
    ShowVolume(image_setting_music, sprites_setting_music, music);
    ShowVolume(image_menu_music, sprites_setting_music, music);
    ShowVolume(image_setting_sound, sprites_setting_sound, sound);
    ShowVolume(image_menu_sound, sprites_setting_sound, sound);
    for (const Ref<Slider>* s : {&slider_settings_music, &slider_menu_music})
        if (*s) (*s)->SetValue(music);
    for (const Ref<Slider>* s : {&slider_settings_sound, &slider_menu_sound})
        if (*s) (*s)->SetValue(sound);
    if (AudioSource* source = MusicSource())
        source->volume = slider_settings_music ? slider_settings_music->value() : music;
}

void ManagerMenu::OnValueChangedSettingsMusic() {
    ShowVolume(image_setting_music, sprites_setting_music, ValueOf(slider_settings_music));
}

void ManagerMenu::OnValueChangedSettingsSound() {
    ShowVolume(image_setting_sound, sprites_setting_sound, ValueOf(slider_settings_sound));
}

void ManagerMenu::OnValueChangedMenuMusic() {
    ShowVolume(image_menu_music, sprites_setting_music, ValueOf(slider_menu_music));
}

void ManagerMenu::OnValueChangedMenuSound() {
    ShowVolume(image_menu_sound, sprites_setting_sound, ValueOf(slider_menu_sound));
}

// The click sounds at the volume the player is leaving.
void ManagerMenu::OnPointerUpSettings() {
    PlayClick();
    if (manager_prefs) {
        ManagerPrefs::Transaction release(manager_prefs.Get());  // both volumes or neither
        manager_prefs->SetMusic(ValueOf(slider_settings_music));
        manager_prefs->SetSound(ValueOf(slider_settings_sound));
    }
    PlayMusic();
    if (AudioSource* music = MusicSource()) music->volume = ValueOf(slider_settings_music);
}

// The click sounds at the new volume; the car hears it when the level resumes.
void ManagerMenu::OnPointerUpMenu() {
    if (manager_prefs) {
        ManagerPrefs::Transaction release(manager_prefs.Get());  // both volumes or neither
        manager_prefs->SetMusic(ValueOf(slider_menu_music));
        manager_prefs->SetSound(ValueOf(slider_menu_sound));
    }
    if (AudioSource* music = MusicSource()) music->volume = ValueOf(slider_menu_music);
    PlayClick();
}

// [SECTION] Steering mode

void ManagerMenu::OnClickSettingsInputA() {
    PlayClick();
    if (manager_prefs) manager_prefs->SetInput(Constants::Input::ACCELEROMETER);
    SetInput();
}

void ManagerMenu::OnClickSettingsInputB() {
    PlayClick();
    if (manager_prefs) manager_prefs->SetInput(Constants::Input::TOUCH);
    SetInput();
}

void ManagerMenu::OnClickMenuInputA() {
    PlayClick();
    if (manager_prefs) manager_prefs->SetInput(Constants::Input::ACCELEROMETER);
    SetInput();
}

void ManagerMenu::OnClickMenuInputB() {
    PlayClick();
    if (manager_prefs) manager_prefs->SetInput(Constants::Input::TOUCH);
    SetInput();
}

namespace {

RectTransform* RectOf(const Ref<Button>& button) {
    return button ? button->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

// The selected mode's icons lit and its buttons dead (choosing it again is impossible); the
// steering buttons appear only in button steering, and the brake and gear buttons move to
// leave room for them.
void ManagerMenu::SetInput() {
    const int mode = manager_prefs ? manager_prefs->input : Constants::Init::INPUT;
    if (mode != Constants::Input::ACCELEROMETER && mode != Constants::Input::TOUCH) return;
    const bool touch = mode == Constants::Input::TOUCH;

    ShowSelected(image_setting_accelerometer, sprites_setting_accelerometer, !touch);
    ShowSelected(image_menu_accelerometer, sprites_setting_accelerometer, !touch);
    ShowSelected(image_setting_touch, sprites_setting_touch, touch);
    ShowSelected(image_menu_touch, sprites_setting_touch, touch);
    for (const Ref<Button>* b : {&button_settings_input_a, &button_menu_input_a})
        if (*b) (*b)->interactable = touch;
    for (const Ref<Button>* b : {&button_settings_input_b, &button_menu_input_b})
        if (*b) (*b)->interactable = !touch;

    if (!_rect_transform_button_game_brake)
        _rect_transform_button_game_brake = RectOf(button_game_brake);
    if (!_rect_transform_button_gear_up)
        _rect_transform_button_gear_up = RectOf(button_game_gear_up);
    if (!_rect_transform_button_gear_down)
        _rect_transform_button_gear_down = RectOf(button_game_gear_down);

    for (const Ref<Button>* b : {&button_game_left, &button_game_right})
        if (*b) (*b)->gameObject().SetActive(touch);
    if (RectTransform* brake = _rect_transform_button_game_brake.Get()) {
        brake->SetAnchor(touch ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 0.0f));
        brake->anchoredPosition = touch ? Vec2(-249.0f, 20.0f) : Vec2(30.0f, 20.0f);
    }
    if (RectTransform* up = _rect_transform_button_gear_up.Get())
        up->anchoredPosition = touch ? Vec2(30.0f, 200.0f) : Vec2(140.0f, 90.0f);
    if (RectTransform* down = _rect_transform_button_gear_down.Get())
        down->anchoredPosition = touch ? Vec2(30.0f, 130.0f) : Vec2(140.0f, 20.0f);
}

}  // namespace tt
