// The menu's state machine in the real scene: the back key in every state, the main menu and
// its dialogs, the pause menu, leaving, starting and restarting a level (and what a start
// releases), and the outcome screens.
#include <string>
#include <utility>
#include <vector>

#include "game/world/WorldFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tt::testing {
namespace {

using M = Constants::Menu;

// Drives the menu's state machine by calling its click handlers or by injecting keys, then
// compares the state, the active canvases and the time scale. Handlers change the state at once,
// while a pause takes hold in a later step, so tests run a Frame before they look at the time
// scale. The two base members are made public because the tables' lambdas are not members of the
// fixture.
class NavigationTest : public WorldFixture {
  public:
    using WorldFixture::menu;
    using WorldFixture::StartLevel;

    // Real devices and event pumping are off, so injected input alone reaches the game and a key
    // touched on the test machine changes nothing. Call it before the first injected key.
    Input& AddInput() {
        return scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
    }
    // One back key press and release, a frame each.
    void Back(Input& input) {
        // Press and release get a frame each, so the game sees the key go down and up again. Two
        // calls in a row are then two separate presses and not one long one.
        input.InjectKey(KeyCode::Escape, true);
        Frame();
        input.InjectKey(KeyCode::Escape, false);
        Frame();
    }
    // Takes a pointer to a member so that tables can name a screen without having a menu. It reads
    // the object's own flag, which says nothing about its parents.
    bool on(Ref<GameObject> ManagerMenu::*screen) { return (menu().*screen)->activeSelf(); }
    float timeScale() const { return scene.time.timeScale; }
    // Ends the level by driving past its distance, without a frame afterwards: the outcome screen
    // is already up but its pause may still be waiting. A failed ASSERT leaves this helper only,
    // and the calling test goes on.
    void FinishLevel(int index) {
        StartLevel(index);
        DriveTo(static_cast<float>(Constants::Level::DISTANCE[index]) + 1.0f);
        ASSERT_TRUE(level().is_finish);
    }
};

// The back key on every screen, pressed through the input service: where it lands and which
// screens are then shown. `reach` opens the screen the way the game does.
struct BackCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing and get the
    // fixture as their argument.
    void (*reach)(NavigationTest&);
    // `from` is checked after `reach` and before the key, `to` after the key.
    int from, to;
    // Screens that matter for the row and not a full list: a canvas in neither vector is not
    // checked.
    std::vector<Ref<GameObject> ManagerMenu::*> shown, hidden;
};

// googletest finds this overload by the argument's namespace, so it must stay beside BackCase.
// Failures then show the row's name and not the bytes of the struct.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the scene fixture with googletest's parameter, so the test body has both the helpers and
// GetParam().
class BackKeyTest : public NavigationTest, public ::testing::WithParamInterface<BackCase> {};

using C = ManagerMenu;
// There are 19 rows for the 18 states: ACHIEVEMENT has two, as its way back depends on where it
// was opened. A new state needs a row here that gives the shortest way to it through the handlers.
const BackCase BACK_CASES[] = {
    {"main", [](NavigationTest&) {}, M::MAIN, M::EXIT, {&C::canvas_exit, &C::canvas_main}, {}},
    {"exit",
     [](NavigationTest& t) { t.menu().OnClickMainExit(); },
     M::EXIT,
     M::MAIN,
     {&C::canvas_main},
     {&C::canvas_exit}},
    {"settings",
     [](NavigationTest& t) { t.menu().OnClickMainSettings(); },
     M::SETTINGS,
     M::MAIN,
     {&C::canvas_main},
     {&C::canvas_settings}},
    {"credits",
     [](NavigationTest& t) { t.menu().OnClickMainCredits(); },
     M::CREDITS,
     M::MAIN,
     {&C::canvas_main},
     {&C::canvas_credits}},
    {"new game",
     [](NavigationTest& t) { t.menu().OnClickMainNewGame(); },
     M::NEW_GAME,
     M::MAIN,
     {&C::canvas_main},
     {&C::canvas_new_game}},
    {"map",
     [](NavigationTest& t) { t.menu().OnClickMainStart(); },
     M::MAP,
     M::MAIN,
     {&C::canvas_main},
     {&C::canvas_map}},
    {"achievements",
     [](NavigationTest& t) {
         // The achievements open from the map and close back to it, so the map has to be opened
         // first.
         t.menu().OnClickMainStart();
         t.menu().OnClickMapAchievements();
     },
     M::ACHIEVEMENTS,
     M::MAP,
     {&C::canvas_map},
     {&C::canvas_achievements}},
    {"announcement while driving",
     [](NavigationTest& t) {
         t.StartLevel(0);
         // With true the announcement gives way to driving. The next row passes false and returns
         // to the checkpoint, so the flag decides where the back key lands.
         t.menu().SetStateAchievement(0, true);
     },
     M::ACHIEVEMENT,
     M::GAME,
     {&C::canvas_game},
     {&C::canvas_achievement}},
    {"announcement over the checkpoint",
     [](NavigationTest& t) {
         t.FinishLevel(0);
         t.menu().SetStateAchievement(0, false);
     },
     M::ACHIEVEMENT,
     M::CHECKPOINT,
     {&C::canvas_checkpoint, &C::canvas_game},
     {&C::canvas_achievement}},
    {"time",
     [](NavigationTest& t) {
         t.menu().OnClickMainStart();
         // Go! leads to the choice of time and not straight onto the road.
         t.menu().OnClickMapDrive();
     },
     M::TIME,
     M::MAP,
     {&C::canvas_map},
     {&C::canvas_time}},
    {"feedback",
     [](NavigationTest& t) {
         // Level index 1 and not 0: the next index is then 2, where the rating request opens.
         // After index 0 the same click ends on the plain map.
         t.FinishLevel(1);
         t.menu().OnClickCheckpointMap();
     },
     M::FEEDBACK,
     M::MAP,
     {&C::canvas_map},
     {&C::canvas_feedback}},
    {"game",
     [](NavigationTest& t) { t.StartLevel(0); },
     M::GAME,
     M::MENU,
     {&C::canvas_menu},
     {&C::canvas_game}},
    {"help",
     [](NavigationTest& t) {
         t.StartLevel(0);
         t.menu().OnClickGameHelp();
     },
     M::HELP,
     M::GAME,
     {&C::canvas_game},
     {&C::canvas_help}},
    {"pause menu",
     [](NavigationTest& t) {
         t.StartLevel(0);
         t.menu().OnClickGameMenu();
     },
     M::MENU,
     M::QUIT,
     {&C::canvas_quit},
     {&C::canvas_menu}},
    {"quit",
     [](NavigationTest& t) {
         t.StartLevel(0);
         t.menu().OnClickGameMenu();
         t.menu().OnClickMenuQuit();
     },
     M::QUIT,
     M::MENU,
     {&C::canvas_menu},
     {&C::canvas_quit}},
    {"restart",
     [](NavigationTest& t) {
         t.StartLevel(0);
         t.menu().OnClickGameMenu();
         t.menu().OnClickMenuRestart();
     },
     M::RESTART,
     M::MENU,
     {&C::canvas_menu},
     {&C::canvas_restart}},
    {"defeat",
     [](NavigationTest& t) {
         t.StartLevel(0);
         t.menu().SetStateDefeat();
     },
     M::DEFEAT,
     M::MAP,
     {&C::canvas_map},
     {&C::canvas_defeat}},
    {"checkpoint",
     [](NavigationTest& t) { t.FinishLevel(0); },
     M::CHECKPOINT,
     M::MAP,
     {&C::canvas_map},
     {&C::canvas_checkpoint}},
    {"congratulations",
     [](NavigationTest& t) { t.FinishLevel(Constants::Level::COUNT - 1); },
     M::CONGRATULATIONS,
     M::MAIN,
     {&C::canvas_main},
     {&C::canvas_congratulations}},
};

// Runs once for each row: open the screen, press the back key once, compare the state and the
// screens. The quit request is checked in every row, so the back key must not end the game from
// any screen, not even from the exit dialog.
TEST_P(BackKeyTest, LandsOnTheScreenOfItsBackAction) {
    const BackCase& c = GetParam();
    Input& input = AddInput();
    c.reach(*this);
    Frame();  // a pause asked for on the way takes hold
    // An ASSERT, since a back press from the wrong screen would tell nothing about this row.
    ASSERT_EQ(menu().state(), c.from);
    Back(input);
    EXPECT_EQ(menu().state(), c.to);
    for (auto screen : c.shown) EXPECT_TRUE(on(screen));
    for (auto screen : c.hidden) EXPECT_FALSE(on(screen));
    EXPECT_FALSE(scene.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, BackKeyTest, ::testing::ValuesIn(BACK_CASES),
                         [](const auto& test) {
                             // googletest allows no spaces in the names of parameterised tests, so
                             // "pause menu" becomes "pausemenu". Names in the table must still
                             // differ once their spaces are gone.
                             std::string name = test.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

// Home, Escape and Menu each alone are the back key, on the main menu and while driving.
TEST_F(NavigationTest, EachOfHomeEscapeAndMenuAloneIsTheBackKey) {
    Input& input = AddInput();
    for (int key : {KeyCode::Home, KeyCode::Escape, KeyCode::Menu}) {
        SCOPED_TRACE(key);
        // The helper Back is tied to Escape, so the same two frames are written out here for the
        // key under test.
        auto press = [&] {
            input.InjectKey(key, true);
            Frame();
            input.InjectKey(key, false);
            Frame();
        };
        // One press opens the exit dialog and the next closes it, so the key is tried twice before
        // driving begins.
        press();
        EXPECT_EQ(menu().state(), M::EXIT);
        press();
        EXPECT_EQ(menu().state(), M::MAIN);
        StartLevel(0);
        press();
        EXPECT_EQ(menu().state(), M::MENU);
        // Walks back from the pause menu through the quit question and the map to the main menu,
        // so each key starts from the same screen. The ASSERT guards that for the next round.
        menu().OnClickMenuQuit();
        menu().OnClickQuitYes();
        menu().OnClickMapClose();
        ASSERT_EQ(menu().state(), M::MAIN);
    }
}

// Outside 0 to 17 there is no back action to run.
TEST(NavigationBackKey, AStateOutsideTheScreensHasNoBackAction) {
    // -1 and 18 lie just outside the two ends of the range and 1000 far beyond it. The function is
    // static, so no scene is needed.
    for (int state : {-1, 18, 1000}) EXPECT_EQ(ManagerMenu::BackAction(state), nullptr) << state;
}

// The back key opens and closes the exit dialog without ending anything. A quit is requested only
// by the dialog's own Yes, which the last lines use to show that the flag does change.
TEST_F(NavigationTest, BackKeyOnTheMainMenuAsksAndNeverQuits) {
    Input& input = AddInput();
    Back(input);
    EXPECT_EQ(menu().state(), M::EXIT);
    EXPECT_TRUE(on(&ManagerMenu::canvas_exit));
    EXPECT_TRUE(on(&ManagerMenu::canvas_main)) << "opened over the main menu";
    Back(input);
    EXPECT_EQ(menu().state(), M::MAIN);
    EXPECT_FALSE(on(&ManagerMenu::canvas_exit));
    EXPECT_FALSE(scene.quitRequested());
    menu().OnClickMainExit();
    menu().OnClickExitYes();
    EXPECT_TRUE(scene.quitRequested());
}

// Three presses go from driving to the pause menu, to the quit question and back to the pause
// menu, so the key alone never resumes the game. Resuming takes the button, after which the help
// is tried.
TEST_F(NavigationTest, BackKeyWhileDrivingPausesThenAsksToLeaveThenReturns) {
    Input& input = AddInput();
    StartLevel(0);
    Back(input);
    EXPECT_EQ(menu().state(), M::MENU);
    EXPECT_EQ(timeScale(), 0.0f);
    Back(input);
    EXPECT_EQ(menu().state(), M::QUIT) << "the pause menu's back asks to leave, not resume";
    EXPECT_TRUE(on(&ManagerMenu::canvas_quit));
    EXPECT_FALSE(on(&ManagerMenu::canvas_menu));
    Back(input);
    EXPECT_EQ(menu().state(), M::MENU);
    EXPECT_TRUE(on(&ManagerMenu::canvas_menu));
    EXPECT_FALSE(on(&ManagerMenu::canvas_quit));

    menu().OnClickMenuResume();
    menu().OnClickGameHelp();
    Back(input);
    EXPECT_EQ(menu().state(), M::GAME) << "the help is declined";
    // The frames inside Back have passed, so driving must be running again and no pause left from
    // the help.
    EXPECT_EQ(timeScale(), 1.0f);
}

// The pause menu pauses as it opens from the road; shown again after its two questions it
// asks for no second pause, which would stay pending over the frozen game.
TEST_F(NavigationTest, ThePauseMenuRegainedFromItsQuestionsAsksForNoNewPause) {
    StartLevel(0);
    Frame();
    menu().OnClickGameMenu();
    // The click has only asked for the pause; the fixed step below carries it out and sets the
    // time scale to 0.
    EXPECT_TRUE(menu().isPausePending());
    scene.RunFixedStep();
    ASSERT_EQ(timeScale(), 0.0f);
    using Handler = ManagerMenu::Handler;
    // Each pair is a question and its refusal. After both calls the pause menu is back with the
    // game still frozen, which is where a second request would show as pending.
    const std::pair<Handler, Handler> questions[] = {
        {&ManagerMenu::OnClickMenuQuit, &ManagerMenu::OnClickQuitNo},
        {&ManagerMenu::OnClickMenuRestart, &ManagerMenu::OnClickRestartNo}};
    for (const auto& [ask, refuse] : questions) {
        (menu().*ask)();
        (menu().*refuse)();
        EXPECT_EQ(menu().state(), M::MENU);
        EXPECT_TRUE(on(&ManagerMenu::canvas_menu));
        EXPECT_FALSE(menu().isPausePending());
    }
}

TEST_F(NavigationTest, MainMenuDialogsOpenOverItAndCloseBackToIt) {
    // One dialog: how it opens, how its own button closes it, its canvas and its state.
    struct Case {
        void (ManagerMenu::*open)();
        void (ManagerMenu::*close)();
        Ref<GameObject> ManagerMenu::*screen;
        int state;
    };
    Input& input = AddInput();
    for (const Case& c :
         {Case{&ManagerMenu::OnClickMainSettings, &ManagerMenu::OnClickSettingsClose,
               &ManagerMenu::canvas_settings, M::SETTINGS},
          Case{&ManagerMenu::OnClickMainCredits, &ManagerMenu::OnClickCreditsClose,
               &ManagerMenu::canvas_credits, M::CREDITS},
          Case{&ManagerMenu::OnClickMainNewGame, &ManagerMenu::OnClickNewGameNo,
               &ManagerMenu::canvas_new_game, M::NEW_GAME},
          Case{&ManagerMenu::OnClickMainExit, &ManagerMenu::OnClickExitNo,
               &ManagerMenu::canvas_exit, M::EXIT}}) {
        SCOPED_TRACE(c.state);
        // Each dialog is opened twice, closed first by its button and then by the back key; both
        // must lead to the same place. The main menu's canvas has to stay on throughout, as the
        // dialogs lie over it.
        for (bool byKey : {false, true}) {
            (menu().*c.open)();
            EXPECT_EQ(menu().state(), c.state);
            EXPECT_TRUE(on(c.screen));
            EXPECT_TRUE(on(&ManagerMenu::canvas_main));
            if (byKey)
                Back(input);
            else
                (menu().*c.close)();
            EXPECT_EQ(menu().state(), M::MAIN);
            EXPECT_FALSE(on(c.screen));
            EXPECT_TRUE(on(&ManagerMenu::canvas_main));
        }
    }
}

// Builds a game in progress, refuses the question once and then accepts it. The refusal comes
// first because it must leave the progress that the acceptance erases.
TEST_F(NavigationTest, NewGameErasesSettingsAndProgressAndShowsStartAlone) {
    prefs().SetStart();
    prefs().SetLevel(4);
    prefs().SetLanguage();  // to the other language
    const int language = prefs().language;
    // The preferences were changed behind the menu's back, so it is set up again from them. The
    // Continue button then proves that the menu sees a game in progress.
    menu().InitMenu();
    ASSERT_TRUE(menu().button_main_continue->activeSelf());

    menu().OnClickMainNewGame();
    menu().OnClickNewGameNo();
    EXPECT_EQ(prefs().level[prefs().auto_], 4) << "No keeps everything";

    menu().OnClickMainNewGame();
    menu().OnClickNewGameYes();
    EXPECT_EQ(menu().state(), M::MAIN);
    EXPECT_FALSE(on(&ManagerMenu::canvas_new_game));
    EXPECT_EQ(prefs().start, Constants::Start::TRUE);
    EXPECT_EQ(prefs().level[prefs().auto_], 0);
    EXPECT_TRUE(menu().button_main_start->activeSelf());
    EXPECT_FALSE(menu().button_main_new_game->activeSelf());
    EXPECT_FALSE(menu().button_main_continue->activeSelf());
    // The language comes from the defaults again and every text follows it.
    EXPECT_EQ(menu().text_button_start->text(), std::string(Texts::TEXT_START[prefs().language]));
    // The defaults may happen to give the same language as before. The old text can be ruled out
    // only when the two differ.
    if (prefs().language != language) {
        EXPECT_NE(menu().text_button_start->text(), std::string(Texts::TEXT_START[language]));
    }
}

// main -> map -> drive -> pause -> quit -> map -> main, through the real scene.
TEST_F(NavigationTest, AWholeLoopFromTheMainMenuBackToIt) {
    // The first round enters by Start and the second by Continue, and each must end where it
    // began. The second also shows that a level left half way does not hinder the next start.
    for (auto start : {&ManagerMenu::OnClickMainStart, &ManagerMenu::OnClickMainContinue}) {
        (menu().*start)();
        EXPECT_EQ(menu().state(), M::MAP);
        EXPECT_TRUE(on(&ManagerMenu::canvas_map));
        EXPECT_FALSE(on(&ManagerMenu::canvas_main)) << "the map replaces the main menu";

        // Confirms the time directly from the map, without opening the time screen in between; it
        // starts the level all the same.
        menu().OnClickTimeOk();
        Frame();
        ASSERT_EQ(menu().state(), M::GAME);
        ASSERT_TRUE(level().unit_auto);
        EXPECT_FALSE(on(&ManagerMenu::canvas_map));

        menu().OnClickGameMenu();
        Frame();
        EXPECT_EQ(timeScale(), 0.0f);
        menu().OnClickMenuQuit();
        menu().OnClickQuitYes();
        EXPECT_EQ(menu().state(), M::MAP);
        EXPECT_TRUE(on(&ManagerMenu::canvas_map));
        EXPECT_FALSE(on(&ManagerMenu::canvas_quit));
        EXPECT_FALSE(on(&ManagerMenu::canvas_menu));
        // Time runs again and the car is gone once this frame has passed, so both are checked
        // after it and not right after the click.
        Frame();
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_FALSE(level().unit_auto) << "the level is cleared";
        EXPECT_EQ(prefs().level[prefs().auto_], 0) << "leaving moves no level on";

        menu().OnClickMapClose();
        EXPECT_EQ(menu().state(), M::MAIN);
        EXPECT_TRUE(on(&ManagerMenu::canvas_main));
        EXPECT_FALSE(on(&ManagerMenu::canvas_map));
    }
}

TEST_F(NavigationTest, RestartsReplayTheSameLevelFromTheSavedTime) {
    // Opens the pause menu and asks for a restart twice. The first is refused, to show that a
    // refusal keeps the level and that the question can be asked again.
    auto pause = [this] {
        menu().OnClickGameMenu();
        menu().OnClickMenuRestart();
        EXPECT_EQ(menu().state(), M::RESTART);
        EXPECT_FALSE(on(&ManagerMenu::canvas_menu));
        menu().OnClickRestartNo();  // first refused: back to the pause menu
        EXPECT_EQ(menu().state(), M::MENU);
        menu().OnClickMenuRestart();
    };
    // Round 0 restarts from the pause menu, round 1 from a defeat. The checks after the branch are
    // shared, since both ways must give the same result.
    for (int from = 0; from < 2; ++from) {
        SCOPED_TRACE(from == 0 ? "pause menu" : "defeat");
        StartLevel(3);
        Frame();
        // The reference turns false once its car is destroyed. It is taken before the restart to
        // tell a new car from the old one put back at the start.
        Ref<GameObject> before = level().unit_auto;
        studio().time = 500.0f;  // the clock has moved on since the start
        if (from == 0) {
            pause();
            menu().OnClickRestartYes();
        } else {
            menu().SetStateDefeat();
            EXPECT_EQ(menu().state(), M::DEFEAT);
            EXPECT_TRUE(on(&ManagerMenu::canvas_game)) << "the defeat opens over the road";
            menu().OnClickDefeatRestart();
        }
        EXPECT_EQ(menu().state(), M::GAME);
        EXPECT_TRUE(on(&ManagerMenu::canvas_game));
        EXPECT_FALSE(on(&ManagerMenu::canvas_restart));
        EXPECT_FALSE(on(&ManagerMenu::canvas_defeat));
        Frame();
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_FALSE(before) << "the old car is gone";
        ASSERT_TRUE(level().unit_auto);
        EXPECT_EQ(prefs().level[prefs().auto_], 3);
        // The tolerance of 1 leaves room for the frame run since the restart. A clock put back to
        // the time of the first start would be outside it.
        EXPECT_NEAR(studio().time, 500.0f, 1.0f) << "the clock starts where it was saved";
        // Clears the car and level so that the second round starts from nothing.
        menu().ClearLevel();
    }
}

// Every way into a level releases what the last one held: pedals and steering buttons held
// when the level was left, the tilt filter's value and the car's mark on the distance bar.
TEST_F(NavigationTest, AStartOrRestartReleasesHeldControlsAndResetsTheFilterAndTheMark) {
    // `enter` takes a running level to a new start. It must end in GAME by itself, which is
    // asserted right after the call.
    struct Case {
        const char* name;
        void (*enter)(NavigationTest&);
    };
    const Case cases[] = {
        {"pause menu restart",
         [](NavigationTest& t) {
             t.menu().OnClickGameMenu();
             t.menu().OnClickMenuRestart();
             t.menu().OnClickRestartYes();
         }},
        {"defeat restart",
         [](NavigationTest& t) {
             t.menu().SetStateDefeat();
             t.menu().OnClickDefeatRestart();
         }},
        {"left for the map and started again",
         [](NavigationTest& t) {
             t.menu().OnClickGameMenu();
             t.menu().OnClickMenuQuit();
             t.menu().OnClickQuitYes();
             t.menu().OnClickMapDrive();
             t.menu().OnClickTimeOk();
         }},
    };
    Input& input = AddInput();
    // The sign is turned so that a positive x gives positive steering: tilt(1) injects -1 and the
    // steering read below is above 0.4.
    auto tilt = [&](float x) { input.InjectAcceleration(Vec3(-x, 0.0f, 0.0f)); };
    // The mark belongs to the menu and not to a level, so one reference serves for all the cases.
    const RectTransform& mark =
        *menu().image_display_auto->gameObject().GetComponent<RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().SetInput(Constants::Input::ACCELEROMETER);
        StartLevel(0);
        tilt(1.0f);
        for (int i = 0; i < 30; ++i) Frame();  // the filter settles near 1
        // This and the two ASSERTs below show that the filter, the mark and the throttle really
        // hold something. Without them the zeros after the restart could be values that had never
        // changed.
        ASSERT_GT(menu().input_steer_x, 0.4f);
        menu().OnPointerDownGameThrottle();
        menu().OnPointerDownGameBrake();
        menu().OnPointerDownGameLeft();
        DriveTo(1000.0f);
        ASSERT_GT(mark.anchoredPosition.x, -133.0f);
        ASSERT_EQ(menu().input_throttle, 1.0f);

        c.enter(*this);  // no pointer comes up: the buttons were left held
        ASSERT_EQ(menu().state(), M::GAME);
        // The mark is compared before any frame runs, so the start itself must have put it back to
        // its place at the left end.
        EXPECT_EQ(mark.anchoredPosition, Vec2(-133.0f, -22.0f));
        // The tilt goes level before the frame, so any steering left would come from the filter's
        // old value. A filter that merely fades would give a small number and not the exact 0
        // asked for.
        tilt(0.0f);
        Frame();
        EXPECT_EQ(menu().input_throttle, 0.0f);
        EXPECT_EQ(menu().input_brake, 0.0f);
        EXPECT_EQ(menu().input_steer_x, 0.0f) << "the filter starts again from 0";
        // Steering comes from the buttons in this mode. The left button was pressed and never
        // released, so it would steer now if the start had not let go of it.
        prefs().SetInput(Constants::Input::TOUCH);
        Frame();
        EXPECT_EQ(menu().input_steer_x, 0.0f) << "the left button is no longer held";
        menu().ClearLevel();
        // The level was started without the menu's own screens, so its canvas is switched off by
        // hand before the next case.
        menu().canvas_game->SetActive(false);
    }
}

// The button and the back key must do the same: show the map, clear the level, let time run again
// and keep the progress, here level index 2.
TEST_F(NavigationTest, DefeatLeavesForTheMapByButtonOrBackKey) {
    Input& input = AddInput();
    for (bool byKey : {false, true}) {
        StartLevel(2);
        menu().SetStateDefeat();
        Frame();
        EXPECT_EQ(timeScale(), 0.0f);
        if (byKey)
            Back(input);
        else
            menu().OnClickDefeatMap();
        EXPECT_EQ(menu().state(), M::MAP);
        EXPECT_TRUE(on(&ManagerMenu::canvas_map));
        EXPECT_FALSE(on(&ManagerMenu::canvas_defeat));
        Frame();
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_FALSE(level().unit_auto);
        EXPECT_EQ(prefs().level[prefs().auto_], 2);
    }
}

TEST_F(NavigationTest, CheckpointShowsTheNewCarLineOnlyAfterAnUnlockAndLeadsToTheMap) {
    // Finishing level index 2 uncovers the Gazelle; level 3 uncovers nothing.
    for (int index : {2, 3}) {
        SCOPED_TRACE(index);
        FinishLevel(index);
        ASSERT_EQ(menu().state(), M::CHECKPOINT);
        EXPECT_TRUE(on(&ManagerMenu::canvas_checkpoint));
        EXPECT_TRUE(on(&ManagerMenu::canvas_game)) << "over the driving screen";
        EXPECT_EQ(menu().text_report_auto->gameObject().activeSelf(), index == 2);
        Frame();
        EXPECT_EQ(timeScale(), 0.0f);
        menu().OnClickCheckpointMap();
        // After level 3 the next is level 4: the rating request opens over the map.
        EXPECT_EQ(menu().state(), index == 3 ? M::FEEDBACK : M::MAP);
        EXPECT_TRUE(on(&ManagerMenu::canvas_map));
        EXPECT_FALSE(on(&ManagerMenu::canvas_checkpoint));
        Frame();
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_FALSE(level().unit_auto);
        // Finishing moves the saved level on by one, from 2 to 3 and from 3 to 4, even though an
        // unlock and a rating request differ between the two rounds.
        EXPECT_EQ(prefs().level[prefs().auto_], index + 1);
    }
}

// The main menu's buttons change when they are set and not when the preferences do. After the last
// level the saved start flag is already FALSE while the Start button is still shown, and a trip
// through the map brings the two together.
TEST_F(NavigationTest, CongratulationsLeadToTheMainMenuWithItsButtonsAsLastSet) {
    ASSERT_TRUE(menu().button_main_start->activeSelf());
    FinishLevel(Constants::Level::COUNT - 1);
    ASSERT_EQ(menu().state(), M::CONGRATULATIONS);
    EXPECT_EQ(prefs().start, Constants::Start::FALSE);
    Frame();  // the pause takes hold before the player can press Ok
    menu().OnClickCongratulationsOk();
    EXPECT_EQ(menu().state(), M::MAIN);
    EXPECT_TRUE(on(&ManagerMenu::canvas_main));
    EXPECT_FALSE(on(&ManagerMenu::canvas_congratulations));
    EXPECT_TRUE(on(&ManagerMenu::canvas_game)) << "it stays on beneath the main menu";
    EXPECT_TRUE(menu().button_main_start->activeSelf()) << "SetStart has not run since";
    EXPECT_FALSE(menu().button_main_continue->activeSelf());
    Frame();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(level().unit_auto);
    // The end of the route puts the saved level back to 0 and not on to COUNT, so the index stays
    // within the levels that exist.
    EXPECT_EQ(prefs().level[prefs().auto_], 0);

    // Through the map the buttons are set anew.
    menu().OnClickMainStart();
    menu().OnClickMapClose();
    // Closing the map sets the buttons from the saved flag, so Start gives way to Continue and New
    // Game.
    EXPECT_FALSE(menu().button_main_start->activeSelf());
    EXPECT_TRUE(menu().button_main_continue->activeSelf());
    EXPECT_TRUE(menu().button_main_new_game->activeSelf());
}

}  // namespace
}  // namespace tt::testing
