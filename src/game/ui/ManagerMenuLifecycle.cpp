// ManagerMenu: the four level lifecycle operations, the car's sound volumes, and the deferred
// pause applied at the next physics step.
#include "game/ads/ManagerAds.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/CarSound.h"

namespace tt {

namespace {

// The thirteen volumes of the car's sound component, in the package's order.
std::array<float*, CarSound::COUNT> Volumes(CarSound& sound) {
    std::array<float*, CarSound::COUNT> volumes{};
    for (int i = 0; i < CarSound::COUNT; ++i)
        volumes[i] = &sound.volume(static_cast<CarSound::Id>(i));
    return volumes;
}

}  // namespace

// The thirteen copies, in the order of the sound component's volumes.
std::array<float*, CarSound::COUNT> ManagerMenu::BaseVolumes() {
    const std::array copies = {&_engine_throttle_volume,
                               &_engine_no_throttle_volume,
                               &_start_engine_volume,
                               &_transmission_volume,
                               &_transmission_volume_reverse,
                               &_brake_noise_volume,
                               &_skid_volume,
                               &_crash_high_volume,
                               &_crash_low_volume,
                               &_scrape_noise_volume,
                               &_abs_trigger_volume,
                               &_shift_trigger_volume,
                               &_wind_volume};
    static_assert(std::tuple_size_v<decltype(copies)> == CarSound::COUNT, "one copy per volume");
    return copies;
}

// Starts a level for the current driver, car and stored starting time. The callers then set
// the light and mirror, show the driving screen, enter state GAME and call PlayGame.
void ManagerMenu::SetLevel() {
    if (manager_ads) manager_ads->CacheRewardedVideo();
    if (game_studio) game_studio->SetStudio();  // before the level, so new lights see the hour
    if (game_level) game_level->SetLevel();
    // A level started while the car's sounds are still being made (straight from the command
    // line) waits for them: its first seconds would be silent and share the cores with them.
    if (Audio* audio = scene().GetService<Audio>()) audio->WaitForClips();
    if (_rect_transform_display_auto)
        _rect_transform_display_auto->anchoredPosition = Vec2(IMAGE_AUTO_X_MIN_, IMAGE_AUTO_Y_);
    _filter_value = 0.0f;
    _is_throttle = _is_brake = _is_left = _is_right = false;
    _is_light = _is_mirror = false;
    _is_pause = false;  // cancels a pause requested but not yet applied
    _hint_gear_changed = false;
    _hint_reverse = 0;
    _hint_stuck_time = _hint_reverse_time = 0.0f;
    SetHintNeutral(false, false);
    SetWrongWay(false);
}

void ManagerMenu::PlayGame() {
    if (_sound_controller) {
        const float sound = manager_prefs ? manager_prefs->sound : 1.0f;
        const auto base = BaseVolumes();
        const auto volumes = Volumes(*_sound_controller);
        for (std::size_t i = 0; i < volumes.size(); ++i) *volumes[i] = *base[i] * sound;
    }
    // A resume also cancels a pause asked for but not yet applied: left pending, it would
    // freeze the world at the next physics step under the driving screen (a resume clicked
    // before that step), and a pause asked for while frozen would never be applied at all.
    _is_pause = false;
    scene().time.timeScale = 1.0f;
}

// The time scale stays as it is here; FixedUpdate applies the request at the next step.
void ManagerMenu::PauseGame() {
    if (_sound_controller)
        for (float* volume : Volumes(*_sound_controller)) *volume = 0.0f;
    _is_pause = true;
}

void ManagerMenu::ClearLevel() {
    _sound_controller.Reset();
    if (game_level) game_level->ClearLevel();
}

// Called by the level controller once it has built the car.
void ManagerMenu::SetUnitAuto(UnitAuto* unit) {
    _unitAuto = unit;
    _sound_controller = unit ? unit->gameObject().GetComponentInChildren<CarSound>(true) : nullptr;
    SetSoundValue();
}

// Copies the car's volumes once, as built, so that pauses and resumes scale the originals.
void ManagerMenu::SetSoundValue() {
    if (!_sound_controller) return;
    const auto volumes = Volumes(*_sound_controller);
    const auto base = BaseVolumes();
    for (std::size_t i = 0; i < volumes.size(); ++i) *base[i] = *volumes[i];
}

// Physics step: a pending pause freezes the game now.
void ManagerMenu::FixedUpdate() {
    if (!_is_pause) return;
    scene().time.timeScale = 0.0f;
    _is_pause = false;
}

}  // namespace tt
