// The achievement announcement over driving and over the outcome screens, the queue served one
// window after the other, the help offer's No, and the back key on both screens.
#include <string>

#include "game/world/WorldFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tt::testing {
namespace {

using A = Constants::Achievements;
using M = Constants::Menu;

// Earns achievements in a full scene, by storing progress or by finishing a level, and then reads
// the window the menu opens. Two paths are told apart. SetAchievement with false as its last
// argument opens the window at once, with its backdrop, over the driving. Announcements from the
// queue open without the backdrop when a level ends or an earlier window closes. Closing the
// window must bring back the state beneath it: driving resumes, while a finished level stays
// paused.
class AnnouncementTest : public WorldFixture {
  protected:
    bool open() const { return refs.manager_menu->canvas_achievement->activeSelf(); }
    bool backdrop() const {
        return refs.manager_menu->image_achievement_background->gameObject().activeSelf();
    }
    std::string number() const { return refs.manager_menu->text_report_achievement_number->text(); }
    std::string title() const { return refs.manager_menu->text_report_achievement_title->text(); }
    std::string description() const {
        return refs.manager_menu->text_report_achievement_description->text();
    }
    float timeScale() const { return scene.time.timeScale; }
    // Drives one unit past the level's distance, so that the finish is crossed and not merely
    // touched. The assertion returns from this helper only; after a failure the calling test still
    // goes on.
    void FinishLevel(int index) {
        StartLevel(index);
        DriveTo(static_cast<float>(Constants::Level::DISTANCE[index]) + 1.0f);
        ASSERT_TRUE(level().is_finish);
    }
};

TEST_F(AnnouncementTest, WhileDrivingItPausesWithTheBackdropAndOkResumesDriving) {
    // The index counts from 0 and the number shown counts from 1, so the expected number is a text
    // of its own.
    struct Case {
        int language, index;
        const char *number, *title, *description;
    };
    for (const Case& c :
         {Case{Constants::Language::ENG, A::INDEX_TRAINEE, "1", "Trainee", "Accelerate to 60 km/h"},
          Case{Constants::Language::RUS, A::INDEX_STUNT, "4", "Трюкач",
               "Перевернись\nна крышу 5 раз"}}) {
        SCOPED_TRACE(c.title);
        // Set before the achievement is earned, because the title and description are expected in
        // the language in force when the window opens.
        prefs().language = c.language;
        menu().SetLanguage();
        StartLevel(0);
        Frame();
        ASSERT_EQ(timeScale(), 1.0f);
        // The value passed is exactly the one required, so reaching it is enough; nothing has to
        // exceed it.
        prefs().SetAchievement(c.index, A::VALUE[c.index], false);
        EXPECT_EQ(menu().state(), M::ACHIEVEMENT);
        EXPECT_TRUE(open());
        EXPECT_TRUE(backdrop());
        EXPECT_TRUE(menu().canvas_game->activeSelf()) << "the road stays beneath";
        EXPECT_EQ(number(), c.number);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(description(), c.description);
        // The window opens inside the call, but the pause is a request that waits for a physics
        // step. The time scale can therefore be checked for 0 only after a frame.
        Frame();
        EXPECT_EQ(timeScale(), 0.0f);

        menu().OnClickAchievementOk();
        EXPECT_FALSE(open());
        EXPECT_EQ(menu().state(), M::GAME);
        EXPECT_EQ(timeScale(), 1.0f);
        // A pause request left over from the window would leave the scale at 1 here and freeze the
        // world one step later. The extra frame would show that.
        Frame();
        EXPECT_EQ(timeScale(), 1.0f) << "Road King is only queued, not announced";
        menu().ClearLevel();
    }
}

TEST_F(AnnouncementTest, OverTheOutcomeScreenOkReturnsToIt) {
    struct Case {
        int level, state;
        Ref<GameObject> ManagerMenu::*screen;
    };
    // The last level ends in the congratulations screen and the first in a checkpoint, so the
    // window has to remember which screen it covered.
    for (const Case& c : {Case{0, M::CHECKPOINT, &ManagerMenu::canvas_checkpoint},
                          Case{Constants::Level::COUNT - 1, M::CONGRATULATIONS,
                               &ManagerMenu::canvas_congratulations}}) {
        SCOPED_TRACE(c.level);
        // One metre short of Enthusiast: this finish earns it.
        prefs().SetAchievement(A::INDEX_ENTHUSIAST, A::VALUE[A::INDEX_ENTHUSIAST] - 1, true);
        FinishLevel(c.level);
        EXPECT_EQ(menu().state(), M::ACHIEVEMENT);
        EXPECT_TRUE(open());
        EXPECT_FALSE(backdrop()) << "queued announcements show the outcome screen beneath";
        EXPECT_EQ(title(), "Enthusiast");
        EXPECT_TRUE((menu().*c.screen)->activeSelf());

        menu().OnClickAchievementOk();
        EXPECT_FALSE(open());
        EXPECT_EQ(menu().state(), c.state);
        EXPECT_TRUE((menu().*c.screen)->activeSelf());
        // OK resumes the world when it returns to driving, so the frame checks that no such resume
        // happened over an outcome screen.
        Frame();
        EXPECT_EQ(timeScale(), 0.0f) << "the finished level stays paused";
        (menu().*c.screen)->SetActive(false);
        // Undoes the case for the next one: PlayGame lifts the pause of the finished level, Delete
        // wipes the progress so that Enthusiast can be earned a second time, and InitMenu then
        // starts the menu again from the emptied settings.
        menu().ClearLevel();
        menu().PlayGame();
        prefs().Delete();
        menu().InitMenu();
    }
}

TEST_F(AnnouncementTest, TwoEarnedAtOneFinishOpenOneAfterTheOther) {
    // Both totals stand one short, so the same finish completes both. The windows are expected in
    // index order, number 7 before number 8.
    prefs().SetAchievement(A::INDEX_ENTHUSIAST, A::VALUE[A::INDEX_ENTHUSIAST] - 1, true);
    prefs().SetAchievement(A::INDEX_TOURIST, A::VALUE[A::INDEX_TOURIST] - 1, true);
    FinishLevel(0);
    EXPECT_EQ(title(), "Enthusiast");
    EXPECT_EQ(number(), "7");
    menu().OnClickAchievementOk();
    EXPECT_TRUE(open()) << "the second opens when the first is closed";
    EXPECT_EQ(menu().state(), M::ACHIEVEMENT);
    EXPECT_EQ(title(), "Tourist");
    EXPECT_EQ(number(), "8");
    menu().OnClickAchievementOk();
    EXPECT_FALSE(open());
    EXPECT_EQ(menu().state(), M::CHECKPOINT);
    menu().ShowAchievement();  // an empty queue changes nothing
    EXPECT_EQ(menu().state(), M::CHECKPOINT);
    EXPECT_FALSE(open());
}

TEST_F(AnnouncementTest, RoadKingFollowsTheEleventhWhenItsWindowCloses) {
    // Earns indices 0 to 9, which leaves Haulier at index 10 as the last one needed for Road King.
    for (int i = 0; i < A::INDEX_HAULIER; ++i) prefs().SetAchievement(i, A::VALUE[i], true);
    // Without the fresh queue, closing Haulier's window could open one of these ten instead of
    // Road King.
    menu().InitMenu();  // a fresh queue; ten are earned
    StartLevel(0);
    Frame();
    // The eleventh achievement has two effects: its own window opens at once, and Road King,
    // number 12, goes into the queue behind it.
    prefs().SetAchievement(A::INDEX_HAULIER, A::VALUE[A::INDEX_HAULIER], false);
    EXPECT_EQ(title(), "Haulier");
    EXPECT_TRUE(backdrop());
    menu().OnClickAchievementOk();
    EXPECT_EQ(menu().state(), M::ACHIEVEMENT);
    EXPECT_EQ(title(), "Road King");
    EXPECT_EQ(number(), "12");
    EXPECT_FALSE(backdrop()) << "it came from the queue";
    // Closing the first window must not let the world run while the second is open, so the scale
    // is read after a further frame.
    Frame();
    EXPECT_EQ(timeScale(), 0.0f);
    menu().OnClickAchievementOk();
    EXPECT_EQ(menu().state(), M::GAME);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(open());
}

TEST_F(AnnouncementTest, HelpNoResumesDrivingAndYesWithoutAVideoStaysOpen) {
    StartLevel(0);
    Frame();
    menu().OnClickGameHelp();
    Frame();
    ASSERT_EQ(menu().state(), M::HELP);
    ASSERT_EQ(timeScale(), 0.0f);
    menu().OnClickHelpYes();  // this scene has no advert network: no video
    EXPECT_EQ(menu().state(), M::HELP);
    EXPECT_TRUE(menu().canvas_help->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f);
    // Read while the world is frozen and compared with no frame in between, so a difference could
    // come only from the No handler and not from physics.
    const Vec3 lies = car().position();
    menu().OnClickHelpNo();
    EXPECT_EQ(menu().state(), M::GAME);
    EXPECT_FALSE(menu().canvas_help->activeSelf());
    EXPECT_TRUE(menu().canvas_game->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(car().position(), lies) << "the car stays as it was";
}

TEST_F(AnnouncementTest, BackKeyClosesTheAnnouncementAndDeclinesTheHelp) {
    // With devices and event pumping off, the keys injected below are the input the test works
    // with.
    auto& input = scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
    // Press and release get a frame each. The second frame also gives a back action that wrongly
    // ran twice the time to show itself as the pause menu.
    auto back = [&] {
        input.InjectKey(KeyCode::Escape, true);
        Frame();
        input.InjectKey(KeyCode::Escape, false);
        Frame();
    };
    StartLevel(0);
    Frame();
    prefs().SetAchievement(A::INDEX_TRAINEE, A::VALUE[A::INDEX_TRAINEE], false);
    ASSERT_EQ(menu().state(), M::ACHIEVEMENT);
    back();
    EXPECT_EQ(menu().state(), M::GAME) << "one back action only: not on into the pause menu";
    EXPECT_FALSE(open());

    // No frame runs before the key, so the pause asked for by the help screen is still pending
    // when Escape arrives. Declining must leave the world running all the same.
    menu().OnClickGameHelp();
    back();
    EXPECT_EQ(menu().state(), M::GAME);
    EXPECT_FALSE(menu().canvas_help->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);

    // Over the congratulations screen the announcement returns to state 17.
    menu().ClearLevel();
    prefs().SetAchievement(A::INDEX_ENTHUSIAST, A::VALUE[A::INDEX_ENTHUSIAST] - 1, true);
    // The last level is used because its outcome is the congratulations screen; an earlier one
    // would return to the checkpoint.
    FinishLevel(Constants::Level::COUNT - 1);
    ASSERT_EQ(menu().state(), M::ACHIEVEMENT);
    back();
    EXPECT_EQ(menu().state(), M::CONGRATULATIONS);
}

TEST_F(AnnouncementTest, LanguageSetsTheFixedTextsOfBothScreens) {
    ManagerMenu& m = menu();
    // Russian comes first and English second, so the second pass also proves that texts already
    // set are replaced.
    for (int language : {Constants::Language::RUS, Constants::Language::ENG}) {
        prefs().language = language;
        m.SetLanguage();
        const bool ru = language == Constants::Language::RUS;
        EXPECT_EQ(m.text_title_achievement->text(),
                  ru ? "Получено достижение!" : "Achievement unlocked!");
        EXPECT_EQ(m.text_button_achievement_ok->text(), ru ? "Ок" : "Ok");
        EXPECT_EQ(m.text_title_help->text(), ru ? "Эвакуатор" : "Evacuator");
        EXPECT_EQ(m.text_report_help_a->text(),
                  ru ? "Вернуть машину на трассу?" : "Return the car to the track?");
        EXPECT_EQ(m.text_report_help_b->text(),
                  ru ? "Это помощь за просмотр рекламы.\nПожалуйста, проверьте\nподключение к "
                       "интернету."
                     : "This is help for watching ads.\nPlease \xD1\x81heck your internet "
                       "connection.");
        EXPECT_EQ(m.text_button_help_yes->text(), ru ? "Да" : "Yes");
        EXPECT_EQ(m.text_button_help_no->text(), ru ? "Нет" : "No");
    }
}

}  // namespace
}  // namespace tt::testing
