// ManagerMenu: the main menu's notice that progress is not being saved. The store itself
// says why on stderr; the player sees one line under the title while it lasts.
#include <string>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/Texts.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"

namespace tt {

void ManagerMenu::SetSaveNotice() {
    if (!text_main_notice || !manager_prefs) return;
    const bool unsaved = !manager_prefs->store().saving();
    text_main_notice->gameObject().SetActive(unsaved);
    if (!unsaved) return;
    const int language = manager_prefs->language == Constants::Language::RUS
                             ? Constants::Language::RUS
                             : Constants::Language::ENG;
    text_main_notice->SetText(std::string(Texts::TEXT_NOTICE_SAVE[language]));
}

}  // namespace tt
