#include "Monkey.h"

#include <algorithm>
#include <array>
#include <deque>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "app/DriverState.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "platform/ads/AdNetwork.h"
#include "platform/app/AppServices.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace tt {

using driver::Json;
using M = Constants::Menu;

namespace {

// [SECTION] The navigation table

// Where each state's handlers lead, the state itself included (handlers that stay).
const std::array<std::set<int>, driver::COUNT_SCREENS> NEXT = {{
    /* MAIN */ {M::MAIN, M::EXIT, M::SETTINGS, M::CREDITS, M::NEW_GAME, M::MAP},
    /* EXIT */ {M::EXIT, M::MAIN},
    /* SETTINGS */ {M::SETTINGS, M::MAIN},
    /* CREDITS */ {M::CREDITS, M::MAIN},
    /* NEW_GAME */ {M::NEW_GAME, M::MAIN},
    /* MAP */ {M::MAP, M::MAIN, M::ACHIEVEMENTS, M::TIME},
    /* ACHIEVEMENTS */ {M::ACHIEVEMENTS, M::MAP},
    /* ACHIEVEMENT */ {M::ACHIEVEMENT, M::CHECKPOINT, M::CONGRATULATIONS, M::GAME},
    /* TIME */ {M::TIME, M::MAP, M::GAME},
    /* FEEDBACK */ {M::FEEDBACK, M::MAP},
    /* GAME */ {M::GAME, M::MENU, M::HELP, M::DEFEAT, M::CHECKPOINT, M::CONGRATULATIONS},
    /* HELP */ {M::HELP, M::GAME},
    /* MENU */ {M::MENU, M::GAME, M::QUIT, M::RESTART},
    /* QUIT */ {M::QUIT, M::MAP, M::MENU},
    /* RESTART */ {M::RESTART, M::GAME, M::MENU},
    /* DEFEAT */ {M::DEFEAT, M::GAME, M::MAP},
    /* CHECKPOINT */ {M::CHECKPOINT, M::MAP, M::FEEDBACK},
    /* CONGRATULATIONS */ {M::CONGRATULATIONS, M::MAIN},
}};

bool Valid(int state) {
    return state >= 0 && state < driver::COUNT_SCREENS;
}

// The screens shown in a state: those it needs, and the driving screen that may stay on
// beneath the menus once a level has ended. The announcement is handled apart (over what is
// open).
struct Screens {
    std::set<int> needed;
    bool gameMayStay = false;
};

Screens ScreensOf(int state) {
    switch (state) {
        case M::MAIN:
            return {{M::MAIN}, true};
        case M::EXIT:
        case M::SETTINGS:
        case M::CREDITS:
        case M::NEW_GAME:
            return {{M::MAIN, state}, true};
        case M::MAP:
            return {{M::MAP}, true};
        case M::ACHIEVEMENTS:
        case M::TIME:
        case M::FEEDBACK:
            return {{M::MAP, state}, true};
        case M::DEFEAT:
        case M::CHECKPOINT:
        case M::CONGRATULATIONS:
            return {{M::GAME, state}, false};
        default:  // GAME, HELP, MENU, QUIT, RESTART replace what they open from
            return {{state}, false};
    }
}

std::string Names(const std::set<int>& screens) {
    std::string out;
    for (int s : screens) out += std::string(out.empty() ? "" : ", ") + driver::MenuStateName(s);
    return "{" + out + "}";
}

bool InRange(float v, float lo, float hi) {
    return v >= lo && v <= hi;
}

// What is wrong with the stored values, or empty.
std::string PrefsOutOfRange(const ManagerPrefs& p) {
    std::ostringstream bad;
    auto flag = [&](const char* name, int v) {
        if (v != 0 && v != 1) bad << name << "=" << v << " ";
    };
    flag("start", p.start);
    flag("language", p.language);
    flag("input", p.input);
    flag("rate", p.rate);
    flag("consent", p.consent);
    flag("auto", p.auto_);
    if (!InRange(p.music, 0, 1)) bad << "music=" << p.music << " ";
    if (!InRange(p.sound, 0, 1)) bad << "sound=" << p.sound << " ";
    if (!InRange(p.time, 0, 1)) bad << "time=" << p.time << " ";
    if (p.auto_a < 0 || p.auto_a > 5) bad << "auto_a=" << p.auto_a << " ";
    if (p.auto_b < 0 || p.auto_b > 5) bad << "auto_b=" << p.auto_b << " ";
    for (int s : {p.secret_a, p.secret_b})
        if (s != -1 && s != 4 && s != 5) bad << "secret=" << s << " ";
    if (p.secret_a != -1 && p.secret_a == p.secret_b) bad << "secret_a=secret_b ";
    for (int n = 0; n < Constants::Init::COUNT_AUTOS; ++n) {
        if (p.level[n] < 0 || p.level[n] >= Constants::Level::COUNT)
            bad << "level_" << n << "=" << p.level[n] << " ";
        flag(n == 0 ? "finish_0" : "finish_1", p.finish[n]);
    }
    for (int i = 0; i < Constants::Achievements::COUNT; ++i)
        if (p.achievements[i] < 0) bad << "achievement_" << i << "=" << p.achievements[i] << " ";
    return bad.str();
}

// [SECTION] Invariants

class Checker {
  public:
    explicit Checker(MonkeyGame& game) : game_(game), menu_(*game.refs.manager_menu) {
        last_ = beneath_ = menu_.state();
    }

    const std::string& failure() const { return failure_; }

    // After every frame and every input: the state moved along the table.
    void AfterStep() {
        const int state = menu_.state();
        if (!MonkeyTransitionAllowed(last_, state))
            Fail(std::string("menu state moved from ") + driver::MenuStateName(last_) + " to " +
                 driver::MenuStateName(state) + ", not along the navigation table");
        if (state == M::ACHIEVEMENT && last_ != M::ACHIEVEMENT) beneath_ = last_;
        last_ = state;
    }

    // After every event, once a pending pause has met its physics step.
    void AfterEvent(const driver::Driver& driver) {
        if (driver.finished()) return Fail("the game quit");
        const int state = menu_.state();
        if (!Valid(state)) return Fail("menu state " + std::to_string(state) + " out of range");
        CheckScreens(state);
        CheckTimeScale(state);
        if (const std::string bad = PrefsOutOfRange(*game_.refs.manager_prefs); !bad.empty())
            Fail("stored values out of range: " + bad);
    }

  private:
    void Fail(const std::string& what) {
        if (failure_.empty()) failure_ = what;
    }

    std::set<int> Shown() const {
        std::set<int> shown;
        const auto screens = driver::Screens(menu_);
        for (int s = 0; s < driver::COUNT_SCREENS; ++s)
            if (*screens[s] && (*screens[s])->activeInHierarchy()) shown.insert(s);
        return shown;
    }

    static bool Matches(const std::set<int>& shown, const Screens& want) {
        std::set<int> rest = shown;
        for (int s : want.needed)
            if (!rest.erase(s)) return false;
        if (want.gameMayStay) rest.erase(M::GAME);
        return rest.empty();
    }

    void CheckScreens(int state) {
        const std::set<int> shown = Shown();
        if (state != M::ACHIEVEMENT) {
            const Screens want = ScreensOf(state);
            if (!Matches(shown, want))
                Fail(std::string("in ") + driver::MenuStateName(state) + " the screens shown are " +
                     Names(shown) + ", expected " + Names(want.needed) +
                     (want.gameMayStay ? " (and maybe GAME)" : ""));
            return;
        }
        // An announcement opens over whatever is open: the screen it opened over, or the
        // outcome screen of a finish in that same frame.
        std::set<int> under = shown;
        if (!under.erase(M::ACHIEVEMENT)) return Fail("in ACHIEVEMENT its screen is hidden");
        std::vector<int> candidates = {beneath_};
        const GameLevel* level = game_.refs.game_level;
        if (level && level->is_finish) candidates = {M::CHECKPOINT, M::CONGRATULATIONS};
        for (int b : candidates)
            if (Matches(under, ScreensOf(b))) return;
        Fail("in ACHIEVEMENT the screens beneath are " + Names(under) + ", opened over " +
             driver::MenuStateName(beneath_));
    }

    void CheckTimeScale(int state) {
        const float scale = game_.scene.time.timeScale;
        const AdNetwork* network = game_.scene.GetService<AdNetwork>();
        float want = 1.0f;
        if (network && network->showing())
            want = 0.0f;  // an advert on the screen stops the game at once
        else if (MonkeyStatePauses(state))
            want = 0.0f;
        if (scale != want)
            Fail(std::string("time scale ") + std::to_string(scale) + " in " +
                 driver::MenuStateName(state));
    }

    MonkeyGame& game_;
    ManagerMenu& menu_;
    int last_ = 0;
    int beneath_ = 0;
    std::string failure_;
};

// [SECTION] Events

const std::array<const char*, 18> KEYS = {"Escape", "Home",  "Menu",   "Up", "Down", "Left",
                                          "Right",  "Space", "e",      "q",  "w",    "a",
                                          "s",      "d",     "Return", "[",  "]",    "F3"};
const std::array<const char*, 6> PAD_AXES = {"leftx",  "lefty",       "rightx",
                                             "righty", "lefttrigger", "righttrigger"};
const std::array<const char*, 10> PAD_BUTTONS = {
    "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "dpleft", "dpright"};
// The one widget a monkey keeps off: it ends the game (so do Return and a pad's A on its
// dialog).
constexpr const char* QUIT_BUTTON = "button_exit_yes";
constexpr const char* NEW_GAME_YES = "button_new_game_yes";
// Undisturbed autopilot drives per thousand events while driving; more in primed games.
constexpr int DRIVES = 3;
constexpr int DRIVES_PRIMED = 8;

class Monkey {
  public:
    // drives: per thousand events while driving, the autopilot's undisturbed runs.
    Monkey(MonkeyGame& game, std::uint64_t seed, int drives)
        : game_(game), rng_(seed), drives_(drives) {}

    Json Next() {
        if (!queued_.is_null()) return std::exchange(queued_, Json());
        // Now and then the autopilot drives on undisturbed, toward a finish and its screens.
        if (game_.refs.manager_menu->state() == M::GAME && Int(0, 999) < drives_) {
            queued_ = Json{{"cmd", "until"},
                           {"menu_state", {M::ACHIEVEMENT, M::CHECKPOINT, M::CONGRATULATIONS}},
                           {"timeout", Int(60, 400)}};
            return Json{{"cmd", "autopilot"}, {"on", true}};
        }
        const int roll = Int(0, 99);
        if (roll < 40) return TapOrPress(false);
        if (roll < 50) return TapOrPress(true);
        if (roll < 56) return ReleaseHeld();
        if (roll < 60) return DragSlider();
        if (roll < 74) return KeyEvent();
        if (roll < 82) return PadEvent();
        if (roll < 86) return Json{{"cmd", "tilt"}, {"x", Real(-1.0, 1.0)}};
        if (roll < 88) return Json{{"cmd", "autopilot"}, {"on", Int(0, 2) > 0}};
        if (roll < 97) return Json{{"cmd", "wait"}, {"frames", Int(1, 20)}};
        return Json{{"cmd", "wait"}, {"frames", Int(50, 600)}};
    }

    // Whether a failed reply is what the monkey can expect (a press the UI ended itself).
    bool Expected(const Json& command, const Json& reply) {
        if (reply.value("ok", false)) {
            if (command["cmd"] == "press") held_.push_back(command["widget"]);
            return true;
        }
        // A release of a press the UI ended, and a drive that did not reach the finish.
        return command["cmd"] == "release" || command["cmd"] == "until";
    }

  private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double Real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }

    std::vector<driver::ShownWidget> Targets(bool slidersOnly) {
        UiSystem& ui = *game_.scene.GetService<UiSystem>();
        std::vector<driver::ShownWidget> out;
        for (const driver::ShownWidget& w : driver::ShownWidgets(ui)) {
            const Vec2 c = w.rect.center();
            if (!w.widget->interactable || ui.WidgetAt(c.x, c.y) != w.widget) continue;
            if (driver::WidgetName(*w.widget) == QUIT_BUTTON) continue;
            if (slidersOnly && !dynamic_cast<Slider*>(w.widget)) continue;
            out.push_back(w);
        }
        return out;
    }

    Json TapOrPress(bool press) {
        const auto targets = Targets(false);
        if (targets.empty() || (press && held_.size() >= 3)) return Wait();
        const std::string name =
            driver::WidgetName(*targets[Int(0, int(targets.size()) - 1)].widget);
        if (press && std::find(held_.begin(), held_.end(), name) != held_.end()) return Wait();
        // A primed game keeps its progress a while: the erasing Yes is taken only now and then.
        if (drives_ > DRIVES && name == NEW_GAME_YES && Int(0, 9) > 0) return Wait();
        return Json{{"cmd", press ? "press" : "tap"}, {"widget", name}};
    }

    Json ReleaseHeld() {
        if (held_.empty()) return Wait();
        const int i = Int(0, int(held_.size()) - 1);
        const std::string name = held_[i];
        held_.erase(held_.begin() + i);
        return Json{{"cmd", "release"}, {"widget", name}};
    }

    Json DragSlider() {
        const auto sliders = Targets(true);
        if (sliders.empty()) return Wait();
        const auto* slider =
            dynamic_cast<const Slider*>(sliders[Int(0, int(sliders.size()) - 1)].widget);
        return Json{{"cmd", "drag"},
                    {"widget", driver::WidgetName(*slider)},
                    {"value", Real(slider->minValue, slider->maxValue)}};
    }

    std::string Action() {
        const int r = Int(0, 9);
        return r < 6 ? "tap" : r < 8 ? "down" : "up";
    }

    // Return and a pad's A click the open dialog's default button: on the quit confirmation
    // that ends the game, which the monkey keeps off.
    bool Submits(const std::string& action) const {
        return game_.refs.manager_menu->state() == M::EXIT && action != "up";
    }

    Json KeyEvent() {
        const std::string key = KEYS[Int(0, int(KEYS.size()) - 1)];
        const std::string action = Action();
        if (key == "Return" && Submits(action)) return Wait();
        return Json{{"cmd", "key"}, {"key", key}, {"action", action}};
    }

    Json PadEvent() {
        if (Int(0, 1) == 0) {
            const std::string axis = PAD_AXES[Int(0, int(PAD_AXES.size()) - 1)];
            const bool trigger = axis.find("trigger") != std::string::npos;
            return Json{{"cmd", "pad"}, {"axis", axis}, {"value", Real(trigger ? 0.0 : -1.0, 1.0)}};
        }
        const std::string button = PAD_BUTTONS[Int(0, int(PAD_BUTTONS.size()) - 1)];
        const std::string action = Action();
        if (button == "a" && Submits(action)) return Wait();
        return Json{{"cmd", "pad"}, {"button", button}, {"action", action}};
    }

    Json Wait() { return Json{{"cmd", "wait"}, {"frames", Int(1, 5)}}; }

    MonkeyGame& game_;
    std::mt19937_64 rng_;
    int drives_;
    std::vector<std::string> held_;
    Json queued_;  // the event that must come next
};

}  // namespace

bool MonkeyTransitionAllowed(int from, int to) {
    if (!Valid(from) || !Valid(to)) return false;
    return to == M::ACHIEVEMENT || NEXT[from].count(to) > 0;
}

bool MonkeyStatePauses(int state) {
    switch (state) {
        case M::ACHIEVEMENT:
        case M::HELP:
        case M::MENU:
        case M::QUIT:
        case M::RESTART:
        case M::DEFEAT:
        case M::CHECKPOINT:
        case M::CONGRATULATIONS:
            return true;
        default:
            return false;
    }
}

MonkeyGame::MonkeyGame(bool mobile, bool primed, bool adverts) {
    AppServices::Options app;
    app.platform = mobile ? Platform::Mobile : Platform::Desktop;
    app.opener.clear();  // never a browser
    app.configFile = "/nonexistent/tentowns-monkey.ini";
    // A well-formed advertising key with the adverts; nothing else configured.
    app.env = [adverts](const char* name) -> const char* {
        static const std::string KEY(48, 'a');
        return adverts && std::string_view(name) == "TENTOWNS_ADS_APPLICATION_KEY" ? KEY.c_str()
                                                                                   : nullptr;
    };
    scene.AddService<AppServices>(scene, app);
    PrefsStore& store = scene.AddService<PrefsStore>();
    if (primed) {
        store.SetInt(Constants::Keys::START, Constants::Start::FALSE);
        // Driver A before the route's last level, driver B before its last but one.
        store.SetInt(Constants::Keys::Indexed(Constants::Keys::LEVEL, 0),
                     Constants::Level::COUNT - 1);
        store.SetInt(Constants::Keys::Indexed(Constants::Keys::LEVEL, 1),
                     Constants::Level::COUNT - 2);
        for (int i = 0; i < Constants::Achievements::COUNT; ++i)
            store.SetInt(Constants::Keys::Indexed(Constants::Keys::ACHIEVEMENT, i),
                         Constants::Achievements::VALUE[i] - 1);
    }
    scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false, .mobile = mobile});
    scene.AddService<PhysicsWorld>(scene);
    const Renderer& renderer = scene.AddService<Renderer>(scene, nullptr);
    UiSystem& ui = scene.AddService<UiSystem>(scene);
    const Size size = renderer.screenSize();
    ui.SetScreenSize(size.width, size.height);
    scene.AddService<Audio>(scene, AudioOptions{.device = false});  // as headless: the null device
    AdNetworkOptions ads;
    ads.loadDelay = std::chrono::milliseconds(0);
    // The house adverts need no key: without adverts the network answers with none.
    if (!adverts) ads.mode = AdNetworkMode::NoFill;
    scene.AddService<AdNetwork>(scene, ads);
    refs = BuildGameScene(scene);
}

MonkeyResult RunMonkey(const MonkeyOptions& options,
                       const std::function<void(MonkeyGame&)>& plant) {
    MonkeyGame game(options.mobile, options.primed, options.adverts);
    game.scene.random.Seed(options.seed);
    game.scene.Frame(0.0f);  // start-up, as the binary runs it before the script
    if (plant) plant(game);

    MonkeyResult result;
    driver::Driver driver(game.scene, game.refs);
    Checker checker(game);
    driver.afterStep = [&] {
        checker.AfterStep();
        result.frames = game.scene.time.frameCount;
    };
    // Primed games are near the route's end: drive more, to reach it.
    Monkey monkey(game, options.seed, options.primed ? DRIVES_PRIMED : DRIVES);
    std::deque<std::string> trail;
    constexpr std::size_t TRAIL = 40;
    constexpr int SETTLE_FRAMES = 3;
    for (; result.events < options.events && checker.failure().empty(); ++result.events) {
        const Json command = monkey.Next();
        trail.push_back(command.dump());
        if (trail.size() > TRAIL) trail.pop_front();
        const Json reply = driver.Execute(command);
        if (!monkey.Expected(command, reply)) {
            result.failure = "the driver refused " + command.dump() + ": " + reply.dump();
            break;
        }
        // A pause takes hold at the next physics step.
        for (int i = 0; i < SETTLE_FRAMES && game.refs.manager_menu->isPausePending() &&
                        game.scene.time.timeScale > 0.0f;
             ++i)
            driver.Frame();
        checker.AfterEvent(driver);
        const int state = game.refs.manager_menu->state();
        if (Valid(state)) ++result.visits[state];
        if (const AdNetwork* network = game.scene.GetService<AdNetwork>();
            network && network->showing())
            ++result.advertEvents;
    }
    if (result.failure.empty()) result.failure = checker.failure();
    if (!result.failure.empty())
        for (const std::string& line : trail) result.trail += line + "\n";
    return result;
}

}  // namespace tt
