// ManagerMenu: the menu manager on the object "manager-menu". It owns the open screen, every
// user input, the in-game display and the four level lifecycle operations. One class whose
// member functions live in several files of game/ui/, one per concern:
//   ManagerMenuLifecycle.cpp   SetLevel, PlayGame, PauseGame, ClearLevel, SetUnitAuto, the
//                              deferred pause of the physics step
//   ManagerMenuNavigation.cpp  the screen table (state, screen, back action, pause), Open and
//                              Close, first-frame set-up, InitMenu, SetStart, transitions
//   ManagerMenuOutcomes.cpp    checkpoint, congratulations, defeat; leaving and restarting
//   ManagerMenuMap.cpp         route map, car choice and the achievement list
//   ManagerMenuControls.cpp    driving controls: pointer handlers, per-frame input update,
//                              the steering mode buttons and the controls' layout (SetInput)
//   ManagerMenuDisplay.cpp     distance, progress marker, clock, gear, light and mirror
//   ManagerMenuAchievements.cpp achievement queue and announcements
//   ManagerMenuTime.cpp        time-of-day screen
//   ManagerMenuTexts.cpp       texts of the selected language (pairs in Texts.h)
//   ManagerMenuLinks.cpp       main-menu links, the rating request, the consent toggle
//   game/ads/ManagerMenuHelp.cpp the rewarded help and the pause while an advert shows
//   ManagerMenuAudio.cpp       music and sound settings, the music player, the click
//   ManagerMenuSaveNotice.cpp  the main menu's notice that progress is not being saved
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/Texts.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/CarSound.h"

namespace tt {

class ManagerPrefs;
class ManagerAds;
class GameLevel;
class GameStudio;
class UnitAuto;
class RectTransform;
class Text;
class Image;
class Button;
class Sprite;
class Slider;
class Toggle;
class AudioClip;
class AudioSource;

class ManagerMenu : public Component {
  public:
    ManagerMenu() { executionOrder = -100; }  // its first frame runs before ManagerPrefs'

    // [SECTION] References set in the scene
    Ref<ManagerPrefs> manager_prefs;
    Ref<ManagerAds> manager_ads;
    Ref<GameLevel> game_level;
    Ref<GameStudio> game_studio;
    Ref<GameObject> manager_audio;

    // [SECTION] Screens (menu state = index into Constants::Menu)
    Ref<GameObject> canvas_main, canvas_exit, canvas_settings, canvas_credits, canvas_new_game,
        canvas_map, canvas_achievements, canvas_achievement, canvas_time, canvas_feedback,
        canvas_game, canvas_help, canvas_menu, canvas_quit, canvas_restart, canvas_defeat,
        canvas_checkpoint, canvas_congratulations;
    Ref<GameObject> button_main_start, button_main_new_game, button_main_continue;
    int state() const { return _state; }
    // The screen of a menu state, from the screen table; an unset reference outside the states.
    const Ref<GameObject>& CanvasOf(int state) const;
    // The driving screen is open. In the one physics step after it was left the world still
    // runs (the pause takes hold there); what would open a screen waits for driving again.
    bool isDriving() const;

    // [SECTION] Driving screen widgets
    Ref<GameObject> canvas_game_position;
    Ref<Text> text_display_distance, text_display_time, text_display_gear;
    Ref<Text> text_display_speed;  // the road speed in whole km/h, beside the dials' needles
    Ref<Image> image_display_auto, image_display_light, image_display_mirror, image_mirror;
    std::vector<std::shared_ptr<Sprite>> sprites_display_auto;    // by car kind
    std::vector<std::shared_ptr<Sprite>> sprites_display_light;   // 0 off, 1 on
    std::vector<std::shared_ptr<Sprite>> sprites_display_mirror;  // 0 off, 1 on
    Ref<Button> button_game_throttle, button_game_brake, button_game_left, button_game_right,
        button_game_gear_up, button_game_gear_down;

    // [SECTION] Driving inputs, read by the input bridge
    float input_throttle = 0.0f;
    float input_brake = 0.0f;
    float input_steer_x = 0.0f;
    float input_steer = 0.0f;
    bool input_gear_up = false;
    bool input_gear_down = false;
    float input_stop = 1.0f;  // handbrake on until the throttle is first pressed
    AnimationCurve curve_steer;

    // [SECTION] Lifecycle
    void SetLevel();
    void PlayGame();
    void PauseGame();
    void ClearLevel();
    void SetUnitAuto(UnitAuto* unit);
    void SetSoundValue();
    bool isPausePending() const { return _is_pause; }

    // [SECTION] Navigation
    using Handler = void (ManagerMenu::*)();
    // The back key's action in a menu state; none outside 0..17.
    static Handler BackAction(int state);
    void InitMenu();
    void SetStart();
    void OnClickMainStart();     // first start: to the map
    void OnClickMainContinue();  // the same map as Start
    void OnClickMainNewGame();   // ask before erasing everything
    void OnClickMainSettings();
    void OnClickMainCredits();
    void OnClickMainExit();  // ask before quitting
    void OnClickExitYes();   // quit the application
    void OnClickExitNo();
    void OnClickSettingsClose();
    void OnClickCreditsClose();
    void OnClickNewGameYes();  // every stored value erased, menus set up afresh
    void OnClickNewGameNo();
    void OnClickMapClose();  // back to the main menu, its buttons set anew
    void OnClickGameMenu();
    void OnClickMenuResume();
    void OnClickMenuRestart();  // ask before restarting
    void OnClickMenuQuit();     // ask before leaving the level
    void OnClickQuitNo();
    void OnClickRestartNo();
    void OnClickTimeOk();  // start the level: SetLevel, then the driving screen

    // Main menu, its dialogs and the credits (SetLanguage).
    Ref<Text> text_button_start, text_button_new_game, text_button_continue, text_button_exit,
        text_button_credits, text_button_settings, text_title_new_game, text_title_exit,
        text_title_credits, text_title_settings, text_report_exit, text_report_new_game,
        text_report_credits, text_button_exit_yes, text_button_exit_no, text_button_new_game_yes,
        text_button_new_game_no, text_button_settings_close, text_button_credits_close;
    // Pause menu and its two confirmations (SetLanguage).
    Ref<Text> text_title_menu, text_button_menu_resume, text_button_menu_restart,
        text_button_menu_quit, text_title_quit, text_report_quit, text_button_quit_yes,
        text_button_quit_no, text_title_restart, text_report_restart, text_button_restart_yes,
        text_button_restart_no;

    // [SECTION] Outcomes
    // Opened by the level world over the driving screen; no click sound.
    void SetStateCheckpoint(bool unlock);  // unlock: this finish uncovered a hidden car
    void SetStateCongratulations();        // the whole route is done
    void SetStateDefeat();
    void OnClickCheckpointMap();      // clear the level, rebuild the map, open it
    void OnClickCongratulationsOk();  // clear the level, to the main menu
    void OnClickDefeatMap();
    void OnClickDefeatRestart();
    void OnClickQuitYes();     // leave the level for the map
    void OnClickRestartYes();  // the same level from its start
    // Outcome screens' texts (SetLanguage); text_report_auto is shown only after an unlock.
    Ref<Text> text_title_checkpoint, text_report_checkpoint, text_report_auto,
        text_button_checkpoint_map, text_title_congratulations, text_report_congratulations,
        text_button_congratulations_ok, text_title_defeat, text_report_defeat,
        text_button_defeat_map, text_button_defeat_restart;

    // [SECTION] Driving controls
    void OnPointerDownGameThrottle();
    void OnPointerUpGameThrottle();
    void OnPointerDownGameBrake();
    void OnPointerUpGameBrake();
    void OnPointerDownGameLeft();
    void OnPointerUpGameLeft();
    void OnPointerDownGameRight();
    void OnPointerUpGameRight();
    void OnPointerDownGameGearUp();
    void OnPointerUpGameGearUp();
    void OnPointerDownGameGearDown();
    void OnPointerUpGameGearDown();
    void UpdateInput(float accelerationX);  // per frame in state GAME
    void SetInput();                        // layout of the controls by steering mode

    // [SECTION] Display
    void SetDistance(int value);
    void SetPosition(float value);
    void SetDisplayTime(float value);
    void SetGear(int index);
    void SetLight();
    void SetMirror();
    void OnClickGameLight();
    void OnClickGameMirror();
    void FollowScreenSize();  // per frame: re-applies the mirror when the screen size changed

    // [SECTION] Driving hints
    // Over the driving screen: how to leave neutral, from a level's start until the first
    // gear change and whenever the throttle is held in N; once a level, how to reverse when the
    // car stands with the throttle held in a forward gear (against a wall); and the wrong-way
    // sign while the car is driven back along the route.
    Ref<GameObject> object_hint_neutral, object_wrong_way;
    Ref<Text> text_hint_neutral, text_wrong_way;
    enum class HintDevice { KEYS, PAD, PHONE };  // whose control the hint names
    struct GearHintFacts {
        int gear = 1;           // 0 R, 1 N, 2 first ...
        float speed = 0.0f;     // m/s along the car, signed
        bool throttle = false;  // the throttle is held
        HintDevice device = HintDevice::KEYS;
        bool shifter = false;    // an H-pattern shifter: its keys are the gears, no hints
        float deltaTime = 0.0f;  // scaled seconds since the last report
    };
    void SetGearHints(const GearHintFacts& facts);  // by the car at each input read
    void SetDisplaySpeed(float speed);              // the same, the road speed in m/s
    void SetHintNeutral(bool show, bool pad);       // pad: name the pad's button, else the key
    void SetWrongWay(bool show);

    // [SECTION] Achievements
    // The announcement window, canvas_achievement: fixed title and Ok label (SetLanguage),
    // the achievement's number, title and description, and the backdrop shown only for
    // announcements made while driving.
    Ref<Text> text_title_achievement, text_button_achievement_ok, text_report_achievement_number,
        text_report_achievement_title, text_report_achievement_description;
    Ref<Image> image_achievement_background;
    void AddAchievement(int index);                        // queue it for the outcome screen
    void SetStateAchievement(int index, bool background);  // announce now, pausing the game
    void ShowAchievement();                                // announce the first queued one, if any
    void OnClickAchievementOk();  // close; back to the outcome screen or to driving; next one

    // [SECTION] Help offer
    // canvas_help: the rewarded help for a stuck car.
    Ref<Text> text_title_help, text_report_help_a, text_report_help_b, text_button_help_yes,
        text_button_help_no;
    Ref<Button> button_game_help;  // on the driving screen
    void OnClickGameHelp();        // from the help button, or from the car when it is stuck
    void OnClickHelpYes();  // show the rewarded video if one is loaded; the screen stays open
    void OnClickHelpNo();   // decline: back to driving, the car as it lies
    // The rewarded video was watched to its end: traffic cleared, the car back on the road,
    // new traffic, driving again. Only while the help screen is open.
    void RewardedVideoShownTrue();
    void RewardedVideoShownFalse();  // back to driving, as No without the click
    // Called by the advert network as an advert appears and goes: the game and its sound
    // stand still at once, and afterwards run again only if they ran before.
    void PauseForAdvert();
    void ResumeAfterAdvert();

    // [SECTION] Main-menu links, rating request and consent (ManagerMenuLinks.cpp)
    // The three outside pages; a button whose link is not configured is not interactable.
    Ref<Button> button_main_more, button_main_rate, button_main_vk;
    Ref<Text> text_button_more, text_button_rate;
    // canvas_feedback: the rating request over the route map.
    Ref<Text> text_title_feedback, text_report_feedback, text_button_feedback_later,
        text_button_feedback_now;
    // Whether the advertising network may personalise its adverts.
    Ref<Toggle> toggle_main_consent;
    Ref<Text> text_toggle_consent, text_consent;
    void SetMainLinks();  // the link buttons by configuration, the toggle by the stored consent
    void OnClickMainMore();
    void OnClickMainRate();  // this game's store page; never asked to rate again
    void OnClickMainVk();
    void OnClickFeedbackNow();
    void OnClickFeedbackLater();       // also the back key: asked again at a later checkpoint
    void OnValueChangedMainConsent();  // by the player only: stored, the network told at once
    bool IsRatingRequest() const;      // on the way from a checkpoint to the map

    // [SECTION] Map
    // canvas_map: the route with the drivers' places, the hidden cars still to be found and
    // the next level; the car chooser (a button per driver, behind it that driver's three cars).
    using Sprites = std::vector<std::shared_ptr<Sprite>>;
    Ref<Text> text_title_map, text_level, text_button_map_close, text_button_map_drive,
        text_button_map_achievements;
    Ref<Image> image_road;                  // shows sprites_road[level of the current driver]
    Sprites sprites_road;                   // one per level index
    std::vector<Ref<Image>> images_point;   // one per town, in route order
    std::vector<Ref<Text>> texts_point;     // the towns' names (SetLanguage)
    Sprites sprites_point;                  // 0 town ahead, 1 town reached
    Ref<Image> image_mark_a, image_mark_b;  // the drivers' places
    Ref<Image> image_mark_secret_a, image_mark_secret_b;  // hidden cars at their towns
    Ref<Button> button_auto_a, button_auto_b, button_auto_1, button_auto_2, button_auto_3,
        button_auto_4, button_auto_5, button_auto_6;
    Ref<Text> text_button_auto_a, text_button_auto_b, text_button_secret_a, text_button_secret_b;
    // The captions on the two driver buttons: they are drivers, each with their own progress.
    Ref<Text> text_caption_auto_a, text_caption_auto_b;
    Ref<Image> image_auto_a, image_auto_b, image_auto_1, image_auto_2, image_auto_3, image_auto_4,
        image_auto_5, image_auto_6;
    Sprites sprites_button_auto;  // button background: 0 normal, 1 selected
    // Per car kind 0..5: the car's picture (0 normal, 1 selected) and its map marks (0 current
    // driver, 1 other driver, 2 and 3 the same beside another mark; kinds 4 and 5 also 4 and 5,
    // the shared marks on the other driver's side).
    Sprites sprites_auto_a, sprites_auto_b, sprites_auto_c, sprites_auto_d, sprites_auto_e,
        sprites_auto_f;
    Sprites sprites_mark_a, sprites_mark_b, sprites_mark_c, sprites_mark_d, sprites_mark_e,
        sprites_mark_f;
    void SetAuto();          // the driver buttons from the stored cars
    void SetMap();           // the route, the points reached and the marks
    void OnClickMapAutoA();  // open driver A's cars
    void OnClickMapAutoB();  // open driver B's cars
    void OnClickMapAuto1();
    void OnClickMapAuto2();
    void OnClickMapAuto3();  // nothing while slot A is empty
    void OnClickMapAuto4();
    void OnClickMapAuto5();
    void OnClickMapAuto6();                          // nothing while slot B is empty
    void OnClickMapDrive();                          // the time screen over the map
    bool isSecretA() const { return _is_secret_a; }  // the Gazelle has been found
    bool isSecretB() const { return _is_secret_b; }  // the G-Class has been found

    // [SECTION] Achievements list
    // canvas_achievements: twelve rows in index order, and the count of earned ones.
    Ref<Text> text_title_achievements, text_achievements, text_button_achievements_close;
    std::vector<Ref<Text>> text_achievement_number, text_achievement_percent,
        text_achievement_title, text_achievement_description;
    std::vector<Ref<Image>> images_achievement_panel, images_achievement_icon;
    Sprites sprites_achievement_panel, sprites_achievement_icon;  // 0 not earned, 1 earned
    void SetAchievements();  // the rows and both counts from the stored counters
    void OnClickMapAchievements();
    void OnClickAchievementsClose();
    int countAchievements() const { return _count_achievements; }

    // [SECTION] Time
    // canvas_time: the starting hour of the next level, stored when the slider is released.
    Ref<Slider> slider_time;  // fraction of the day
    Ref<Text> text_setting_time, text_title_time, text_button_time_close, text_button_time_ok;
    void SetSettingTime();      // the slider and its text from the stored time
    void OnValueChangedTime();  // the text follows the slider while it is dragged
    void OnPointerUpTime();     // release: store the value
    void OnClickTimeClose();    // back to the map, keeping what was last released
    // "HH:MM" for a slider value: the right end reads 23:59, part minutes are cut off.
    static std::string FormatTime(float value);

    // [SECTION] Texts
    void SetLanguage();
    // The main menu's language button (it reads the other language) and the title picture.
    Ref<Text> text_button_language;
    Ref<Image> image_title;
    std::vector<std::shared_ptr<Sprite>> sprites_title;  // by language
    void OnClickMainLanguage();                          // switch, store, and every text at once

    // [SECTION] Audio and input settings
    // The music plays on manager_audio's source at the music volume; the click and the chime on
    // the menu's own source, scaled by the sound volume, which also scales the car's sounds.
    std::shared_ptr<AudioClip> sound_button, sound_achievement;
    // Settings screen and pause menu: two volume sliders each, with their icons (entry 0
    // audible, 1 silent), and the steering mode buttons with theirs (entry 0 selected).
    Ref<Slider> slider_settings_music, slider_settings_sound, slider_menu_music, slider_menu_sound;
    Ref<Image> image_setting_music, image_setting_sound, image_menu_music, image_menu_sound;
    Sprites sprites_setting_music, sprites_setting_sound;
    Ref<Button> button_settings_input_a, button_settings_input_b, button_menu_input_a,
        button_menu_input_b;
    Ref<Image> image_setting_accelerometer, image_menu_accelerometer, image_setting_touch,
        image_menu_touch;
    Sprites sprites_setting_accelerometer, sprites_setting_touch;
    void SetAudio();  // the stored volumes on the sliders and icons; the music's volume
    void OnValueChangedSettingsMusic();  // while dragging: the icon follows, nothing is stored
    void OnValueChangedSettingsSound();
    void OnValueChangedMenuMusic();
    void OnValueChangedMenuSound();
    void OnPointerUpSettings();    // click at the old volume, store both, the music follows
    void OnPointerUpMenu();        // store both, click at the new volume; the music stays paused
    void OnClickSettingsInputA();  // tilt steering
    void OnClickSettingsInputB();  // button steering
    void OnClickMenuInputA();
    void OnClickMenuInputB();
    void PlayMusic();   // plays on (or continues) while the music volume is above 0, else pauses
    void PauseMusic();  // keeps its place
    void StopMusic();   // the next PlayMusic starts from the beginning
    void PlayClick();   // sound_button once at the sound volume: the first step of every OnClick
    bool isMusicPlaying() const;
    float musicVolume() const;

    // [SECTION] Save notice
    Ref<Text> text_main_notice;  // on the main menu, shown while progress cannot be saved
    // Shows or hides the notice, in the stored language; called after every flush.
    void SetSaveNotice();

    // [SECTION] Read by the scripted driver
    const std::deque<int>& poolAchievements() const { return _pool_achievements; }

    // Engine callbacks
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    // Navigation
    int _state = 0;
    bool _is_pause = false;
    // A state's screen (the screen table in ManagerMenuNavigation.cpp). Open shows it over
    // what is open and enters its state; a screen that freezes the level pauses the game.
    // Reopen shows it again after a dialog that replaced it, with no new pause. Close hides
    // it; with `back`, the menu is back in that state, whose screen stayed open beneath.
    void Open(int state);
    void Reopen(int state);
    void Close(int state);
    void Close(int state, int back);
    void OpenMap();  // Start and Continue
    // Outcomes: a result screen over the driving screen; the level torn down and started
    // again in the same place, then driven from the screen `from`; the level left for the map
    // from the screen `from`.
    void OpenOutcome(int state);
    void RestartLevel();
    void DriveRestarted(int from);
    void LeaveForMap(int from);

    // Lifecycle: the car of the running level and its sound base volumes, as the car was built
    Ref<UnitAuto> _unitAuto;
    Ref<CarSound> _sound_controller;
    float _engine_throttle_volume = 0, _engine_no_throttle_volume = 0, _start_engine_volume = 0,
          _transmission_volume = 0, _transmission_volume_reverse = 0, _brake_noise_volume = 0,
          _skid_volume = 0, _crash_high_volume = 0, _crash_low_volume = 0, _scrape_noise_volume = 0,
          _abs_trigger_volume = 0, _shift_trigger_volume = 0, _wind_volume = 0;
    std::array<float*, CarSound::COUNT> BaseVolumes();  // the copies, in the component's order

    // Driving controls
    bool _is_throttle = false, _is_brake = false, _is_left = false, _is_right = false;
    float _filter_value = 0.0f;
    static constexpr float ACCELEROMETER_UPDATE_INTERVAL_ = 0.2f;
    static constexpr float LOWPASS_KERNEL_WIDTH_IN_SECONDS_ = 1.0f;
    static constexpr float FILTER_FACTOR_ =
        ACCELEROMETER_UPDATE_INTERVAL_ / LOWPASS_KERNEL_WIDTH_IN_SECONDS_;
    static constexpr float STEER_FACTOR_ = 0.5f;
    static constexpr float STEER_INPUT_ = 0.05f;
    static constexpr float STEER_IDLE_ = 0.1f;
    static constexpr float STEER_PRECISION_ = 0.11f;
    void ChooseSteering(int mode);  // the mode buttons: click, store the mode, SetInput

    // Display
    int _distance = 0;
    float _distance_display = 0.0f;
    float _image_auto_x = 0.0f;
    std::string _string_km = " km";
    bool _is_light = false, _is_mirror = false;
    float _screen_width = 0, _screen_height = 0, _screen_scale = 0, _mirror_x = 0, _mirror_y = 0,
          _mirror_width = 0, _mirror_height = 0;
    static constexpr float IMAGE_AUTO_X_MIN_ = -133.0f;
    static constexpr float IMAGE_AUTO_X_MAX_ = 133.0f;
    static constexpr float IMAGE_AUTO_DISTANCE_ = 266.0f;
    static constexpr float IMAGE_AUTO_Y_ = -22.0f;
    static constexpr float MIRROR_X_ = 0.0f;
    static constexpr float MIRROR_Y_ = 75.0f;
    static constexpr float MIRROR_WIDTH_ = 174.0f;
    static constexpr float MIRROR_HEIGHT_ = 54.0f;

    // Driving hints of this level: a gear changed since the start; the reverse hint not yet
    // given (0), shown (1) or given (2); seconds stood still and shown.
    int _display_speed = -1, _display_speed_language = -1;  // what the readout shows
    bool _hint_gear_changed = false;
    int _hint_reverse = 0;
    float _hint_stuck_time = 0.0f, _hint_reverse_time = 0.0f;
    static constexpr float HINT_STUCK_SPEED_ = 0.5f;   // m/s: below it the car stands
    static constexpr float HINT_STUCK_TIME_ = 1.5f;    // seconds standing with the throttle held
    static constexpr float HINT_REVERSE_TIME_ = 8.0f;  // seconds the reverse hint stays at most

    // Layout handles cached on the first frame
    Ref<RectTransform> _rect_transform_canvas_game, _rect_transform_display_auto,
        _rect_transform_button_game_brake, _rect_transform_button_gear_up,
        _rect_transform_button_gear_down;

    // Achievements waiting to be announced, first in first out
    std::deque<int> _pool_achievements;

    // Texts: titles and descriptions of the achievements in the selected language
    const Texts::AchievementTexts* _string_achievements = &Texts::TEXT_ACHIEVEMENTS_ENG;

    // Map: the picture sets of driver A's car (1) and driver B's (2), those shown on the hidden
    // car buttons 3 and 6, and which hidden cars have been found.
    const Sprites* _sprites_auto_1 = nullptr;
    const Sprites* _sprites_mark_1 = nullptr;
    const Sprites* _sprites_auto_2 = nullptr;
    const Sprites* _sprites_mark_2 = nullptr;
    const Sprites* _sprites_secret_a = nullptr;
    const Sprites* _sprites_secret_b = nullptr;
    bool _is_secret_a = false, _is_secret_b = false;
    std::string_view _string_level = Texts::TEXT_LEVEL[0];
    const Texts::TownTexts* _strings_level = &Texts::TEXT_LEVELS_ENG;
    const Sprites* SpritesAuto(int kind) const;  // nullptr outside 0..5
    void OpenCars(int driver);                   // driver 0 (A) or 1 (B): its row of cars
    void ChooseCar(int driver, int slot);        // slot 0..2 of the driver's row
    const Sprites* SpritesMark(int kind) const;

    // Achievements list
    int _count_achievements = 0;

    // Adverts: the time scale from before the advert on the screen
    float _advert_time_scale = 1.0f;

    // Time: the span the time text was last written from
    std::chrono::milliseconds _time_span{0};

    // Audio: the music's source on manager_audio and the menu's own, found when first needed
    AudioSource* MusicSource() const;
    AudioSource* OwnSource() const;
};

}  // namespace tt
