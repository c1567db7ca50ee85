// The main menu's outside pages, language and consent, and the rating request on the way from
// a checkpoint to the map, through the real scene and taps on its widgets.
#include <map>

#include "game/ads/AdsFixture.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace tt::testing {
namespace {

using M = Constants::Menu;

// Adds a button lookup, a snapshot of all texts and a shortcut through a whole level to the advert
// fixture, which supplies the taps, the list of opened pages and the network. The tests click
// through the menu and then check its state, its canvases and the stored settings.
class MenuLinksTest : public AdsFixture {
  protected:
    // The name must belong to an existing object with a Button, because both lookups are
    // dereferenced unchecked.
    Button& ButtonNamed(const char* name) { return *scene.Find(name)->GetComponent<Button>(); }
    // Every text of the scene by object name (the names are unique among texts).
    std::map<std::string, std::string> Texts() {
        std::map<std::string, std::string> texts;
        for (Text* t : scene.FindObjectsOfType<Text>()) texts[t->gameObject().name()] = t->text();
        return texts;
    }
    // Drives one unit past the level's distance so that the finish is certainly crossed, then
    // presses Ok on each achievement screen in turn. The menu is left on the checkpoint, or on the
    // congratulations after the last level.
    void FinishLevel(int index) {
        StartLevel(index);
        DriveTo(static_cast<float>(Constants::Level::DISTANCE[index]) + 1.0f);
        Frame();  // the outcome's pause holds
        while (menu().state() == M::ACHIEVEMENT) menu().OnClickAchievementOk();
    }
};

TEST_F(MenuLinksTest, TheThreeLinksOpenTheirPagesAndTheMainMenuStays) {
    for (const char* name : {"button_main_more", "button_main_rate", "button_main_vk"})
        EXPECT_TRUE(ButtonNamed(name).interactable) << name;
    Tap("button_main_more");
    Tap("button_main_vk");
    // Checked between the taps: the first two links leave the rating setting alone, so the OFF
    // below can only come from the rate button.
    EXPECT_EQ(prefs().rate, Constants::Rate::ON);
    Tap("button_main_rate");
    EXPECT_EQ(opened, (std::vector<std::string>{URL_MORE, URL_VK, URL_RATE}));
    EXPECT_EQ(menu().state(), M::MAIN);
    EXPECT_EQ(prefs().rate, Constants::Rate::OFF);
    // Reads the store as well as the field, so a value changed only in memory would fail. The
    // fallback -1 shows a key that was never written.
    EXPECT_EQ(scene.GetService<PrefsStore>()->GetInt(Constants::Keys::RATE, -1),
              Constants::Rate::OFF);
}

class UnconfiguredLinksTest : public MenuLinksTest {
  protected:
    // The two entries have to go before the base set-up runs, so that the menu is set up without
    // them. The rate link stays configured and serves as the control.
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
    EXPECT_TRUE(scene.Find("button_main_more")->activeInHierarchy());
    // The button is still active in the scene, so the tap has a target. It is the missing
    // interactable flag that keeps the page from opening.
    Tap("button_main_more");
    Tap("button_main_vk");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(menu().state(), M::MAIN);
}

TEST_F(MenuLinksTest, TheLanguageButtonSwitchesEveryTextAndTheTitleAndBackAgain) {
    // The field is set directly and then applied, so the test starts in English whatever the
    // default language is.
    prefs().language = Constants::Language::ENG;
    menu().SetLanguage();
    const auto english = Texts();
    EXPECT_EQ(menu().text_button_language->text(), "Russian");
    EXPECT_EQ(menu().text_title_feedback->text(), "Feedback");
    EXPECT_EQ(menu().text_button_more->text(), "More\ngames");
    EXPECT_EQ(menu().image_title->sprite, menu().sprites_title[0]);

    Tap("button_main_language");
    EXPECT_EQ(menu().state(), M::MAIN);
    EXPECT_EQ(prefs().language, Constants::Language::RUS);
    EXPECT_EQ(scene.GetService<PrefsStore>()->GetInt(Constants::Keys::LANGUAGE, -1),
              Constants::Language::RUS);
    const auto russian = Texts();
    using F = Ref<Text> ManagerMenu::*;
    const std::pair<F, const char*> expected[] = {
        {&ManagerMenu::text_button_language, "English"},
        {&ManagerMenu::text_button_more, "Больше\nигр"},
        {&ManagerMenu::text_button_rate, "Оцени!"},
        {&ManagerMenu::text_title_feedback, "Отзывы"},
        {&ManagerMenu::text_report_feedback, "Пожалуйста, оцените эту игру!"},
        {&ManagerMenu::text_button_feedback_later, "Позже"},
        {&ManagerMenu::text_button_feedback_now, "Сейчас!"},
        {&ManagerMenu::text_consent, "Мы не храним ваши персональные данные"},
        {&ManagerMenu::text_toggle_consent, "Персонализируйте \nрекламный опыт"},
        {&ManagerMenu::text_button_start, "Старт"},
        {&ManagerMenu::text_title_help, "Эвакуатор"},
    };
    // Each entry pairs a member pointer of the menu with its Russian text, so one loop can read
    // all the widgets.
    for (const auto& [field, text] : expected) EXPECT_EQ((menu().*field)->text(), text) << text;
    EXPECT_EQ(menu().image_title->sprite, menu().sprites_title[1]);
    // Counts the texts that differ between the two snapshots, each comparison adding 0 or 1. Texts
    // that are the same in both languages add nothing, hence a lower bound and not the full
    // number. The lookup with at() throws if an object's text has vanished after the switch.
    int changed = 0;
    for (const auto& [name, text] : english) changed += russian.at(name) != text;
    EXPECT_GE(changed, 60) << "every screen's texts at once";

    Tap("button_main_language");
    // Compares the whole map, so a single text left in Russian, added or lost fails the test.
    EXPECT_EQ(Texts(), english);
    EXPECT_EQ(menu().image_title->sprite, menu().sprites_title[0]);
}

TEST_F(MenuLinksTest, TheConsentToggleStoresItsValueAndTellsTheNetworkAtOnce) {
    Toggle& toggle = *menu().toggle_main_consent;
    // The network already holds a loaded video here, so the change of consent is shown to reach it
    // while it is running.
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
    // Puts the toggle out of step with the stored OFF without raising an event. Otherwise InitMenu
    // would have nothing to correct and the check would prove nothing.
    toggle.SetIsOnWithoutNotify(true);
    int changes = 0;
    // Added after the silent change above. A count of 0 shows that InitMenu also sets the toggle
    // without notifying, so showing a stored value is not taken for a choice.
    toggle.onValueChanged.AddListener([&](bool) { ++changes; });
    menu().InitMenu();
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(changes, 0);
}

// Plays the route from the first level to the last and notes after which indices the rating
// request opens. Each request is put off, so the setting stays ON and the next one can still come.
TEST_F(MenuLinksTest, NineLevelsWithLaterEachTimeAskFourTimesAndNeverWithAnAdvert) {
    menu().canvas_main->SetActive(false);
    std::vector<int> asked;
    for (int index = 0; index < Constants::Level::COUNT; ++index) {
        FinishLevel(index);
        // The last level leads to the congratulations instead of a checkpoint, so it has no way to
        // the map and the loop ends here.
        if (index + 1 == Constants::Level::COUNT) {
            ASSERT_EQ(menu().state(), M::CONGRATULATIONS);
            menu().OnClickCongratulationsOk();
            EXPECT_EQ(menu().state(), M::MAIN) << "the end of the route never asks";
            break;
        }
        ASSERT_EQ(menu().state(), M::CHECKPOINT) << index;
        // A copy of the generator from before the click. If the click drew no number, the copy and
        // the original give the same next value; a single draw for an advert would put them out of
        // step.
        Random before = scene.random;
        menu().OnClickCheckpointMap();
        EXPECT_TRUE(menu().canvas_map->activeSelf());
        if (menu().state() == M::FEEDBACK) {
            asked.push_back(index);
            EXPECT_TRUE(menu().canvas_feedback->activeSelf());
            EXPECT_EQ(before.Value(), scene.random.Value()) << "no advert is offered";
            EXPECT_FALSE(network().showing());
            // Alternates the two ways of putting the request off: after indices 1 and 5 the list
            // has an odd size and Later is tapped, after 3 and 7 the back key is used.
            if (asked.size() % 2) {
                Tap("button_feedback_later");
            } else {
                Back();
            }
            EXPECT_EQ(menu().state(), M::MAP);
            EXPECT_FALSE(menu().canvas_feedback->activeSelf());
        } else {
            EXPECT_EQ(menu().state(), M::MAP);
            // Without a request an advert may open over the map. It is watched and closed so that
            // it does not reach into the next level.
            if (network().showing()) {
                Watch(10.5f);
                network().Close();
            }
        }
        Frame();
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 3, 5, 7})) << "before levels 2, 4, 6 and 8";
    EXPECT_EQ(prefs().rate, Constants::Rate::ON);
    EXPECT_TRUE(opened.empty());
}

TEST_F(MenuLinksTest, NowRatesOnceAndForAndRateItBeforehandMeansNeverAsked) {
    menu().canvas_main->SetActive(false);
    // Index 1 is the first level after which the request opens, as the test above shows.
    FinishLevel(1);
    menu().OnClickCheckpointMap();
    ASSERT_EQ(menu().state(), M::FEEDBACK);
    Tap("button_feedback_now");
    EXPECT_EQ(menu().state(), M::MAP);
    EXPECT_FALSE(menu().canvas_feedback->activeSelf());
    EXPECT_EQ(opened, std::vector<std::string>{URL_RATE});
    EXPECT_EQ(prefs().rate, Constants::Rate::OFF);
    // Index 3 would ask again if the setting were still ON, so the missing request is due to the
    // rating.
    FinishLevel(3);
    menu().OnClickCheckpointMap();
    EXPECT_NE(menu().state(), M::FEEDBACK);

    menu().OnClickNewGameYes();  // a new game asks again, until Rate It! on the main menu
    EXPECT_EQ(prefs().rate, Constants::Rate::ON);
    menu().OnClickMainRate();
    // The same two indices that ask when the setting is ON, now after it was turned OFF from the
    // main menu.
    for (int index : {1, 3}) {
        FinishLevel(index);
        menu().OnClickCheckpointMap();
        EXPECT_NE(menu().state(), M::FEEDBACK) << index;
    }
}

}  // namespace
}  // namespace tt::testing
