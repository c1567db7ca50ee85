/*
 * Describes the request to rate the game as one DialogLayout and leaves the widgets, the click
 * handlers and the menu's text fields to BuildDialog.
 */
#include "content/screens/FeedbackScreen.h"

#include "content/screens/DialogWindow.h"
#include "game/ui/ManagerMenu.h"
#include "game/ui/Texts.h"

namespace tt {

void BuildFeedbackScreen(Scene& scene, GameObject& canvas, ManagerMenu& menu) {
    using M = ManagerMenu;
    using namespace Texts;
    constexpr int ENG = 0;  // until SetLanguage runs
    // Fields left out keep their defaults: defaultButton stays 0, so Return presses Later, the
    // first in the list; reordering the buttons changes that.
    BuildDialog(
        scene, canvas, menu,
        {.window = "image_feedback_window",
         .title = {"text_title_feedback", TEXT_FEEDBACK[ENG], &M::text_title_feedback},
         .report = {"text_report_feedback", TEXT_REPORT_FEEDBACK[ENG], &M::text_report_feedback},
         .buttons = {{"button_feedback_later", TEXT_LATER[ENG], &M::OnClickFeedbackLater,
                      &M::text_button_feedback_later},
                     {"button_feedback_now", TEXT_NOW[ENG], &M::OnClickFeedbackNow,
                      &M::text_button_feedback_now}}});
}

}  // namespace tt
