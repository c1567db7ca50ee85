// ManagerMenu: the audio settings of the settings screen and the pause menu, the music player
// that the navigation moves, and the button click.
//
// Index
//   [SECTION] Music and click
//   [SECTION] Volumes
#include <memory>

#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/MenuWidgets.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

namespace tt {

namespace {

// Icon rule: entry 0 while the value is above 0, entry 1 when it is silent.
void ShowVolume(const Ref<Image>& image, const ManagerMenu::Sprites& sprites, float value) {
    menu::ShowSpriteIfAny(image, sprites, value > 0.0f ? 0 : 1);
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

}  // namespace tt
