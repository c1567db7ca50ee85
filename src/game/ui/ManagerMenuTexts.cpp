// ManagerMenu: the texts of the selected language.
#include <string>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/Texts.h"
#include "platform/ui/Text.h"

namespace tt {

namespace {

void Put(const Ref<Text>& widget, std::string_view text) {
    if (widget) widget->SetText(std::string(text));
}

}  // namespace

// Called by InitMenu and the language button. Any stored value other than the two languages
// changes nothing.
void ManagerMenu::SetLanguage() {
    if (!manager_prefs) return;
    const int index = manager_prefs->language;
    if (index != Constants::Language::ENG && index != Constants::Language::RUS) return;
    _string_km = Texts::TEXT_KM[index];

    Put(text_button_help_yes, Texts::TEXT_YES[index]);
    Put(text_button_help_no, Texts::TEXT_NO[index]);
    Put(text_button_achievement_ok, Texts::TEXT_OK[index]);
    Put(text_title_achievement, Texts::TEXT_ACHIEVEMENT[index]);
    Put(text_title_help, Texts::TEXT_HELP[index]);
    Put(text_report_help_a, Texts::TEXT_REPORT_HELP_A[index]);
    Put(text_report_help_b, Texts::TEXT_REPORT_HELP_B[index]);

    Put(text_title_map, Texts::TEXT_MAP[index]);
    Put(text_button_map_close, Texts::TEXT_CLOSE[index]);
    Put(text_button_map_drive, Texts::TEXT_DRIVE[index]);
    Put(text_title_achievements, Texts::TEXT_ACHIEVEMENTS[index]);
    Put(text_button_achievements_close, Texts::TEXT_CLOSE[index]);
    Put(text_title_time, Texts::TEXT_TIME[index]);
    Put(text_button_time_close, Texts::TEXT_CLOSE[index]);
    Put(text_button_time_ok, Texts::TEXT_OK[index]);

    _strings_level =
        index == Constants::Language::RUS ? &Texts::TEXT_LEVELS_RUS : &Texts::TEXT_LEVELS_ENG;
    _string_level = Texts::TEXT_LEVEL[index];
    for (std::size_t i = 0; i < texts_point.size() && i < _strings_level->size(); ++i)
        Put(texts_point[i], (*_strings_level)[i]);

    _string_achievements = index == Constants::Language::RUS ? &Texts::TEXT_ACHIEVEMENTS_RUS
                                                             : &Texts::TEXT_ACHIEVEMENTS_ENG;
}

}  // namespace tt
