// The driver in the process, where a test can change what the content never does: a widget
// switched to not interactable is refused, not forced.
#include <gtest/gtest.h>

#include "Monkey.h"
#include "app/DriverCommands.h"
#include "game/data/Constants.h"
#include "game/ui/ManagerMenu.h"
#include "platform/ui/Button.h"

namespace tt {
namespace {

using driver::Json;

TEST(DriverCommands, ATapOnAWidgetThatIsNotInteractableIsRefusedAndClicksNothing) {
    MonkeyGame game(false, false);
    game.scene.Frame(0.0f);
    driver::Driver driver(game.scene, game.refs);
    ManagerMenu& menu = *game.refs.manager_menu;
    Button& start = *menu.button_main_start->GetComponent<Button>();
    start.interactable = false;

    const Json reply = driver.Execute(Json{{"cmd", "tap"}, {"widget", "button_main_start"}});
    EXPECT_FALSE(reply["ok"]);
    EXPECT_EQ(reply["error"], "widget \"button_main_start\" is not interactable");
    EXPECT_EQ(menu.state(), Constants::Menu::MAIN);

    const Json listed = driver.Execute(Json{{"cmd", "widgets"}});
    bool seen = false;
    for (const Json& w : listed["widgets"])
        if (w["name"] == "button_main_start") {
            seen = true;
            EXPECT_FALSE(w["interactable"]);
        }
    EXPECT_TRUE(seen) << "shown, only not interactable";

    start.interactable = true;
    EXPECT_TRUE(driver.Execute(Json{{"cmd", "tap"}, {"widget", "button_main_start"}})["ok"]);
    EXPECT_EQ(menu.state(), Constants::Menu::MAP);
}

}  // namespace
}  // namespace tt
