// Driver: the commands.
//
// Index
//   [SECTION] Running commands
//   [SECTION] Pointers: tap, press, release, drag
//   [SECTION] Keys, game controller, tilt
//   [SECTION] Time: wait, until
//   [SECTION] Reading back: state, widgets, screenshot
//   [SECTION] Autopilot and quit
#include "app/DriverCommands.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "autopilot/Autopilot.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace tt::driver {

namespace {

constexpr float MAX_FRAME_TIME = 0.1f;  // a window stalled while the script waits: one frame
constexpr double MAX_TILT = 10.0;       // gravity units

// Wraps the text in double quotes for error messages and leaves what is inside as it is. The
// reserved size is the text plus the two quotes.
std::string Quoted(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q.append(1, '"').append(s).append(1, '"');
    return q;
}

// "down", "up" or "tap" (the default).
std::string ActionArg(const Json& c) {
    const std::string action = OptionalStringArg(c, "action").value_or("tap");
    // A misspelt action is refused, so a script does not get a tap it never asked for.
    if (action != "down" && action != "up" && action != "tap")
        throw CommandError("\"action\" must be \"down\", \"up\" or \"tap\", got " + Quoted(action));
    return action;
}

}  // namespace

// [SECTION] Running commands

Driver::Driver(Scene& scene, const GameSceneRefs& refs, DriverOptions options)
    : scene_(scene),
      refs_(refs),
      options_(options),
      last_frame_(std::chrono::steady_clock::now()) {}

// An autopilot still driving is an object in the scene, so it is destroyed with the driver. The
// scene is held by reference and has to outlive the driver for this.
Driver::~Driver() {
    if (autopilot_) scene_.Destroy(autopilot_.Get());
}

// The table is built on the first call and shared by all drivers. Each name maps to a member
// function that takes the whole command object and returns its reply; a new command needs an entry
// here to be reachable.
const std::map<std::string, Driver::Command, std::less<>>& Driver::Commands() {
    static const std::map<std::string, Command, std::less<>> COMMANDS = {
        {"tap", &Driver::Tap},
        {"press", &Driver::Press},
        {"release", &Driver::Release},
        {"drag", &Driver::Drag},
        {"key", &Driver::Key},
        {"pad", &Driver::Pad},
        {"tilt", &Driver::Tilt},
        {"wait", &Driver::Wait},
        {"until", &Driver::Until},
        {"state", &Driver::State},
        {"widgets", &Driver::Widgets},
        {"screenshot", &Driver::Screenshot},
        {"autopilot", &Driver::Autopilot},
        {"quit", &Driver::Quit}};
    return COMMANDS;
}

// Looks the name up, runs the handler on this driver and turns the outcome into a reply: "ok" true
// with the handler's fields, or "ok" false with "error".
Json Driver::Execute(const Json& command) {
    const auto cmd = command.find("cmd");
    // A "cmd" that is absent or is not a string becomes the empty name, which is not in the table,
    // so it ends in the unknown command reply below.
    const std::string name =
        cmd != command.end() && cmd->is_string() ? cmd->get<std::string>() : "";
    const auto it = Commands().find(name);
    if (it == Commands().end())
        return Json{{"ok", false}, {"error", "unknown command " + Quoted(name)}};
    // Handlers report a refused command by throwing CommandError from any depth. Other exceptions
    // are not caught here and go on to the caller.
    try {
        Json reply = (this->*it->second)(command);
        reply["ok"] = true;
        return reply;
    } catch (const CommandError& e) {
        return Json{{"ok", false}, {"error", e.what()}};
    }
}

// True after the quit command or once the scene itself was asked to quit. The loops that run
// frames test this, so a long wait ends early.
bool Driver::finished() const {
    return quit_ || scene_.quitRequested();
}

// Advances the game by one frame. Headless frames all last headlessFrameTime, whatever the
// machine's speed; windowed ones last the real time since the frame before.
void Driver::Frame() {
    float dt = options_.headlessFrameTime;
    if (!options_.headless) {
        const auto now = std::chrono::steady_clock::now();
        // The clamp keeps a pause between commands out of the game: if the script thinks for 3 s,
        // the next frame still advances by 0.1 s.
        dt = std::clamp(std::chrono::duration<float>(now - last_frame_).count(), 0.0f,
                        MAX_FRAME_TIME);
        last_frame_ = now;
    }
    scene_.Frame(dt);
    // Headless, the adverts drawn on the network's worker count as part of the frame that
    // handed them over: a script meets its adverts at the same frames on any machine.
    if (options_.headless)
        if (AdNetwork* ads = scene_.GetService<AdNetwork>()) ads->WaitForLoads();
    Stepped();
}

// After an input: frames until a physics step has run (one frame headless, one while paused),
// so that what the input started, a pause request say, takes hold as under a player's hand;
// windowed frames can be shorter than a step.
void Driver::Settle() {
    // The cap ends the loop if no physics step ever comes. With steps of 20 ms and window frames
    // of 7 ms, for example, about three frames are enough.
    constexpr int MAX_FRAMES = 100;
    const std::int64_t steps = scene_.time.fixedStepCount;
    for (int i = 0; i < MAX_FRAMES && !finished(); ++i) {
        Frame();
        // Tested after the frame, so at least one runs unless the game is finished. An input that
        // pauses the game ends the loop at once, since a stopped clock would bring no further
        // step.
        if (scene_.time.timeScale <= 0.0f || scene_.time.fixedStepCount != steps) break;
    }
}

// Calls the afterStep hook if one is set. It runs after each frame and also straight after each
// pointer or key event, before the frames that answer it.
void Driver::Stepped() const {
    if (afterStep) afterStep();
}

// Returns the frames really run, which is fewer than asked when the game finishes on the way.
std::int64_t Driver::RunFrames(std::int64_t frames) {
    std::int64_t run = 0;
    for (; run < frames && !finished(); ++run) Frame();
    return run;
}

// The base of most replies, to which handlers add their own fields. A menu state of -1 stands for
// a scene without a menu.
Json Driver::Brief() const {
    return Json{{"menu_state", refs_.manager_menu ? refs_.manager_menu->state() : -1},
                {"frame", scene_.time.frameCount}};
}

// Throws rather than returning null, so a handler can use the result directly and the script gets
// an ordinary error reply.
UiSystem& Driver::Ui() const {
    UiSystem* ui = scene_.GetService<UiSystem>();
    if (!ui) throw CommandError("the game has no UI");
    return *ui;
}

Input& Driver::InputService() const {
    Input* input = scene_.GetService<Input>();
    if (!input) throw CommandError("the game has no input service");
    return *input;
}

// [SECTION] Pointers: tap, press, release, drag

ShownWidget Driver::Reachable(const std::string& name, bool interactable) {
    // Finds the widget a player could touch now, or throws with the reason he could not. Pointer
    // commands call this before they send any event, so a refused command leaves the UI untouched.
    UiSystem& ui = Ui();
    ShownWidget found;
    for (const ShownWidget& shown : ShownWidgets(ui))
        if (WidgetName(*shown.widget) == name) found = shown;  // the topmost of that name
    // Three cases are told apart for the script's author: no object has the name, the object is no
    // widget, or it is a widget that is not on screen at the moment.
    if (!found.widget) {
        const GameObject* object = scene_.Find(name);
        if (!object) throw CommandError("no widget named " + Quoted(name));
        if (!object->GetComponent<Selectable>())
            throw CommandError(Quoted(name) + " is not a widget (a button, slider or toggle)");
        throw CommandError("widget " + Quoted(name) + " is not shown");
    }
    if (interactable && !found.widget->interactable)
        throw CommandError("widget " + Quoted(name) + " is not interactable");
    // The centre is tested because Tap and Press put the pointer exactly there; a widget covered
    // only at its edge still passes.
    const Vec2 c = found.rect.center();
    if (ui.WidgetAt(c.x, c.y) != found.widget) {
        // HitTest is asked only to name the culprit in the message: the element on top may be a
        // plain panel or picture rather than a widget.
        const UiElement* over = ui.HitTest(c.x, c.y);
        const std::string by = over ? Quoted(over->gameObject().name()) : "nothing that takes it";
        throw CommandError("widget " + Quoted(name) + " is covered at its centre by " + by);
    }
    return found;
}

Json Driver::Tap(const Json& c) {
    const std::string name = StringArg(c, "widget");
    const Vec2 p = Reachable(name, true).rect.center();
    // Each touch takes a new pointer number, so a tap does not disturb widgets that Press is
    // holding down at the same time.
    const std::int64_t pointer = next_pointer_++;
    Ui().PointerDown(pointer, p.x, p.y);
    Stepped();
    // The press is held through a physics step before it is lifted, so game code that reads the
    // control in a step sees it down. Down and up together could pass between two steps.
    Settle();
    Ui().PointerUp(pointer, p.x, p.y);
    Stepped();
    Settle();
    return Brief();
}

// Puts a pointer down and leaves it there until Release names the same widget. Several widgets can
// be held at once, such as a pedal and a gear button, each by its own pointer.
Json Driver::Press(const Json& c) {
    const std::string name = StringArg(c, "widget");
    UiSystem& ui = Ui();
    // Presses the UI ended itself (the widget was hidden) are over.
    std::erase_if(held_, [&](const auto& h) { return !ui.PressedBy(h.second.pointer); });
    // Comes after the clean-up above, so a widget that was hidden while pressed can be pressed
    // again without a release.
    if (held_.count(name)) throw CommandError("widget " + Quoted(name) + " is already pressed");
    const Vec2 p = Reachable(name, true).rect.center();
    // The place is kept with the pointer because Release lifts it there, even if the widget has
    // moved or gone since.
    const Held held{next_pointer_++, p.x, p.y};
    ui.PointerDown(held.pointer, p.x, p.y);
    Stepped();
    held_.emplace(name, held);
    Settle();
    return Brief();
}

// Looks only at the held presses and does not ask whether the widget is reachable, so a widget
// that has been covered or hidden can still be let go.
Json Driver::Release(const Json& c) {
    const std::string name = StringArg(c, "widget");
    const auto it = held_.find(name);
    if (it == held_.end()) throw CommandError("widget " + Quoted(name) + " is not pressed");
    // Copied before the erase, which ends the life of the entry the iterator points at.
    const Held held = it->second;
    held_.erase(it);
    // Lifted where it went down: over the widget still there, a release with its click.
    Ui().PointerUp(held.pointer, held.x, held.y);
    Stepped();
    Settle();
    return Brief();
}

// Moves a slider with a touch, as a finger would, instead of setting its value, so the UI handles
// the drag itself. The reply carries the value the slider ended at, which shows the script what
// the drag achieved.
Json Driver::Drag(const Json& c) {
    const std::string name = StringArg(c, "widget");
    const double value = NumberArg(c, "value");
    const ShownWidget shown = Reachable(name, true);
    auto* slider = dynamic_cast<Slider*>(shown.widget);
    if (!slider) throw CommandError("widget " + Quoted(name) + " is not a slider");
    // A slider may run backwards, with minValue above maxValue, so the bounds are sorted before
    // the check.
    const float lo = std::min(slider->minValue, slider->maxValue);
    const float hi = std::max(slider->minValue, slider->maxValue);
    if (value < lo || value > hi)
        throw CommandError("\"value\" must lie in [" + std::to_string(lo) + ", " +
                           std::to_string(hi) + "] for " + Quoted(name));
    const UiRect r = shown.rect;
    const float y = r.center().y;
    // Take the handle where it is, slide it to the value, let go.
    const float from =
        std::clamp(r.x + r.width * slider->normalizedValue(), r.x + 0.5f, r.xMax() - 0.5f);
    // The span keeps its sign, which makes reversed sliders work. For the value 2.5, a slider from
    // 0 to 10 gives t = 0.25, and one from 10 to 0 gives -7.5 / -10 = 0.75. On a rectangle at x
    // 100 and 200 wide these are x 150 and x 250. A span of zero would divide by zero, so t is 0
    // there.
    const float span = slider->maxValue - slider->minValue;
    const float t = span != 0.0f ? (static_cast<float>(value) - slider->minValue) / span : 0.0f;
    const float to = r.x + r.width * t;
    UiSystem& ui = Ui();
    // Reachable tested the centre, but the drag starts at the handle, which can be covered while
    // the centre is free. The half unit of clamping above keeps the start inside the rectangle
    // when the handle is at either end.
    if (ui.WidgetAt(from, y) != slider)
        throw CommandError("the handle of " + Quoted(name) + " is covered");
    const std::int64_t pointer = next_pointer_++;
    ui.PointerDown(pointer, from, y);
    Stepped();
    ui.PointerMove(pointer, to, y);
    Stepped();
    Settle();
    ui.PointerUp(pointer, to, y);
    Stepped();
    Settle();
    Json reply = Brief();
    reply["value"] = slider->value();
    return reply;
}

// [SECTION] Keys, game controller, tilt

Json Driver::Key(const Json& c) {
    const std::string name = StringArg(c, "key");
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN)
        throw CommandError("unknown key name " + Quoted(name) +
                           " (SDL key names: Up, Escape, Return, Space, a, F11, ...)");
    const std::string action = ActionArg(c);
    Input& input = InputService();
    // Builds the event SDL would deliver and hands it straight to the input service, past SDL's
    // own queue. It settles after each one, so a tap keeps the key down through a physics step.
    auto send = [&](bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        input.HandleEvent(e);
        Stepped();
        Settle();
    };
    // A tap passes both tests and sends down, then up; "down" and "up" each pass one. A key sent
    // "down" stays down until a later command sends "up".
    if (action != "up") send(true);
    if (action != "down") send(false);
    return Brief();
}

Json Driver::Pad(const Json& c) {
    Input& input = InputService();
    const std::optional<std::string> axisName = OptionalStringArg(c, "axis");
    const std::optional<std::string> buttonName = OptionalStringArg(c, "button");
    // Handled before the check for an axis or a button, since detaching needs neither. An absent
    // action compares unequal to the text.
    if (OptionalStringArg(c, "action") == "detach") {
        input.DetachVirtualPad();
        Settle();
        return Brief();
    }
    // Equal means that both or neither were given, and each is refused.
    if (axisName.has_value() == buttonName.has_value())
        throw CommandError("pad needs either \"axis\" with \"value\" or \"button\"");
    SDL_GameControllerAxis axis = SDL_CONTROLLER_AXIS_INVALID;
    SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
    double value = 0.0;
    std::string action;
    if (axisName) {
        axis = SDL_GameControllerGetAxisFromString(axisName->c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID)
            throw CommandError("unknown pad axis " + Quoted(*axisName) +
                               " (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
        value = NumberArg(c, "value");
        const bool trigger =
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Triggers rest at 0 and go one way, sticks go both ways: -0.5 is accepted for leftx and
        // refused for lefttrigger.
        if (value < (trigger ? 0.0 : -1.0) || value > 1.0)
            throw CommandError(std::string("\"value\" of ") + Quoted(*axisName) +
                               (trigger ? " must lie in [0, 1]" : " must lie in [-1, 1]"));
    } else {
        button = SDL_GameControllerGetButtonFromString(buttonName->c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID)
            throw CommandError("unknown pad button " + Quoted(*buttonName) +
                               " (a, b, x, y, back, start, leftshoulder, rightshoulder, dpleft, "
                               "...)");
        action = ActionArg(c);
    }
    // The pad is attached on first use, after the arguments have been checked, so a mistyped
    // command does not make a controller appear in the game.
    if (!input.virtualPadAttached() && !input.AttachVirtualPad())
        throw CommandError(std::string("cannot attach a virtual game controller: ") +
                           SDL_GetError());
    if (axisName) {
        // The axis is set once and not brought back, so a script that wants the stick at rest
        // again sends the value 0.
        input.SetVirtualPadAxis(axis, static_cast<float>(value));
        Settle();
    } else {
        if (action != "up") {
            input.SetVirtualPadButton(button, true);
            Settle();
        }
        if (action != "down") {
            input.SetVirtualPadButton(button, false);
            Settle();
        }
    }
    return Brief();
}

Json Driver::Tilt(const Json& c) {
    const double x = NumberArg(c, "x");
    // Refused rather than clamped, so the script learns of the mistake. The sign is turned below:
    // an x of 3 is injected as -3.
    if (std::fabs(x) > MAX_TILT) throw CommandError("\"x\" must lie in [-10, 10] (gravity units)");
    // The reading the game steers by is positive with the right edge down.
    InputService().InjectAcceleration(Vec3(-static_cast<float>(x), 0.0f, 0.0f));
    Settle();
    return Brief();
}

// [SECTION] Time: wait, until

Json Driver::Wait(const Json& c) {
    const std::optional<double> frames = OptionalNumberArg(c, "frames");
    const std::optional<double> seconds = OptionalNumberArg(c, "seconds");
    if (frames.has_value() == seconds.has_value())
        throw CommandError("wait needs either \"frames\" or \"seconds\"");
    std::int64_t run = 0;
    if (frames) {
        // The upper bound and the test for a whole number come before the cast to an integer; 2.5
        // frames is an error and is not rounded.
        if (*frames < 0 || *frames > MAX_WAIT_FRAMES || *frames != std::floor(*frames))
            throw CommandError("\"frames\" must be a whole number from 0 to 10000000");
        run = RunFrames(static_cast<std::int64_t>(*frames));
    } else {
        if (*seconds < 0 || *seconds > MAX_WAIT_SECONDS)
            throw CommandError("\"seconds\" must lie in [0, 100000]");
        // Unscaled time: a wait runs on while the game is paused. Frames end near the goal.
        const double end = scene_.time.unscaledTime + *seconds;
        // Stopping within half a headless frame of the goal absorbs rounding in the summed time.
        // With frames of 0.02 s, a wait of 0.1 s runs 5: after the fourth 0.08 + 0.01 is still
        // below 0.1, after the fifth 0.10 + 0.01 is not.
        while (!finished() && scene_.time.unscaledTime + 0.5 * options_.headlessFrameTime < end) {
            Frame();
            ++run;
        }
    }
    Json reply = Brief();
    reply["frames"] = run;
    return reply;
}

// Runs frames until every condition given holds at the same moment, or fails on the timeout or
// when the game quits. The timeout counts unscaled time, so it also runs out while the game is
// paused.
Json Driver::Until(const Json& c) {
    const double timeout = OptionalNumberArg(c, "timeout").value_or(UNTIL_TIMEOUT);
    if (timeout < 0 || timeout > MAX_WAIT_SECONDS)
        throw CommandError("\"timeout\" must lie in [0, 100000] seconds");
    std::vector<int> states;
    if (const Json* s = FindArg(c, "menu_state")) {
        // A single number is treated as a list of one. An empty list adds no state and so does not
        // count as a condition.
        const Json list = s->is_array() ? *s : Json::array({*s});
        for (const Json& v : list) {
            if (!v.is_number_integer())
                throw CommandError("\"menu_state\" must be an integer or a list of them");
            states.push_back(v.get<int>());
        }
    }
    const std::optional<std::string> widget = OptionalStringArg(c, "widget");
    const std::optional<std::string> canvas = OptionalStringArg(c, "canvas");
    const std::optional<bool> finish = OptionalBoolArg(c, "finish");
    if (states.empty() && !widget && !canvas && !finish)
        throw CommandError(
            "until needs a condition: \"menu_state\", \"widget\", \"canvas\" or \"finish\"");

    // The listed menu states are alternatives, of which one has to match; the different kinds of
    // condition all have to hold. Conditions that were not given are skipped.
    auto met = [&] {
        const ManagerMenu* menu = refs_.manager_menu;
        if (!states.empty() &&
            (!menu || std::find(states.begin(), states.end(), menu->state()) == states.end()))
            return false;
        if (widget) {
            const auto shown = ShownWidgets(Ui());
            if (std::none_of(shown.begin(), shown.end(), [&](const ShownWidget& w) {
                    return WidgetName(*w.widget) == *widget;
                }))
                return false;
        }
        if (canvas) {
            const GameObject* object = scene_.Find(*canvas);
            if (!object || !object->activeInHierarchy()) return false;
        }
        // "finish" false is a condition too: it waits for a level that is not finished. Without a
        // level neither value can be met.
        if (finish && (!refs_.game_level || refs_.game_level->is_finish != *finish)) return false;
        return true;
    };
    const double end = scene_.time.unscaledTime + timeout;
    std::int64_t run = 0;
    // Tested before any frame, so a condition that already holds replies with 0 frames, and a
    // timeout of 0 is a plain check of the present state.
    bool ok = met();
    while (!ok && !finished() && scene_.time.unscaledTime < end) {
        Frame();
        ++run;
        ok = met();
    }
    // Decided by the condition alone: if it is met in the very frame in which the game quits, the
    // command still succeeds.
    if (!ok) {
        // The message repeats the conditions as the script gave them, without the command's name,
        // so that a failed line in a long script can be recognised.
        Json what = c;
        what.erase("cmd");
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", timeout);
        const std::string why = finished()
                                    ? "the game quit while waiting for "
                                    : "timed out after " + std::string(seconds) + " s waiting for ";
        throw CommandError(why + what.dump() + " (menu state " +
                           std::to_string(Brief()["menu_state"].get<int>()) + ")");
    }
    Json reply = Brief();
    reply["frames"] = run;
    return reply;
}

// [SECTION] Reading back: state, widgets, screenshot

Json Driver::State(const Json&) {
    return StateJson(scene_, refs_);
}

Json Driver::Widgets(const Json&) {
    return Json{{"widgets", WidgetsJson(Ui())}};
}

Json Driver::Screenshot(const Json& c) {
    const std::string file = StringArg(c, "file");
    Renderer* renderer = scene_.GetService<Renderer>();
    if (options_.headless || !renderer)
        throw CommandError("screenshot needs a window (run without --headless)");
    std::error_code ec;
    // An older picture of that name would make the check below pass even if nothing was written,
    // so it is removed first. With the error code, a file that does not exist is no failure.
    std::filesystem::remove(file, ec);
    renderer->RequestScreenshot(file);
    // The request is served by drawing, so one frame has to run before the file is looked for. If
    // the game has already finished, no frame runs and the command reports an error.
    RunFrames(1);
    if (!std::filesystem::exists(file, ec)) throw CommandError("could not write " + Quoted(file));
    Json reply = Brief();
    reply["file"] = file;
    return reply;
}

// [SECTION] Autopilot and quit

Json Driver::Autopilot(const Json& c) {
    const std::optional<bool> on = OptionalBoolArg(c, "on");
    if (!on) throw CommandError("autopilot needs \"on\": true or false");
    Input& input = InputService();
    // A running autopilot is removed for "on" true as well, so switching on twice starts a fresh
    // one. The mobile setting is put back before it is saved again below; otherwise the second
    // start would save the autopilot's own true and the original value would be lost.
    if (autopilot_) {
        scene_.Destroy(autopilot_.Get());  // lets go of its pedals and tilt
        autopilot_.Reset();
        input.SetMobile(mobile_before_autopilot_);
    }
    if (*on) {
        // It drives through the phone controls, as on a phone.
        mobile_before_autopilot_ = input.mobile();
        input.SetMobile(true);
        GameObject& object = scene_.CreateObject("driver-autopilot");
        // The full name is needed because inside this class plain Autopilot means the command's
        // member function.
        auto& pilot = object.AddComponent<::tt::Autopilot>();
        pilot.manager_menu = refs_.manager_menu;
        pilot.game_level = refs_.game_level;
        autopilot_ = &object;
    }
    Json reply = Brief();
    reply["autopilot"] = *on;
    return reply;
}

Json Driver::Quit(const Json&) {
    // Only sets a flag that finished() reports, so this command still gets its reply and no
    // further frames are run.
    quit_ = true;
    return Brief();
}

}  // namespace tt::driver
