// The audio and steering settings in the real scene: the sliders and their icons, storing on
// release in one commit, the click at the old or the new volume, the music player moved by the
// navigation, each volume on its own sources, the car's volumes through a pause, the mode
// buttons and the layout of the driving controls, settings that survive a restart, and a level
// that waits for the sounds still being made.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/world/WorldFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace tt::testing {
namespace {

using M = Constants::Menu;

// Runs the menu in the fixture's scene and reads back what it handed to Audio. A one-shot counts
// as new until a frame has started it, so the helpers below look at the queue between a handler's
// call and the next frame.
class AudioSettingsTest : public WorldFixture {
  protected:
    Audio& audio() { return *scene.GetService<Audio>(); }
    AudioSource& music() { return *menu().manager_audio->GetComponent<AudioSource>(); }
    // The one-shots started since the last call: their clips and gains.
    std::vector<std::pair<const AudioClip*, float>> Heard() {
        // Filled before Frame() runs, since the filter keeps one-shots that have not started. The
        // clip pointers are bare and own nothing; the tests use them for identity comparison with
        // the menu's clips.
        std::vector<std::pair<const AudioClip*, float>> heard;
        for (const auto& o : audio().oneShots())
            if (!o.started) heard.emplace_back(o.clip.get(), o.gain);
        // Each call therefore costs one frame of scene time. Tests also call Heard() without using
        // its result, to drop the sounds of their own set-up.
        Frame();  // they start, and the next call sees only new ones
        return heard;
    }
    // Goes through Heard(), so one-shots of other clips are used up uncounted. A test that also
    // wants those must call Heard() once and look through the result itself.
    int Clicks() {
        int n = 0;
        for (const auto& [clip, gain] : Heard()) n += clip == menu().sound_button.get();
        return n;
    }
    // Hands out the image's shared sprite pointer, so EXPECT_EQ on it asks whether it is the same
    // sprite object, not whether two pictures look alike.
    const std::shared_ptr<Sprite>& Icon(Ref<Image> ManagerMenu::*image) {
        return (menu().*image)->sprite;
    }
};

TEST_F(AudioSettingsTest, StartUpShowsTheStoredVolumesAndPlaysTheMusicAtItsVolume) {
    EXPECT_TRUE(menu().isMusicPlaying());
    EXPECT_FLOAT_EQ(menu().musicVolume(), 0.5f);
    for (auto slider : {&ManagerMenu::slider_settings_music, &ManagerMenu::slider_menu_music,
                        &ManagerMenu::slider_settings_sound, &ManagerMenu::slider_menu_sound})
        EXPECT_FLOAT_EQ((menu().*slider)->value(), 0.5f);
    EXPECT_EQ(Icon(&ManagerMenu::image_setting_music), menu().sprites_setting_music[0]);
    EXPECT_EQ(Icon(&ManagerMenu::image_menu_sound), menu().sprites_setting_sound[0]);
}

// Each slider: dragged to 0 the icon turns silent at once, and only the release stores.
TEST_F(AudioSettingsTest, DraggingMovesTheIconAtOnceAndTheReleaseStores) {
    // The settings screen and the pause menu each have their own slider, icon and release handler,
    // but share the sprite pairs and the stored fields. Member pointers let one loop body cover
    // the four combinations.
    struct Case {
        Ref<Slider> ManagerMenu::*slider;
        Ref<Image> ManagerMenu::*image;
        ManagerMenu::Sprites ManagerMenu::*sprites;
        void (ManagerMenu::*release)();
        float ManagerPrefs::*stored;
    };
    const Case cases[] = {
        {&ManagerMenu::slider_settings_music, &ManagerMenu::image_setting_music,
         &ManagerMenu::sprites_setting_music, &ManagerMenu::OnPointerUpSettings,
         &ManagerPrefs::music},
        {&ManagerMenu::slider_settings_sound, &ManagerMenu::image_setting_sound,
         &ManagerMenu::sprites_setting_sound, &ManagerMenu::OnPointerUpSettings,
         &ManagerPrefs::sound},
        {&ManagerMenu::slider_menu_music, &ManagerMenu::image_menu_music,
         &ManagerMenu::sprites_setting_music, &ManagerMenu::OnPointerUpMenu, &ManagerPrefs::music},
        {&ManagerMenu::slider_menu_sound, &ManagerMenu::image_menu_sound,
         &ManagerMenu::sprites_setting_sound, &ManagerMenu::OnPointerUpMenu, &ManagerPrefs::sound},
    };
    for (const Case& c : cases) {
        // The case before released its slider at 0 and then put 0.5 back through the settings
        // object. SetAudio makes the menu take that up, because the checks below expect 0.5 as the
        // starting volume.
        menu().SetAudio();
        Slider& slider = *(menu().*c.slider);
        slider.SetValue(0.0f);  // the drag's last value
        EXPECT_EQ(Icon(c.image), (menu().*c.sprites)[1]) << "silent at once";
        EXPECT_FLOAT_EQ(prefs().*c.stored, 0.5f) << "nothing stored while dragging";
        EXPECT_FLOAT_EQ(menu().musicVolume(), 0.5f) << "no volume changes while dragging";
        slider.SetValue(0.01f);
        EXPECT_EQ(Icon(c.image), (menu().*c.sprites)[0]) << "anything above 0 is audible";
        // Back to 0 after the 0.01 step, so the release has a value to store that differs from the
        // 0.5 still held in the settings.
        slider.SetValue(0.0f);
        (menu().*c.release)();
        EXPECT_FLOAT_EQ(prefs().*c.stored, 0.0f);
        // Both are put back, whichever one the case changed, because the next case may look at the
        // other field and also expects a music volume of 0.5.
        prefs().SetMusic(0.5f);
        prefs().SetSound(0.5f);
    }
}

TEST_F(AudioSettingsTest, ASettingsReleaseAtZeroPausesTheMusicAndRaisingItContinues) {
    // Twenty frames of 0.02 s put the music at about 0.4 s, past the 0.3 asserted below. Without a
    // position clearly above 0, continuing could not be told from starting again.
    for (int i = 0; i < 20; ++i) Frame();
    const double at = music().time();
    ASSERT_GT(at, 0.3);
    menu().OnClickMainSettings();
    menu().slider_settings_music->SetValue(0.0f);
    menu().OnPointerUpSettings();
    EXPECT_FALSE(menu().isMusicPlaying());
    EXPECT_FLOAT_EQ(menu().musicVolume(), 0.0f);
    // Time passes while the music is paused. Had the position kept running, it would be about 0.2
    // s further on and miss the 1e-6 tolerance at the end. No frame runs between the second
    // release and that check.
    for (int i = 0; i < 10; ++i) Frame();
    menu().slider_settings_music->SetValue(0.8f);
    menu().OnPointerUpSettings();
    EXPECT_TRUE(menu().isMusicPlaying());
    EXPECT_FLOAT_EQ(menu().musicVolume(), 0.8f);
    EXPECT_NEAR(music().time(), at, 1e-6) << "continues where it stopped";
}

TEST_F(AudioSettingsTest, TheSettingsClickHasTheOldVolumeThePauseMenusTheNew) {
    // Drops whatever start-up queued, so that the size of 1 below counts the release's click
    // alone.
    Heard();
    menu().slider_settings_sound->SetValue(1.0f);
    menu().OnPointerUpSettings();
    auto heard = Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, menu().sound_button.get());
    // The slider already stands at 1, yet the click is expected at 0.5: on the settings screen it
    // is played before the new volume applies. Swapping those two steps in the handler would give
    // 1 here.
    EXPECT_FLOAT_EQ(heard[0].second, 0.5f);

    StartLevel(0);
    menu().OnClickGameMenu();
    Heard();
    // The stored sound volume is 1 by now, from the first release. A gain of 0.25 below can
    // therefore come only from the new value, the opposite order to the settings screen.
    menu().slider_menu_sound->SetValue(0.25f);
    menu().OnPointerUpMenu();
    heard = Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].second, 0.25f);
    EXPECT_FALSE(menu().isMusicPlaying()) << "the pause menu leaves the music paused";
}

// Every OnClick handler clicks once; the outcome screens and the announcement do not, and
// the announcement chimes.
TEST_F(AudioSettingsTest, HandlersClickOnceAndTheAnnouncementChimes) {
    using H = void (ManagerMenu::*)();
    Heard();
    // The order is a walk through the screens, and each handler runs in the state the one before
    // it left. OnClickMapDrive comes twice because the first visit ends with OnClickTimeClose and
    // the second with OnClickTimeOk. Insert a new handler where its screen is open.
    for (H h : {&ManagerMenu::OnClickMainSettings,
                &ManagerMenu::OnClickSettingsInputB,
                &ManagerMenu::OnClickSettingsInputA,
                &ManagerMenu::OnClickSettingsClose,
                &ManagerMenu::OnClickMainCredits,
                &ManagerMenu::OnClickCreditsClose,
                &ManagerMenu::OnClickMainExit,
                &ManagerMenu::OnClickExitNo,
                &ManagerMenu::OnClickMainStart,
                &ManagerMenu::OnClickMapAutoA,
                &ManagerMenu::OnClickMapAuto3,
                &ManagerMenu::OnClickMapAchievements,
                &ManagerMenu::OnClickAchievementsClose,
                &ManagerMenu::OnClickMapDrive,
                &ManagerMenu::OnClickTimeClose,
                &ManagerMenu::OnClickMapDrive,
                &ManagerMenu::OnClickTimeOk,
                &ManagerMenu::OnClickGameLight,
                &ManagerMenu::OnClickGameMirror,
                &ManagerMenu::OnClickGameMenu,
                &ManagerMenu::OnClickMenuInputB,
                &ManagerMenu::OnClickMenuRestart,
                &ManagerMenu::OnClickRestartNo,
                &ManagerMenu::OnClickMenuQuit,
                &ManagerMenu::OnClickQuitNo,
                &ManagerMenu::OnClickMenuResume}) {
        (menu().*h)();
        // Counting after each step also empties the queue, so a double click shows as 2 at the
        // handler that caused it and does not spill into the next one.
        EXPECT_EQ(Clicks(), 1) << "state " << menu().state();
    }
    menu().OnPointerUpTime();
    EXPECT_EQ(Clicks(), 1) << "the time slider's release";

    menu().SetStateDefeat();
    EXPECT_EQ(Clicks(), 0);
    menu().OnClickDefeatRestart();
    EXPECT_EQ(Clicks(), 1);
    menu().SetStateAchievement(0, true);
    // Heard() rather than Clicks(), since the chime is a different clip. The size of 1 also rules
    // out a click played along with it.
    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, menu().sound_achievement.get());
    EXPECT_FLOAT_EQ(heard[0].second, prefs().sound);
}

TEST_F(AudioSettingsTest, TheMusicPausesForDrivingAndRestartsOnEveryOutcome) {
    for (int i = 0; i < 20; ++i) Frame();
    StartLevel(0);
    EXPECT_FALSE(menu().isMusicPlaying()) << "driving";
    // Taken once driving has paused the music. No frame runs from here to the comparison below, so
    // the quit question must continue from this position rather than start the track again.
    const double paused = music().time();
    menu().OnClickGameMenu();
    EXPECT_FALSE(menu().isMusicPlaying()) << "the pause menu";
    menu().OnClickMenuQuit();
    EXPECT_TRUE(menu().isMusicPlaying()) << "the leave-the-level question";
    EXPECT_NEAR(music().time(), paused, 1e-6);
    menu().OnClickQuitNo();
    EXPECT_FALSE(menu().isMusicPlaying()) << "back to the pause menu";
    menu().OnClickMenuResume();

    for (void (ManagerMenu::*outcome)() :
         {&ManagerMenu::SetStateDefeat, &ManagerMenu::SetStateCongratulations}) {
        // These frames are spent driving, with the music paused at the place it had reached. The
        // outcome must take it back to exactly 0, where the quit question above continued it.
        for (int i = 0; i < 5; ++i) Frame();
        (menu().*outcome)();
        EXPECT_TRUE(menu().isMusicPlaying());
        EXPECT_EQ(music().time(), 0.0) << "from the beginning";
        for (int i = 0; i < 5; ++i) Frame();
        // Both outcomes go on through the defeat screen's restart handler, so the loop hides both
        // screens by hand without asking which one was opened.
        menu().canvas_defeat->SetActive(false);
        menu().canvas_congratulations->SetActive(false);
        menu().OnClickDefeatRestart();
        EXPECT_FALSE(menu().isMusicPlaying()) << "the restart drives on in silence";
    }
}

TEST_F(AudioSettingsTest, SoundZeroInThePauseMenuMutesTheCarAndOneRestoresItsOwnVolumes) {
    StartLevel(0);
    CarSound& sound = *level().unit_auto->GetComponent<CarSound>();
    // The values go back and forth on purpose. If the car's volumes were scaled from their current
    // value instead of the one they were built with, the first 0 would stick and the following 1
    // would still give silence.
    for (float value : {0.0f, 1.0f, 0.0f, 1.0f}) {
        menu().OnClickGameMenu();
        menu().slider_menu_sound->SetValue(value);
        menu().OnPointerUpMenu();
        menu().OnClickMenuResume();
        // The car's own volumes are 0.05 for id 0, 0.10 for id 1, 0.15 for id 2 and so on, so a
        // mix-up between two ids shows as well as a wrong factor.
        for (int i = 0; i < CarSound::COUNT; ++i)
            EXPECT_FLOAT_EQ(sound.volume(static_cast<CarSound::Id>(i)), value * 0.05f * (i + 1))
                << CarSound::Name(static_cast<CarSound::Id>(i));
    }
}

// Music and sound volumes kept apart: whichever way they are set, the music source plays at
// the music volume, and the click and the car at the sound volume.
TEST_F(AudioSettingsTest, MusicAndSoundEachReachOnlyTheirOwnSources) {
    // Expects the volumes to be set already, with or without a level under way. It ends with the
    // level cleared and the driving screen hidden, so the next block can start afresh.
    auto check = [&](float music, float sound) {
        EXPECT_FLOAT_EQ(menu().musicVolume(), music);
        Heard();
        menu().PlayClick();
        const auto heard = Heard();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FLOAT_EQ(heard[0].second, sound) << "the click";
        // Coming from the pause menu there is already a level, which is resumed. From the other
        // screens one has to be started before there is a car to ask.
        if (menu().state() == M::MENU)
            menu().OnClickMenuResume();
        else
            StartLevel(0);
        CarSound& car = *level().unit_auto->GetComponent<CarSound>();
        for (int i = 0; i < CarSound::COUNT; ++i)
            EXPECT_FLOAT_EQ(car.volume(static_cast<CarSound::Id>(i)), sound * 0.05f * (i + 1))
                << CarSound::Name(static_cast<CarSound::Id>(i));
        EXPECT_FLOAT_EQ(menu().musicVolume(), music) << "driving leaves the music's volume";
        menu().ClearLevel();
        menu().canvas_game->SetActive(false);
    };
    {
        SCOPED_TRACE("read from the store at start-up");
        // Written straight to the store, past the settings object. InitPrefsSettings must read the
        // values before InitMenu applies them, or the menu would still show the old ones. Music
        // and sound differ in each block, so crossed volumes cannot pass.
        PrefsStore& store = *scene.GetService<PrefsStore>();
        store.SetFloat(Constants::Keys::MUSIC, 0.8f);
        store.SetFloat(Constants::Keys::SOUND, 0.3f);
        prefs().InitPrefsSettings();
        menu().InitMenu();
        check(0.8f, 0.3f);
    }
    {
        SCOPED_TRACE("settings screen");
        menu().OnClickMainSettings();
        menu().slider_settings_music->SetValue(0.7f);
        menu().slider_settings_sound->SetValue(0.2f);
        menu().OnPointerUpSettings();
        menu().OnClickSettingsClose();
        check(0.7f, 0.2f);
    }
    {
        SCOPED_TRACE("pause menu");
        StartLevel(0);
        menu().OnClickGameMenu();
        menu().slider_menu_music->SetValue(0.6f);
        menu().slider_menu_sound->SetValue(0.1f);
        menu().OnPointerUpMenu();
        check(0.6f, 0.1f);
    }
}

TEST_F(AudioSettingsTest, ModeButtonsStoreTheModeLockTheSelectedOneAndLayTheControls) {
    // Anchors at the bottom corners. Positions count from the anchor, so a brake x of -249 with
    // the right anchor lies 249 units in from the right edge, while 30 with the left anchor lies
    // 30 in from the left.
    const Vec2 left{0.0f, 0.0f}, right{1.0f, 0.0f};
    struct Case {
        void (ManagerMenu::*click)();
        int mode;
        Vec2 brakeAnchor, brake, gearUp, gearDown;
    };
    // The modes alternate 1, 0, 1, 0 from a start in mode 0, so each click really changes the
    // mode, and each mode is reached once from the settings screen and once from the pause menu.
    for (const Case& c :
         {Case{&ManagerMenu::OnClickSettingsInputB, 1, right, {-249, 20}, {30, 200}, {30, 130}},
          Case{&ManagerMenu::OnClickMenuInputA, 0, left, {30, 20}, {140, 90}, {140, 20}},
          Case{&ManagerMenu::OnClickMenuInputB, 1, right, {-249, 20}, {30, 200}, {30, 130}},
          Case{&ManagerMenu::OnClickSettingsInputA, 0, left, {30, 20}, {140, 90}, {140, 20}}}) {
        const int state = menu().state();
        (menu().*c.click)();
        const bool touch = c.mode == Constants::Input::TOUCH;
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EXPECT_EQ(prefs().input, c.mode);
        EXPECT_EQ(menu().state(), state);
        // The button of the chosen mode is locked and the other can be pressed, on both screens
        // whichever one was clicked. In mode 1 the a buttons are open and the b buttons locked.
        EXPECT_EQ(menu().button_settings_input_a->interactable, touch);
        EXPECT_EQ(menu().button_menu_input_a->interactable, touch);
        EXPECT_EQ(menu().button_settings_input_b->interactable, !touch);
        EXPECT_EQ(menu().button_menu_input_b->interactable, !touch);
        // Sprite 0 marks the chosen mode and sprite 1 the other, so the two icons take opposite
        // indexes: with touch on, the accelerometer shows 1 and touch shows 0.
        EXPECT_EQ(Icon(&ManagerMenu::image_setting_accelerometer),
                  menu().sprites_setting_accelerometer[touch ? 1 : 0]);
        EXPECT_EQ(Icon(&ManagerMenu::image_menu_touch),
                  menu().sprites_setting_touch[touch ? 0 : 1]);
        EXPECT_EQ(menu().button_game_left->gameObject().activeSelf(), touch);
        EXPECT_EQ(menu().button_game_right->gameObject().activeSelf(), touch);
        const auto* brake = menu().button_game_brake->gameObject().GetComponent<RectTransform>();
        EXPECT_EQ(brake->anchorMin, c.brakeAnchor);
        EXPECT_EQ(brake->anchorMax, c.brakeAnchor);
        EXPECT_EQ(brake->anchoredPosition, c.brake);
        EXPECT_EQ(menu()
                      .button_game_gear_up->gameObject()
                      .GetComponent<RectTransform>()
                      ->anchoredPosition,
                  c.gearUp);
        EXPECT_EQ(menu()
                      .button_game_gear_down->gameObject()
                      .GetComponent<RectTransform>()
                      ->anchoredPosition,
                  c.gearDown);
    }
    // Assigned directly, so that SetInput meets the odd number. The layout expected below is the
    // one the loop's last case left, mode 0: steering buttons hidden and the brake at (30, 20).
    prefs().input = 7;  // a value of neither mode changes nothing
    menu().SetInput();
    EXPECT_FALSE(menu().button_game_left->gameObject().activeSelf());
    EXPECT_EQ(
        menu().button_game_brake->gameObject().GetComponent<RectTransform>()->anchoredPosition,
        Vec2(30, 20));
}

class LevelStartSoundsTest : public WorldFixture {
  protected:
    // Set in the constructor because googletest runs it before SetUp.
    LevelStartSoundsTest() { audio_device = true; }
};

// Started at once (as from the command line), the level is not driven before its sounds are
// made: its first seconds would be silent and share the cores with their making.
TEST_F(LevelStartSoundsTest, ALevelStartedWhileSoundsAreMadeWaitsForThem) {
    Audio& audio = *scene.GetService<Audio>();
    ASSERT_TRUE(audio.hasDevice());
    // Guards the test's own premise: if the sounds were finished already, the 0 after StartLevel
    // would prove nothing. No frame runs between StartLevel and that check, so the waiting has to
    // happen inside the call.
    ASSERT_GT(audio.clipsPending(), 0) << "the menu music takes most of a second to make";
    StartLevel(0);
    EXPECT_EQ(audio.clipsPending(), 0);
    EXPECT_TRUE(menu().sound_button->ready());
}

// Commits in a store's write-ahead log: its frames of the current run of salts whose header
// holds the database's size after a commit (zero in the other frames of a transaction).
int CommitsInLog(const std::filesystem::path& wal) {
    // A log that does not exist yet reads as no bytes and counts as 0 commits. Unsigned bytes keep
    // values above 127 from turning negative when they are widened.
    std::ifstream in(wal, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    // Reads a big-endian number with no bounds check, so callers must know that four bytes exist
    // at that offset. Widening before the shift matters: a byte of 128 or more shifted by 24 would
    // not fit in an int.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
               std::uint32_t(b[at + 2]) << 8 | std::uint32_t(b[at + 3]);
    };
    constexpr std::size_t HEADER = 32, FRAME_HEADER = 24;
    if (b.size() < HEADER) return 0;
    // The page size sets the stride. With pages of 4096 bytes a frame takes 4120, so frames begin
    // at 32, 4152, 8272 and so on. The loop's condition leaves out a last frame that is cut short.
    const std::size_t page = be32(8);
    int commits = 0;
    for (std::size_t at = HEADER; at + FRAME_HEADER + page <= b.size(); at += FRAME_HEADER + page) {
        // When SQLite starts its log over, it writes new salts to the header and overwrites frames
        // from the front, leaving old ones behind. Counting those would add commits from before. A
        // restart between two calls would also upset their difference.
        if (be32(at + 8) != be32(16) || be32(at + 12) != be32(20)) break;  // an older run
        // A transaction of three frames might carry 0, 0, 12 here and counts once.
        if (be32(at + 4) != 0) ++commits;
    }
    return commits;
}

// A slider release stores both volumes in one commit of the settings file: a crash between
// them cannot leave one new and the other old.
TEST(AudioSettingsStore, ASliderReleaseIsOneCommitOfBothVolumes) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tt-audio-commit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.sqlite3";
    const auto wal = dir / "prefs.sqlite3-wal";
    {
        // The log must be read inside this scope: SQLite normally folds it into the database and
        // deletes it when the last connection closes. Leaving the scope also destroys the scene
        // before its directory is removed.
        Scene scene;
        PrefsStore& store = scene.AddService<PrefsStore>(file);
        scene.AddService<Audio>(scene, AudioOptions{.device = false});
        GameSceneRefs refs = BuildGameScene(scene, GameSceneOptions{.templates = false});
        scene.Frame(Time::FIXED_DELTA_TIME);
        ManagerMenu& m = *refs.manager_menu;
        struct Case {
            const char* name;
            Ref<Slider> ManagerMenu::*music;
            Ref<Slider> ManagerMenu::*sound;
            void (ManagerMenu::*release)();
        };
        for (const Case& c :
             {Case{"settings", &ManagerMenu::slider_settings_music,
                   &ManagerMenu::slider_settings_sound, &ManagerMenu::OnPointerUpSettings},
              Case{"pause menu", &ManagerMenu::slider_menu_music, &ManagerMenu::slider_menu_sound,
                   &ManagerMenu::OnPointerUpMenu}}) {
            SCOPED_TRACE(c.name);
            // Both volumes get a new value each round, so neither write can be skipped as
            // unchanged. From 0.5 each, the first round stores 0.625 and 0.5625, the second 0.75
            // and 0.625. These steps are exact in binary.
            const float music = store.GetFloat(Constants::Keys::MUSIC) + 0.125f;
            const float sound = store.GetFloat(Constants::Keys::SOUND) + 0.0625f;
            (m.*c.music)->SetValue(music);
            (m.*c.sound)->SetValue(sound);
            // Taken right before the release, so commits from start-up and from the previous round
            // do not count.
            const int before = CommitsInLog(wal);
            (m.*c.release)();
            EXPECT_EQ(CommitsInLog(wal) - before, 1);
            EXPECT_FLOAT_EQ(store.GetFloat(Constants::Keys::MUSIC), music);
            EXPECT_FLOAT_EQ(store.GetFloat(Constants::Keys::SOUND), sound);
        }
    }
    std::filesystem::remove_all(dir);
}

// Volumes and the mode are in the settings file: a new run shows them and plays accordingly.
TEST(AudioSettingsRestart, VolumesAndTheModeSurviveARestart) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tt-audio-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "prefs.sqlite3").string();
    // Builds a whole scene on the file, runs one frame, hands the managers to act and destroys the
    // scene on return. The second run thus shares nothing with the first but the file, and act
    // must not keep its references.
    auto run = [&](auto act) {
        Scene scene;
        scene.AddService<PrefsStore>(file);
        scene.AddService<Audio>(scene, AudioOptions{.device = false});
        GameSceneRefs refs = BuildGameScene(scene, GameSceneOptions{.templates = false});
        scene.Frame(Time::FIXED_DELTA_TIME);
        act(*refs.manager_menu, *refs.manager_prefs);
    };
    // The three values differ from the defaults of 0.5, 0.5 and mode 0, so the second run cannot
    // pass by falling back to those.
    run([](ManagerMenu& m, ManagerPrefs&) {
        m.OnClickMainSettings();
        m.slider_settings_music->SetValue(0.0f);
        m.slider_settings_sound->SetValue(0.3f);
        m.OnPointerUpSettings();
        m.OnClickSettingsInputB();
    });
    // Checks right after the first frame, with no handler called, so what it sees comes from
    // start-up reading the file.
    run([](ManagerMenu& m, ManagerPrefs& p) {
        EXPECT_FLOAT_EQ(p.music, 0.0f);
        EXPECT_FLOAT_EQ(p.sound, 0.3f);
        EXPECT_EQ(p.input, Constants::Input::TOUCH);
        EXPECT_FLOAT_EQ(m.slider_menu_sound->value(), 0.3f);
        EXPECT_EQ(m.image_setting_music->sprite, m.sprites_setting_music[1]);
        EXPECT_FALSE(m.isMusicPlaying()) << "music at 0 stays silent from the start";
        EXPECT_FALSE(m.button_settings_input_b->interactable);
    });
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tt::testing
