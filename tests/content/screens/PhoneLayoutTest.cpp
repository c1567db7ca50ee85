// The phone's driving controls at every screen shape from 4:3 to beyond 21:9, in both steering
// modes and both languages, with the mirror off and on: each lies on the screen, none covers
// another, and a tap at its centre reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/DrivingScreen.h"
#include "game/data/Constants.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace tt {
namespace {

// Runs 48 combinations, six sizes by two steering modes, two languages and the mirror off or on,
// each with a newly built screen. The settings are applied through the menu first, then the
// controls active in that state are gathered by object name. Each gathered control is checked
// against the screen's edges, against the widget the UI system finds at its centre, and against
// the controls after it in the list.
TEST(PhoneLayout, NoControlCoversAnotherAndEveryOneCanBeTapped) {
    const Size sizes[] = {{1024, 768},  {1280, 720},  {2340, 1080},
                          {2400, 1080}, {2560, 1080}, {1280, 400}};
    for (Size size : sizes)
        for (int mode : {Constants::Input::ACCELEROMETER, Constants::Input::TOUCH})
            for (int language : {Constants::Language::ENG, Constants::Language::RUS})
                for (bool mirror : {false, true}) {
                    DrivingScreen d(size);
                    ManagerMenu& m = d.menu;
                    d.prefs.language = language;
                    m.SetLanguage();
                    d.prefs.input = mode;
                    m.SetInput();
                    m.SetGear(1);
                    m.SetDisplaySpeed(50.0f);
                    if (mirror) m.OnClickGameMirror();
                    // Names the combination in failure messages, since one test body covers all of
                    // them.
                    const std::string at = std::to_string(size.width) + "x" +
                                           std::to_string(size.height) + " mode " +
                                           std::to_string(mode) + " language " +
                                           std::to_string(language) + (mirror ? " mirror" : "");
                    std::vector<Button*> controls;
                    for (const char* name :
                         {"button_game_menu", "image_display_light", "image_display_mirror",
                          "button_game_help", "button_game_throttle", "button_game_brake",
                          "button_game_left", "button_game_right", "button_game_gear_up",
                          "button_game_gear_down"}) {
                        GameObject* object = d.scene.Find(name);
                        ASSERT_NE(object, nullptr) << name;
                        // The steering buttons are hidden in tilt mode, so only controls that can
                        // be seen are gathered.
                        if (object->activeInHierarchy())
                            controls.push_back(object->GetComponent<Button>());
                    }
                    // Ten names less the two steering buttons leaves eight in tilt mode. Without
                    // this count a control hidden by mistake would drop out of the list and the
                    // checks below would still pass.
                    ASSERT_EQ(controls.size(), mode == Constants::Input::TOUCH ? 10u : 8u);
                    const UiRect screen{0, 0, float(size.width), float(size.height)};
                    for (std::size_t i = 0; i < controls.size(); ++i) {
                        const Ref<Button> a(controls[i]);
                        const UiRect r = d.PixelRect(a);
                        const std::string& name = a->gameObject().name();
                        EXPECT_TRUE(Inside(r, screen)) << at << " " << name;
                        const Vec2 c = r.center();
                        // The pointer itself is compared, so another widget lying over the centre
                        // fails here even if it is not one of the listed controls.
                        EXPECT_EQ(d.ui.WidgetAt(c.x, c.y), controls[i]) << at << " " << name;
                        // Each pair is compared once: 45 pairs for ten controls, 28 for eight.
                        for (std::size_t j = i + 1; j < controls.size(); ++j)
                            EXPECT_FALSE(Overlap(r, d.PixelRect(Ref<Button>(controls[j]))))
                                << at << " " << name << " and " << controls[j]->gameObject().name();
                    }
                }
}

}  // namespace
}  // namespace tt
