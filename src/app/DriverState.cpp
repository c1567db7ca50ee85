/*
 * Takes a snapshot of the running game as JSON. StateJson assembles it from small builders, one
 * per part of the game, each reading live objects through the scene's services and the pointers in
 * GameSceneRefs. Parts that do not exist yield null, zero or empty values, so a state can be taken
 * from a partly built scene. The widget functions start from the UI's current layout and pair each
 * control with its rectangle, which also gives the point for testing whether a tap would reach it.
 */
#include "app/DriverState.h"

#include <unistd.h>
#include <cmath>
#include <cstdio>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "game/world/GameStudio.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/sky/Sky.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt::driver {

namespace {

// Degrees per radian, 180 / pi.
constexpr float DEGREES = 57.29577951f;

Json RectJson(const UiRect& r) {
    return Json::array({r.x, r.y, r.width, r.height});
}

const char* TimeStateName(int state) {
    switch (state) {
        case Constants::Time::STATE_NIGHT:
            return "night";
        case Constants::Time::STATE_SUNRISE:
            return "sunrise";
        case Constants::Time::STATE_DAY:
            return "day";
        case Constants::Time::STATE_SUNSET:
            return "sunset";
        default:
            return "?";
    }
}

// The level counts as running only when its object is active and it has a car; position is
// reported as 0 otherwise.
Json LevelJson(const GameLevel* level) {
    if (!level) return nullptr;
    const bool running = level->gameObject().activeInHierarchy() && level->unit_auto;
    // A finish moves the controller on to the next level (to 0 after the last): report the one
    // driven.
    const int count = Constants::Level::COUNT;
    // Adding count before the remainder keeps the result from going negative: after a finish,
    // level 1 reports 0 and level 0 reports count - 1.
    const int index = level->is_finish ? (level->level + count - 1) % count : level->level;
    // Guards the DISTANCE table: an index outside it is still reported, but with distance 0.
    const bool known = index >= 0 && index < Constants::Level::COUNT;
    return Json{{"running", running},
                {"index", index},
                {"distance", known ? Constants::Level::DISTANCE[index] : 0},
                {"position", running ? level->position() : 0.0f},
                {"tile", level->indexCurrent()},
                {"finish", level->is_finish}};
}

// Gives null unless the level is active and holds a car. A car without a Drivetrain still reports
// its position and roll, with speed and rpm 0 and gear 1.
Json CarJson(const GameLevel* level) {
    GameObject* car = level ? level->unit_auto.Get() : nullptr;
    if (!car || !level->gameObject().activeInHierarchy()) return nullptr;
    const Drivetrain* drivetrain = car->GetComponent<Drivetrain>();
    // The sign is dropped, so reversing shows as a positive speed.
    const float speed = drivetrain ? std::fabs(drivetrain->forwardSpeed()) : 0.0f;
    const Vec3 p = car->transform().position();
    return Json{{"speed_kmh", speed * KMH_PER_MPS},
                {"rpm", drivetrain ? drivetrain->rpm() : 0.0f},
                {"gear", drivetrain ? drivetrain->gear() : 1},
                {"roll", car->transform().eulerAngles().z},
                {"height", p.y},
                {"x", p.x},
                {"z", p.z}};
}

// Empty entries in the traffic list are passed over, so the count can be lower than the list's
// size.
int TrafficCount(const GameLevel* level) {
    if (!level || !level->gameObject().activeInHierarchy()) return 0;
    int count = 0;
    for (const auto& unit : level->traffic())
        if (unit) ++count;
    return count;
}

Json ClockJson(const GameStudio* studio) {
    if (!studio) return nullptr;
    // The sun fields start as null so that both keys are present even when the studio has no sky.
    Json clock{{"running", studio->gameObject().activeInHierarchy()},
               {"minutes", studio->time},
               {"state", studio->state},
               {"state_name", TimeStateName(studio->state)},
               {"sun_altitude", nullptr},
               {"sun_azimuth", nullptr}};
    if (const Sky* sky = studio->sky.Get()) {
        const Vec3 d = sky->sunDirection();
        // Passing x before z puts 0 at +z and 90 at +x. atan2 yields -180 to 180, so negative
        // angles are shifted by a full turn: x = -1, z = 0 gives -90, reported as 270.
        float azimuth = std::atan2(d.x, d.z) * DEGREES;  // from north toward east
        if (azimuth < 0.0f) azimuth += 360.0f;
        clock["sun_altitude"] = sky->sunElevation();
        clock["sun_azimuth"] = azimuth;
    }
    return clock;
}

// The field auto_ carries an underscore because auto is a C++ keyword; its JSON key is plain
// "auto".
Json PrefsJson(const ManagerPrefs* prefs) {
    if (!prefs) return nullptr;
    return Json{
        {"start", prefs->start},     {"language", prefs->language}, {"music", prefs->music},
        {"sound", prefs->sound},     {"input", prefs->input},       {"rate", prefs->rate},
        {"consent", prefs->consent}, {"auto", prefs->auto_},        {"auto_a", prefs->auto_a},
        {"auto_b", prefs->auto_b},   {"secret_a", prefs->secret_a}, {"secret_b", prefs->secret_b},
        {"time", prefs->time},       {"level", prefs->level},       {"finish", prefs->finish}};
}

// Counters come from the stored settings and the queue from the menu, so either can be filled
// while the other stays an empty array.
Json AchievementsJson(const ManagerPrefs* prefs, const ManagerMenu* menu) {
    Json out{{"counters", Json::array()}, {"queue", Json::array()}};
    if (prefs) out["counters"] = prefs->achievements;
    if (menu)
        for (int index : menu->poolAchievements()) out["queue"].push_back(index);
    return out;
}

// Null when the menu, its audio object or the AudioSource on that object is missing.
Json AudioJson(const ManagerMenu* menu) {
    const AudioSource* music =
        menu && menu->manager_audio ? menu->manager_audio->GetComponent<AudioSource>() : nullptr;
    if (!music) return nullptr;
    return Json{{"music_playing", music->isPlaying()}, {"music_volume", music->volume}};
}

Json AdvertsJson(Scene& scene) {
    const AdNetwork* network = scene.GetService<AdNetwork>();
    if (!network) return nullptr;
    return Json{{"initialized", network->initialized()},
                {"keyed", network->keyed()},
                {"interstitial_loaded", network->IsLoaded(AdType::INTERSTITIAL)},
                {"rewarded_loaded", network->IsLoaded(AdType::REWARDED_VIDEO)},
                {"showing", network->showing()},
                {"showing_rewarded", network->showing() && network->overlay().rewarded()}};
}

}  // namespace

// Returns pointers to the menu's own references, not copies, so they must not be used after the
// menu is gone.
std::array<const Ref<GameObject>*, COUNT_SCREENS> Screens(const ManagerMenu& menu) {
    std::array<const Ref<GameObject>*, COUNT_SCREENS> screens{};
    for (int state = 0; state < COUNT_SCREENS; ++state) screens[state] = &menu.CanvasOf(state);
    return screens;
}

// The names are looked up by position: a new or moved menu state needs its name at the same index.
// A missing last name would still compile and leave a null pointer there.
const char* MenuStateName(int state) {
    static constexpr std::array<const char*, COUNT_SCREENS> NAMES = {
        "MAIN",         "EXIT",        "SETTINGS", "CREDITS",  "NEW_GAME",   "MAP",
        "ACHIEVEMENTS", "ACHIEVEMENT", "TIME",     "FEEDBACK", "GAME",       "HELP",
        "MENU",         "QUIT",        "RESTART",  "DEFEAT",   "CHECKPOINT", "CONGRATULATIONS"};
    return state >= 0 && state < COUNT_SCREENS ? NAMES[state] : "?";
}

// A screen's reference may be empty, so it is tested before its object is asked whether it is
// active. Several screens can be listed at once.
std::vector<std::string> ShownScreens(const ManagerMenu& menu) {
    std::vector<std::string> shown;
    for (const Ref<GameObject>* screen : Screens(menu))
        if (*screen && (*screen)->activeInHierarchy()) shown.push_back((*screen)->name());
    return shown;
}

// Keeps the layout entries that are Selectable and drops the rest, such as plain labels. The
// result holds raw pointers and rectangles from this layout, so fetch it again after the game has
// advanced.
std::vector<ShownWidget> ShownWidgets(UiSystem& ui) {
    std::vector<ShownWidget> shown;
    for (const UiSystem::Entry& e : ui.Layout())
        if (auto* widget = dynamic_cast<Selectable*>(e.element)) shown.push_back({widget, e.rect});
    return shown;
}

// The reference belongs to the widget's object; copy the name if it must outlive that object.
const std::string& WidgetName(const Selectable& widget) {
    return widget.gameObject().name();
}

// The text is that of a Text found on the widget's object or its children, or empty when there is
// none. Kind starts as "button" and stays so for any Selectable that is neither a slider nor a
// toggle.
Json WidgetJson(UiSystem& ui, const ShownWidget& shown) {
    const Selectable& w = *shown.widget;
    const Text* label = w.gameObject().GetComponentInChildren<Text>();
    const Vec2 c = shown.rect.center();
    Json out{{"name", WidgetName(w)},
             {"kind", "button"},
             {"text", label ? label->text() : std::string()},
             {"rect", RectJson(shown.rect)},
             {"interactable", w.interactable},
             // A tap at the centre reaches this widget (nothing drawn over it there).
             {"reachable", ui.WidgetAt(c.x, c.y) == &w}};
    if (const auto* slider = dynamic_cast<const Slider*>(&w)) {
        out["kind"] = "slider";
        out["value"] = slider->value();
        out["min"] = slider->minValue;
        out["max"] = slider->maxValue;
    } else if (const auto* toggle = dynamic_cast<const Toggle*>(&w)) {
        out["kind"] = "toggle";
        out["on"] = toggle->isOn();
    }
    return out;
}

Json TextsJson(UiSystem& ui) {
    Json list = Json::array();
    for (const UiSystem::Entry& e : ui.Layout())
        if (const auto* text = dynamic_cast<const Text*>(e.element))
            list.push_back(Json{{"name", text->gameObject().name()}, {"text", text->text()}});
    return list;
}

Json WidgetsJson(UiSystem& ui) {
    Json list = Json::array();
    for (const ShownWidget& shown : ShownWidgets(ui)) list.push_back(WidgetJson(ui, shown));
    return list;
}

// Without a menu the state is -1, which MenuStateName turns into "?", and the canvas list is
// empty.
Json StateJson(Scene& scene, const GameSceneRefs& refs) {
    const ManagerMenu* menu = refs.manager_menu;
    const int state = menu ? menu->state() : -1;
    Json out;
    out["menu_state"] = state;
    out["menu_state_name"] = MenuStateName(state);
    out["canvases"] = menu ? ShownScreens(*menu) : std::vector<std::string>{};
    // Set before looking for the UI so both keys hold arrays even when the scene has no UiSystem.
    out["widgets"] = Json::array();
    out["texts"] = Json::array();
    if (UiSystem* ui = scene.GetService<UiSystem>()) {
        out["widgets"] = WidgetsJson(*ui);
        out["texts"] = TextsJson(*ui);
    }
    out["time_scale"] = scene.time.timeScale;
    out["pause_pending"] = menu && menu->isPausePending();
    out["level"] = LevelJson(refs.game_level);
    out["car"] = CarJson(refs.game_level);
    out["traffic"] = TrafficCount(refs.game_level);
    out["clock"] = ClockJson(refs.game_studio);
    out["prefs"] = PrefsJson(refs.manager_prefs);
    out["achievements"] = AchievementsJson(refs.manager_prefs, menu);
    out["audio"] = AudioJson(menu);
    out["adverts"] = AdvertsJson(scene);
    // Unlike the parts above, "graphics" is left out altogether when there is no renderer, so a
    // reader must check for the key.
    if (const Renderer* renderer = scene.GetService<Renderer>()) {
        const Size drawn = renderer->screenSize();
        out["graphics"] = {{"software", renderer->softwareRasterizer()},
                           {"width", drawn.width},
                           {"height", drawn.height}};
    }
    out["frame"] = scene.time.frameCount;
    out["unscaled_time"] = scene.time.unscaledTime;
    out["memory_kb"] = ResidentKilobytes();
    return out;
}

// Reads the first two numbers of statm, total and resident size, both counted in pages. With
// 4096-byte pages, 5000 resident pages give 5000 * 4 = 20000 KiB. If the file cannot be opened or
// either number fails to parse, the result is 0.
long ResidentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

}  // namespace tt::driver
