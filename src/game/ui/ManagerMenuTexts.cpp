// ManagerMenu: the texts of the selected language.
#include <string>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/Texts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tt {

using menu::SetText;

// Called by InitMenu and the language button. Any stored value other than the two languages
// changes nothing.
void ManagerMenu::SetLanguage() {
    // Without preferences there is no language to read, so the method leaves before touching
    // anything: labels, stored strings and table pointers all keep what they had.
    if (!manager_prefs) return;
    const int index = manager_prefs->language;
    // This check must stay ahead of the first subscript. Each text pair holds two entries and
    // std::array's operator[] checks no bounds, so a stored 2 would read past the end.
    if (index != Constants::Language::ENG && index != Constants::Language::RUS) return;
    _string_km = Texts::TEXT_KM[index];

    using namespace Texts;
    // Widgets on closed screens are written too, so a screen opened later needs no language pass
    // of its own. SetText skips a reference that is not set, so a missing label does not stop the
    // rest.
    SetText(text_button_start, TEXT_START[index]);
    SetText(text_caption_auto_a, TEXT_DRIVER_A[index]);
    SetText(text_caption_auto_b, TEXT_DRIVER_B[index]);
    SetText(text_button_new_game, TEXT_NEW_GAME[index]);
    SetText(text_title_new_game, TEXT_NEW_GAME[index]);
    SetText(text_button_continue, TEXT_CONTINUE[index]);
    SetText(text_button_exit, TEXT_EXIT[index]);
    SetText(text_title_exit, TEXT_EXIT[index]);
    SetText(text_button_credits, TEXT_CREDITS[index]);
    SetText(text_title_credits, TEXT_CREDITS[index]);
    SetText(text_button_settings, TEXT_SETTINGS[index]);
    SetText(text_title_settings, TEXT_SETTINGS[index]);
    // The five confirmation dialogs share one word. The list holds addresses, so the loop works on
    // the members themselves without copying a reference.
    for (const Ref<Text>* yes :
         {&text_button_exit_yes, &text_button_new_game_yes, &text_button_help_yes,
          &text_button_quit_yes, &text_button_restart_yes})
        SetText(*yes, TEXT_YES[index]);
    for (const Ref<Text>* no :
         {&text_button_exit_no, &text_button_new_game_no, &text_button_help_no,
          &text_button_quit_no, &text_button_restart_no})
        SetText(*no, TEXT_NO[index]);
    SetText(text_button_settings_close, TEXT_CLOSE[index]);
    SetText(text_button_credits_close, TEXT_CLOSE[index]);
    SetText(text_button_congratulations_ok, TEXT_OK[index]);
    // One pair serves both buttons that lead to the map and, further down, the map's own title.
    SetText(text_button_defeat_map, TEXT_MAP[index]);
    SetText(text_button_checkpoint_map, TEXT_MAP[index]);
    SetText(text_title_menu, TEXT_MENU[index]);
    SetText(text_button_menu_quit, TEXT_QUIT[index]);
    SetText(text_title_quit, TEXT_QUIT[index]);
    SetText(text_button_menu_restart, TEXT_RESTART[index]);
    SetText(text_button_defeat_restart, TEXT_RESTART[index]);
    SetText(text_title_restart, TEXT_RESTART[index]);
    SetText(text_button_menu_resume, TEXT_RESUME[index]);
    SetText(text_title_defeat, TEXT_DEFEAT[index]);
    SetText(text_title_checkpoint, TEXT_CHECKPOINT[index]);
    SetText(text_title_congratulations, TEXT_CONGRATULATIONS[index]);
    SetText(text_report_exit, TEXT_REPORT_EXIT[index]);
    SetText(text_report_credits, TEXT_REPORT_CREDITS[index]);
    SetText(text_report_new_game, TEXT_REPORT_NEW_GAME[index]);
    SetText(text_report_quit, TEXT_REPORT_QUIT[index]);
    SetText(text_report_restart, TEXT_REPORT_RESTART[index]);
    SetText(text_report_defeat, TEXT_REPORT_RESTART[index]);  // the defeat asks the same question
    SetText(text_report_checkpoint, TEXT_REPORT_CHECKPOINT[index]);
    SetText(text_report_congratulations, TEXT_REPORT_CONGRATULATIONS[index]);
    SetText(text_report_auto, TEXT_REPORT_AUTO[index]);  // its visibility stays as it is
    SetText(text_button_achievement_ok, Texts::TEXT_OK[index]);
    SetText(text_title_achievement, Texts::TEXT_ACHIEVEMENT[index]);
    SetText(text_title_help, Texts::TEXT_HELP[index]);
    SetText(text_report_help_a, Texts::TEXT_REPORT_HELP_A[index]);
    SetText(text_report_help_b, Texts::TEXT_REPORT_HELP_B[index]);

    SetText(text_title_map, Texts::TEXT_MAP[index]);
    SetText(text_button_map_close, Texts::TEXT_CLOSE[index]);
    SetText(text_button_map_drive, Texts::TEXT_DRIVE[index]);
    SetText(text_title_achievements, Texts::TEXT_ACHIEVEMENTS[index]);
    SetText(text_button_achievements_close, Texts::TEXT_CLOSE[index]);
    SetText(text_title_time, Texts::TEXT_TIME[index]);
    SetText(text_button_time_close, Texts::TEXT_CLOSE[index]);
    SetText(text_button_time_ok, Texts::TEXT_OK[index]);

    // Points at one of two constexpr tables of static storage, so the pointer stays valid and no
    // names are copied. It has to be set before the loop below, which reads through it.
    _strings_level =
        index == Constants::Language::RUS ? &Texts::TEXT_LEVELS_RUS : &Texts::TEXT_LEVELS_ENG;
    _string_level = Texts::TEXT_LEVEL[index];
    // Bounded by both sizes. With ten town names, twelve labels would leave the last two as they
    // were, and eight labels would leave the last two names unused.
    for (std::size_t i = 0; i < texts_point.size() && i < _strings_level->size(); ++i)
        SetText(texts_point[i], (*_strings_level)[i]);

    // Only the table is chosen here; no achievement label is written. Titles and descriptions
    // alternate, so achievement 3 has "Stunt Man" at 6 and its description at 7.
    _string_achievements = index == Constants::Language::RUS ? &Texts::TEXT_ACHIEVEMENTS_RUS
                                                             : &Texts::TEXT_ACHIEVEMENTS_ENG;

    // The main menu's links, language and consent, the rating request, the title picture.
    menu::ShowSpriteIfAny(image_title, sprites_title, index);
    SetText(text_button_more, TEXT_MORE[index]);
    SetText(text_button_rate, TEXT_RATE[index]);
    // English, index 0, gives entry 1, "Russian"; Russian, index 1, gives entry 0, "English". The
    // subtraction works only because the guard above admits just these two values; a third
    // language would need another rule.
    SetText(text_button_language, TEXT_LANGUAGE[1 - index]);  // the language a press switches to
    SetText(text_title_feedback, TEXT_FEEDBACK[index]);
    SetText(text_report_feedback, TEXT_REPORT_FEEDBACK[index]);
    SetText(text_button_feedback_later, TEXT_LATER[index]);
    SetText(text_button_feedback_now, TEXT_NOW[index]);
    SetText(text_consent, TEXT_CONSENT[index]);
    SetText(text_toggle_consent, TEXT_TOGGLE_CONSENT[index]);
}

// The main menu stays open.
void ManagerMenu::OnClickMainLanguage() {
    PlayClick();
    // The preferences must change first, because the call below takes the language from them and
    // not from an argument. Without preferences the press only clicks, since that call then
    // returns at once.
    if (manager_prefs) manager_prefs->SetLanguage();
    SetLanguage();
}

}  // namespace tt
