// ManagerMenu: the texts of the selected language.
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/Texts.h"

namespace tt {

// Called by InitMenu and the language button. Any stored value other than the two languages
// changes nothing.
void ManagerMenu::SetLanguage() {
    if (!manager_prefs) return;
    const int index = manager_prefs->language;
    if (index != Constants::Language::ENG && index != Constants::Language::RUS) return;
    _string_km = Texts::TEXT_KM[index];
}

}  // namespace tt
