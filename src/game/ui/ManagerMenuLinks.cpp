// ManagerMenu: the main menu's three outside pages, the rating request on the way from a
// checkpoint to the route map, and the advertising consent toggle.
#include <string>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace tt {

namespace {

// The next levels after which the request is offered: every second one.
bool AsksAfter(int level) {
    return level == 2 || level == 4 || level == 6 || level == 8;
}

void OpenLink(Scene& scene, std::string_view url) {
    if (url.empty()) return;
    if (auto* app = scene.GetService<AppServices>()) app->OpenURL(url);
}

}  // namespace

// [SECTION] Set-up

// InitMenu: a link that is not configured leaves its button shown but not interactable; the
// toggle shows the stored consent without that counting as the player's change.
void ManagerMenu::SetMainLinks() {
    const Scene& s = scene();
    if (button_main_more) button_main_more->interactable = !Constants::Links::URL_MORE(s).empty();
    if (button_main_rate) button_main_rate->interactable = !Constants::Links::URL_RATE(s).empty();
    if (button_main_vk) button_main_vk->interactable = !Constants::Links::URL_VK(s).empty();
    if (toggle_main_consent && manager_prefs)
        toggle_main_consent->SetIsOnWithoutNotify(manager_prefs->consent == Constants::Consent::ON);
}

// [SECTION] Links: the main menu stays open. Every handler but the toggle's clicks first.

void ManagerMenu::OnClickMainMore() {
    PlayClick();
    OpenLink(scene(), Constants::Links::URL_MORE(scene()));
}

void ManagerMenu::OnClickMainVk() {
    PlayClick();
    OpenLink(scene(), Constants::Links::URL_VK(scene()));
}

void ManagerMenu::OnClickMainRate() {
    PlayClick();
    OpenLink(scene(), Constants::Links::URL_RATE(scene()));
    if (manager_prefs) manager_prefs->SetRate(Constants::Rate::OFF);
}

// [SECTION] Rating request

bool ManagerMenu::IsRatingRequest() const {
    if (!manager_prefs || manager_prefs->rate != Constants::Rate::ON) return false;
    const int driver = manager_prefs->auto_;
    if (driver < 0 || driver >= static_cast<int>(manager_prefs->level.size())) return false;
    return AsksAfter(manager_prefs->level[driver]);
}

void ManagerMenu::OnClickFeedbackNow() {
    PlayClick();
    OpenLink(scene(), Constants::Links::URL_RATE(scene()));
    if (manager_prefs) manager_prefs->SetRate(Constants::Rate::OFF);
    Close(Constants::Menu::FEEDBACK, Constants::Menu::MAP);
}

// The rating stays on, so the request comes back at the next qualifying checkpoint.
void ManagerMenu::OnClickFeedbackLater() {
    PlayClick();
    Close(Constants::Menu::FEEDBACK, Constants::Menu::MAP);
}

// [SECTION] Consent

void ManagerMenu::OnValueChangedMainConsent() {
    if (!toggle_main_consent || !manager_prefs) return;
    manager_prefs->SetConsent(toggle_main_consent->isOn() ? Constants::Consent::ON
                                                          : Constants::Consent::OFF);
}

}  // namespace tt
