// DriverState: what the driver reads back from the running game, as JSON: the open screen,
// the widgets a player sees, the level, the car, the clock, the stored settings and the
// achievements.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/DriverProtocol.h"
#include "content/Scene.h"
#include "game/data/Constants.h"
#include "platform/ui/RectTransform.h"

namespace tt {
class GameObject;
class Selectable;
class UiSystem;
template <class T>
class Ref;
}  // namespace tt

namespace tt::driver {

// The eighteen screens of the menu, indexed by menu state.
constexpr int COUNT_SCREENS = Constants::Menu::CONGRATULATIONS + 1;  // one per menu state
std::array<const Ref<GameObject>*, COUNT_SCREENS> Screens(const ManagerMenu& menu);
// The Constants::Menu name of a state ("GAME"); "?" outside 0..17.
const char* MenuStateName(int state);
// Names of the screens shown, in menu-state order.
std::vector<std::string> ShownScreens(const ManagerMenu& menu);

// A widget (button, slider, toggle) that the UI lays out this frame: on a shown canvas, its
// object and every parent switched on.
struct ShownWidget {
    Selectable* widget = nullptr;
    UiRect rect;  // screen pixels, top-left origin
};
std::vector<ShownWidget> ShownWidgets(UiSystem& ui);  // in draw order, topmost last
const std::string& WidgetName(const Selectable& widget);
Json WidgetJson(UiSystem& ui, const ShownWidget& shown);
Json WidgetsJson(UiSystem& ui);
// Every shown text label in draw order: its object's name and its text (colour tags kept).
Json TextsJson(UiSystem& ui);

// The whole state object (without "ok"); see docs/driver.md for its fields.
Json StateJson(Scene& scene, const GameSceneRefs& refs);

// Resident memory of this process in KiB; 0 where the system does not say.
long ResidentKilobytes();

}  // namespace tt::driver
