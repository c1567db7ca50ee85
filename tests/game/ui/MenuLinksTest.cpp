// The main menu's outside pages, language and consent, and the rating request on the way from
// a checkpoint to the map, through the real scene and taps on its widgets.
#include <algorithm>
#include <string>

#include "game/ads/AdsFixture.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace tt::testing {
namespace {

using M = Constants::Menu;

// A fixture for tests that work the real scene through its widgets. A test taps buttons by name or
// ends a level by driving, then compares the menu state, the saved preferences, the advert network
// and `opened`, the list of pages asked for. `opened` keeps growing during a test, so a comparison
// with it covers the links opened up to that point and their order.
class MenuLinksTest : public AdsFixture {
  protected:
    // Both lookups are dereferenced at once, so the name must belong to an object in the scene
    // that carries a Button.
    Button& ButtonNamed(const char* name) { return *scene.Find(name)->GetComponent<Button>(); }
    // Plays a level to its end and closes any achievement announcements lying over the outcome.
    // The menu is then on the checkpoint, or on the congratulations after the last level. A level
    // may announce several achievements or none, hence a loop and not a single Ok.
    void FinishLevel(int index) {
        StartLevel(index);
        // The extra 1 puts the car beyond the level's distance and not exactly on it, so the
        // finish does not hang on a rounding or on how the limit is compared.
        DriveTo(static_cast<float>(Constants::Level::DISTANCE[index]) + 1.0f);
        Frame();  // the outcome's pause holds
        while (menu().state() == M::ACHIEVEMENT) menu().OnClickAchievementOk();
    }
};

// Each tap must open one page and leave the main menu where it is. The rating tap comes last
// because it alone changes the saved rate setting.
TEST_F(MenuLinksTest, TheThreeLinksOpenTheirPagesAndTheMainMenuStays) {
    for (const char* name : {"button_main_more", "button_main_rate", "button_main_vk"})
        EXPECT_TRUE(ButtonNamed(name).interactable) << name;
    Tap("button_main_more");
    Tap("button_main_vk");
    // Checked between the taps: the first two links must leave the rating request on, so the later
    // change to OFF can come from the rate button alone.
    EXPECT_EQ(prefs().rate, Constants::Rate::ON);
    Tap("button_main_rate");
    EXPECT_EQ(opened, (std::vector<std::string>{URL_MORE, URL_VK, URL_RATE}));
    EXPECT_EQ(menu().state(), M::MAIN);
    EXPECT_EQ(prefs().rate, Constants::Rate::OFF);
    // Reads the store as well as the field in prefs(), so a press that changed the value in memory
    // without storing it would fail here.
    EXPECT_EQ(scene.GetService<PrefsStore>()->GetInt(Constants::Keys::RATE, -1),
              Constants::Rate::OFF);
}

// The same scene with two of its three links taken out of the configuration. The rate link stays,
// so a test can compare a button that has its link with two that have none.
class UnconfiguredLinksTest : public MenuLinksTest {
  protected:
    // The keys go before the base SetUp runs, so the set-up already works from a configuration
    // without them. Erasing them after it would come too late for anything decided during set-up.
    void SetUp() override {
        config_.erase("TENTOWNS_URL_MORE");
        config_.erase("TENTOWNS_URL_VK");
        MenuLinksTest::SetUp();
    }
};

TEST_F(UnconfiguredLinksTest, AButtonWithoutItsLinkIsShownButNotInteractable) {
    EXPECT_FALSE(ButtonNamed("button_main_more").interactable);
    EXPECT_FALSE(ButtonNamed("button_main_vk").interactable);
    EXPECT_TRUE(ButtonNamed("button_main_rate").interactable);
    // Being not interactable is separate from being hidden: the button must still be active along
    // with its parents.
    EXPECT_TRUE(scene.Find("button_main_more")->activeInHierarchy());
    // The taps go through the UI system to buttons that refuse them, so neither a page nor a
    // change of state may follow.
    Tap("button_main_more");
    Tap("button_main_vk");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(menu().state(), M::MAIN);
}

// Every text pair on every widget that shows it, English and Russian, as the language button
// switches there and back.
struct TextCase {
    // A pointer to a member and not to a widget, so the table can be a constant built before any
    // menu exists. The test joins it to the live menu with `menu().*c.widget`.
    Ref<Text> ManagerMenu::*widget;
    const char *eng, *rus;
};

using W = ManagerMenu;
// The strings are compared whole, so line breaks and the space at the end of "Exit " are part of
// what is expected. Widgets that share a text have a row each, since each one is set separately
// and could be missed on its own.
const TextCase TEXT_CASES[] = {
    {&W::text_button_more, "More\ngames", "Больше\nигр"},
    {&W::text_button_start, "Start", "Старт"},
    {&W::text_button_new_game, "New Game", "Новая игра"},
    {&W::text_title_new_game, "New Game", "Новая игра"},
    {&W::text_button_continue, "Continue", "Продолжить"},
    {&W::text_button_exit, "Exit ", "Выход"},
    {&W::text_title_exit, "Exit ", "Выход"},
    {&W::text_button_credits, "Credits", "Титры"},
    {&W::text_title_credits, "Credits", "Титры"},
    {&W::text_button_settings, "Settings", "Настройки"},
    {&W::text_title_settings, "Settings", "Настройки"},
    // The language button names the language a press switches to.
    {&W::text_button_language, "Russian", "English"},
    {&W::text_button_rate, "Rate It!", "Оцени!"},
    {&W::text_button_exit_yes, "Yes", "Да"},
    {&W::text_button_new_game_yes, "Yes", "Да"},
    {&W::text_button_help_yes, "Yes", "Да"},
    {&W::text_button_quit_yes, "Yes", "Да"},
    {&W::text_button_restart_yes, "Yes", "Да"},
    {&W::text_button_exit_no, "No", "Нет"},
    {&W::text_button_new_game_no, "No", "Нет"},
    {&W::text_button_help_no, "No", "Нет"},
    {&W::text_button_quit_no, "No", "Нет"},
    {&W::text_button_restart_no, "No", "Нет"},
    {&W::text_button_settings_close, "Close", "Закрыть"},
    {&W::text_button_credits_close, "Close", "Закрыть"},
    {&W::text_button_map_close, "Close", "Закрыть"},
    {&W::text_button_achievements_close, "Close", "Закрыть"},
    {&W::text_button_time_close, "Close", "Закрыть"},
    {&W::text_button_feedback_later, "Later", "Позже"},
    {&W::text_button_feedback_now, "Now!", "Сейчас!"},
    {&W::text_button_map_drive, "Go!", "Поехали!"},
    {&W::text_button_achievement_ok, "Ok", "Ок"},
    {&W::text_button_time_ok, "Ok", "Ок"},
    {&W::text_button_congratulations_ok, "Ok", "Ок"},
    {&W::text_button_defeat_map, "Map", "Карта"},
    {&W::text_button_checkpoint_map, "Map", "Карта"},
    {&W::text_title_map, "Map", "Карта"},
    {&W::text_title_achievements, "Achievements", "Достижения"},
    {&W::text_title_achievement, "Achievement unlocked!", "Получено достижение!"},
    {&W::text_title_time, "Time", "Время"},
    {&W::text_title_feedback, "Feedback", "Отзывы"},
    {&W::text_title_help, "Evacuator", "Эвакуатор"},
    {&W::text_title_menu, "Menu", "Меню"},
    {&W::text_button_menu_quit, "Quit", "Выйти"},
    {&W::text_title_quit, "Quit", "Выйти"},
    {&W::text_button_menu_restart, "Restart", "Переиграть"},
    {&W::text_button_defeat_restart, "Restart", "Переиграть"},
    {&W::text_title_restart, "Restart", "Переиграть"},
    {&W::text_button_menu_resume, "Resume", "Продолжить"},
    {&W::text_title_defeat, "Defeat", "Поражение"},
    {&W::text_title_checkpoint, "Checkpoint", "Контрольный Пункт"},
    // Its first letter is the Cyrillic Es, stored so.
    {&W::text_title_congratulations, "\xD0\xA1ongratulations!", "Поздравляем!"},
    {&W::text_report_exit, "Quit game?", "Выйти из игры?"},
    {&W::text_report_new_game, "All game progress\nwill be deleted!",
     "Все сохранения игры\nбудут удалены!"},
    {&W::text_report_feedback, "Please rate this game!", "Пожалуйста, оцените эту игру!"},
    {&W::text_report_help_a, "Return the car to the track?", "Вернуть машину на трассу?"},
    // "сheck" with the Cyrillic small es.
    {&W::text_report_help_b,
     "This is help for watching ads.\nPlease \xD1\x81heck your internet connection.",
     "Это помощь за просмотр рекламы.\nПожалуйста, проверьте\nподключение к интернету."},
    {&W::text_report_quit, "Exit level?", "Покинуть уровень?"},
    {&W::text_report_restart, "Restart the level?", "Начать уровень заново?"},
    {&W::text_report_defeat, "Restart the level?", "Начать уровень заново?"},
    {&W::text_report_checkpoint, "Level completed!", "Уровень завершен!"},
    {&W::text_report_congratulations, "You completed your way!\nTry to earn all achievements.",
     "Вы завершили свой путь!\nПопробуйте получить\nвсе достижения."},
    {&W::text_report_auto, "\nThe new car is unlocked!", "\nОткрыт новый автомобиль!"},
    {&W::text_consent, "We do not store your personal data",
     "Мы не храним ваши персональные данные"},
    {&W::text_toggle_consent, "Personalize Your\nAd Experience",
     "Персонализируйте \nрекламный опыт"},
};

// Two taps on the language button go from English to Russian and back, and the same checks run
// after each. Coming back matters: a text set just once would pass the first round and fail the
// second.
TEST_F(MenuLinksTest, TheLanguageButtonPutsEveryTextOnItsWidgetsAndBackAgain) {
    const char* const TOWNS_ENG[] = {"Port",         "Kerch",     "Leninskoye", "Feodosia",
                                     "Sudak",        "Alushta",   "Yalta",      "Sevastopol",
                                     "Bakhchysarai", "Simferopol"};
    const char* const TOWNS_RUS[] = {"Порт",   "Керчь", "Ленинское",   "Феодосия",   "Судак",
                                     "Алушта", "Ялта",  "Севастополь", "Бахчисарай", "Симферополь"};
    // Checks everything that depends on the language after one tap. A failed ASSERT inside returns
    // from this lambda and not from the test, so the other language is still checked. SetDistance
    // and SetMap rewrite texts, so they come after the table's checks.
    auto check = [&](int language) {
        const bool ru = language == Constants::Language::RUS;
        SCOPED_TRACE(ru ? "Russian" : "English");
        EXPECT_EQ(prefs().language, language);
        EXPECT_EQ(scene.GetService<PrefsStore>()->GetInt(Constants::Keys::LANGUAGE, -1), language);
        EXPECT_EQ(menu().state(), M::MAIN);
        for (const TextCase& c : TEXT_CASES) {
            // The reference must be set before its text is read; a failure names the row by its
            // English text.
            ASSERT_TRUE(menu().*c.widget) << c.eng;
            EXPECT_EQ((menu().*c.widget)->text(), ru ? c.rus : c.eng);
        }
        // The size is asserted first because the loop below indexes the ten entries without a
        // bounds check.
        ASSERT_EQ(menu().texts_point.size(), 10u);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(menu().texts_point[i]->text(), ru ? TOWNS_RUS[i] : TOWNS_ENG[i]);
        // The language value is used directly as an index, so the title sprites must stand in the
        // order of the language constants.
        EXPECT_EQ(menu().image_title->sprite, menu().sprites_title[language]);
        // Six credit lines in both languages, the third empty.
        const std::string credits = menu().text_report_credits->text();
        EXPECT_EQ(std::count(credits.begin(), credits.end(), '\n'), 5);
        EXPECT_NE(credits.find("\n\n"), std::string::npos);
        // The strings other screens compose their texts from.
        menu().SetDistance(12000);
        // The distance is given in metres and shown in kilometres: 12000 / 1000 gives 12, followed
        // by the unit in the current language.
        EXPECT_EQ(menu().text_display_distance->text(), ru ? "12 км" : "12 km");
        menu().SetMap();
        // Levels are stored from 0 and shown from 1, so the untouched progress of 0 reads as level
        // 1. The start alone is compared, as the rest of the line names the route.
        EXPECT_TRUE(menu().text_level->text().starts_with(ru ? "Уровень 1" : "Level 1"))
            << menu().text_level->text();
    };
    // Fixes the starting language whatever the defaults say. The button switches to the other
    // language, so the first tap must give Russian and the second English, in the order of the
    // loop below.
    prefs().language = Constants::Language::ENG;
    menu().SetLanguage();
    for (int language : {Constants::Language::RUS, Constants::Language::ENG}) {
        Tap("button_main_language");
        check(language);
    }
}

// Follows one consent value through four places that must agree: the toggle, the preferences, the
// store and the advert network. The last part turns the direction round, from the stored value to
// the toggle.
TEST_F(MenuLinksTest, TheConsentToggleStoresItsValueAndTellsTheNetworkAtOnce) {
    Toggle& toggle = *menu().toggle_main_consent;
    ASSERT_TRUE(VideoLoaded());
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(network().hasConsent());
    Tap("toggle_main_consent");
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(prefs().consent, Constants::Consent::OFF);
    EXPECT_EQ(scene.GetService<PrefsStore>()->GetInt(Constants::Keys::CONSENT, -1),
              Constants::Consent::OFF);
    EXPECT_FALSE(network().hasConsent());
    Tap("toggle_main_consent");
    EXPECT_EQ(prefs().consent, Constants::Consent::ON);
    EXPECT_TRUE(network().hasConsent());

    // At start-up the toggle shows the stored value, which is no change by the player.
    prefs().SetConsent(Constants::Consent::OFF);
    // Sets the toggle against the stored OFF without calling its listeners. Without this
    // disagreement InitMenu would have nothing to correct and the check below would prove little.
    toggle.SetIsOnWithoutNotify(true);
    int changes = 0;
    // The listener is added after the toggle was set by hand, so it counts nothing but what
    // InitMenu causes. A count above 0 would mean that start-up is taken for a choice by the
    // player.
    toggle.onValueChanged.AddListener([&](bool) { ++changes; });
    menu().InitMenu();
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(changes, 0);
}

// Plays the whole route and notes after which levels the rating request appears. It comes when the
// next level's index is even: finishing index 1 leads to 2 and asks, finishing index 2 leads to 3
// and does not. The last level leads to the congratulations instead.
TEST_F(MenuLinksTest, NineLevelsWithLaterEachTimeAskFourTimesAndNeverWithAnAdvert) {
    // The levels are started directly and not from the main menu, so its canvas is switched off by
    // hand.
    menu().canvas_main->SetActive(false);
    std::vector<int> asked;
    for (int index = 0; index < Constants::Level::COUNT; ++index) {
        FinishLevel(index);
        if (index + 1 == Constants::Level::COUNT) {
            ASSERT_EQ(menu().state(), M::CONGRATULATIONS);
            menu().OnClickCongratulationsOk();
            EXPECT_EQ(menu().state(), M::MAIN) << "the end of the route never asks";
            break;
        }
        ASSERT_EQ(menu().state(), M::CHECKPOINT) << index;
        // A copy of the generator, taken before the click, so it can later show whether the click
        // drew a random number.
        Random before = scene.random;
        menu().OnClickCheckpointMap();
        EXPECT_TRUE(menu().canvas_map->activeSelf());
        if (menu().state() == M::FEEDBACK) {
            asked.push_back(index);
            EXPECT_TRUE(menu().canvas_feedback->activeSelf());
            // Both generators give their next number. They agree only if the click left the
            // scene's generator where it was, so no draw was made for an advert.
            EXPECT_EQ(before.Value(), scene.random.Value()) << "no advert is offered";
            EXPECT_FALSE(network().showing());
            // The index is already in the list here, so the first and third requests (sizes 1 and
            // 3) are put off with the button, the second and fourth with the back key. Both ways
            // must count as "later".
            if (asked.size() % 2) {
                Tap("button_feedback_later");
            } else {
                Back();
            }
            EXPECT_EQ(menu().state(), M::MAP);
            EXPECT_FALSE(menu().canvas_feedback->activeSelf());
        } else {
            EXPECT_EQ(menu().state(), M::MAP);
            // Without a rating request an advert may or may not have come up. If it did, it is
            // watched and closed so that it does not run on into the next level.
            if (network().showing()) {
                Watch(10.5f);
                network().Close();
            }
        }
        Frame();
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 3, 5, 7})) << "before levels 2, 4, 6 and 8";
    // Neither Later nor the back key may switch the request off; otherwise it would not have come
    // four times.
    EXPECT_EQ(prefs().rate, Constants::Rate::ON);
    EXPECT_TRUE(opened.empty());
}

// Two ways to end the requests: accepting one, and rating from the main menu before any appears.
// Levels 1 and 3 are used because with the setting still on both would ask, so silence after them
// means something.
TEST_F(MenuLinksTest, NowRatesOnceAndForAndRateItBeforehandMeansNeverAsked) {
    menu().canvas_main->SetActive(false);
    FinishLevel(1);
    menu().OnClickCheckpointMap();
    ASSERT_EQ(menu().state(), M::FEEDBACK);
    Tap("button_feedback_now");
    EXPECT_EQ(menu().state(), M::MAP);
    EXPECT_FALSE(menu().canvas_feedback->activeSelf());
    EXPECT_EQ(opened, std::vector<std::string>{URL_RATE});
    EXPECT_EQ(prefs().rate, Constants::Rate::OFF);
    // Level 3 would ask if the setting were still on, so this shows that one acceptance is enough.
    FinishLevel(3);
    menu().OnClickCheckpointMap();
    EXPECT_NE(menu().state(), M::FEEDBACK);

    menu().OnClickNewGameYes();  // a new game asks again, until Rate It! on the main menu
    EXPECT_EQ(prefs().rate, Constants::Rate::ON);
    // Called directly, since the main menu's canvas is off in this test. It switches the setting
    // off again before either level is finished.
    menu().OnClickMainRate();
    for (int index : {1, 3}) {
        FinishLevel(index);
        menu().OnClickCheckpointMap();
        EXPECT_NE(menu().state(), M::FEEDBACK) << index;
    }
}

}  // namespace
}  // namespace tt::testing
