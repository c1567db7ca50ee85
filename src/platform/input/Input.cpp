// Input: SDL events, game controllers and the accelerometer, read into one snapshot per frame.
//
// Index
//   [SECTION] Bindings
//   [SECTION] Set-up
//   [SECTION] Events
//   [SECTION] Snapshot
//   [SECTION] Reads and injection
//   [SECTION] Virtual game controller
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/input/InputMapping.h"

namespace tt {

// [SECTION] Bindings
namespace {

// Marks an empty slot in the tables below and a failed name lookup. SDL numbers pad axes and
// buttons from 0, so it matches none of them.
constexpr int NONE = -1;

// An axis reads its keys (positive minus negative), a pad axis and pad buttons; the source
// of largest magnitude wins.
struct AxisBinding {
    std::string_view name;
    std::array<int, 2> positive;
    std::array<int, 2> negative;
    int pad_axis;  // SDL_GameControllerAxis or NONE
    bool stick;    // pad axis is a centred stick (dead zone), else a trigger 0..1
    int pad_positive;
    int pad_negative;
};

// A row's position is its index into axes_ and axes_digital_, which the constructor sizes from
// this table.
const std::array<AxisBinding, 5> AXES = {{
    {InputNames::THROTTLE,
     {SDLK_UP, SDLK_w},
     {NONE, NONE},
     SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
     false,
     NONE,
     NONE},
    {InputNames::BRAKE,
     {SDLK_DOWN, SDLK_s},
     {NONE, NONE},
     SDL_CONTROLLER_AXIS_TRIGGERLEFT,
     false,
     NONE,
     NONE},
    {InputNames::HORIZONTAL,
     {SDLK_RIGHT, SDLK_d},
     {SDLK_LEFT, SDLK_a},
     SDL_CONTROLLER_AXIS_LEFTX,
     true,
     SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
     SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {InputNames::HANDBRAKE,
     {SDLK_SPACE, NONE},
     {NONE, NONE},
     NONE,
     false,
     SDL_CONTROLLER_BUTTON_A,
     NONE},
    {InputNames::CLUTCH, {SDLK_c, NONE}, {NONE, NONE}, NONE, false, SDL_CONTROLLER_BUTTON_X, NONE},
}};

struct ButtonBinding {
    std::string_view name;
    std::array<int, 2> keys;
    int pad_button;
};

// Position is the index into all the buttons_ vectors. The gear rows have no pad button, so only
// keys or injection can set them.
const std::array<ButtonBinding, 12> BUTTONS = {{
    {InputNames::SHIFT_UP, {SDLK_e, NONE}, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {InputNames::SHIFT_DOWN, {SDLK_q, NONE}, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {InputNames::START_ENGINE, {SDLK_i, NONE}, SDL_CONTROLLER_BUTTON_Y},
    {InputNames::SUBMIT, {SDLK_RETURN, SDLK_KP_ENTER}, SDL_CONTROLLER_BUTTON_A},
    {InputNames::GEARS[0], {SDLK_r, NONE}, NONE},
    {InputNames::GEARS[1], {SDLK_n, NONE}, NONE},
    {InputNames::GEARS[2], {SDLK_1, NONE}, NONE},
    {InputNames::GEARS[3], {SDLK_2, NONE}, NONE},
    {InputNames::GEARS[4], {SDLK_3, NONE}, NONE},
    {InputNames::GEARS[5], {SDLK_4, NONE}, NONE},
    {InputNames::GEARS[6], {SDLK_5, NONE}, NONE},
    {InputNames::GEARS[7], {SDLK_6, NONE}, NONE},
}};

template <class Table>
int IndexOf(const Table& table, std::string_view name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return static_cast<int>(i);
    return NONE;
}

// A tie keeps a: Strongest(0.5, -0.5) is 0.5, while Strongest(0.5, -0.7) is -0.7.
float Strongest(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

// Holds an open controller but does not close it on destruction, so whoever erases a Pad must call
// SDL_GameControllerClose first. The instance id stays the same while the pad is connected,
// whereas SDL's device indices shift as devices come and go.
struct Input::Pad {
    SDL_GameController* controller = nullptr;
    int instance = -1;
};

// [SECTION] Set-up
Input::Input(InputOptions options)
    : options_(options),
      axes_(AXES.size(), 0.0f),
      axes_digital_(AXES.size(), false),
      buttons_(BUTTONS.size(), false),
      buttons_prev_(BUTTONS.size(), false),
      buttons_pressed_(BUTTONS.size(), false),
      buttons_down_(BUTTONS.size(), false),
      buttons_taken_(BUTTONS.size(), false) {
    // With devices off, sdl_ stays false: OnFrameBegin does not poll the whole queue, and input
    // comes from HandleEvent, injection or a virtual pad.
    if (!options_.devices) return;
    // The accelerometer is read as a sensor, never as a joystick.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        Log("INPUT", "no game controllers or sensors: {}", SDL_GetError());
        return;
    }
    sdl_ = true;
    // Pads present at start arrive as device-added events; open them now so that the first
    // frame already reads them.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenPad(i);
    OpenSensor();
}

// The order matters: pads and sensor are closed while their SDL subsystems still run.
// DetachVirtualPad goes first and erases its pad from pads_, so the loop does not close that
// controller twice. Each flag stands for one successful SDL_InitSubSystem and is matched by one
// quit; sdl_pad_only_ is set only when sdl_ is false, so at most one of the two runs.
Input::~Input() {
    DetachVirtualPad();
    for (auto& pad : pads_) SDL_GameControllerClose(pad->controller);
    pads_.clear();
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    if (sdl_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    if (sdl_pad_only_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index but compares instance ids, because a pad opened by the constructor is
// announced again by a device-added event. The second call finds the id and returns, which keeps
// one entry per pad.
void Input::OpenPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto& pad : pads_)
        if (pad->instance == id) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log("INPUT", "cannot open controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    auto pad = std::make_unique<Pad>();
    pad->controller = gc;
    pad->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    pads_.push_back(std::move(pad));
}

// Takes an instance id, not a device index. An unknown id is ignored, so a removal event that
// arrives after DetachVirtualPad has already closed the pad does no harm.
void Input::ClosePad(int instanceId) {
    auto it = std::find_if(pads_.begin(), pads_.end(),
                           [&](const auto& pad) { return pad->instance == instanceId; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose((*it)->controller);
    pads_.erase(it);
}

// Keeps the first accelerometer that opens and passes over one that fails. If none opens, sensor_
// stays null and Snapshot falls back to the emulated tilt or to zero.
void Input::OpenSensor() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* s = SDL_SensorOpen(i)) {
            sensor_ = s;
            return;
        }
    }
}

// [SECTION] Events
int Input::Translate(int sdlKey) {
    // Key-down and key-up both pass through this mapping, so a key is erased from keys_held_ under
    // the same code it was inserted with.
    switch (sdlKey) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_HOME:
        case SDLK_AC_HOME:
            return KeyCode::Home;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            return sdlKey;
    }
}

// Only gathers state between snapshots; the key and button reads do not change until Snapshot
// runs. Presses are collected apart from held state so that a press and release within one frame
// still counts.
void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat sends further key-down events while a key is held; counting them would
            // make GetKeyDown true again and again.
            if (!e.key.repeat) {
                int key = Translate(e.key.keysym.sym);
                keys_held_.insert(key);
                // Key-up erases from keys_held_ alone, so a quick tap stays here until Snapshot
                // takes it.
                keys_pressed_.insert(key);
            }
            break;
        case SDL_KEYUP:
            keys_held_.erase(Translate(e.key.keysym.sym));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event SDL's "which" is a device index, as OpenPad expects; for the removal
            // below it is an instance id, as ClosePad expects. Without sdl_ only the virtual pad
            // is opened, and AttachVirtualPad does that itself.
            if (sdl_) OpenPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Its axes and buttons are no longer read, so whatever it held is released.
            ClosePad(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // One pad button may serve several rows, so the loop does not stop at the first match.
            // Pad buttons bound to axes are not recorded here: DeviceAxis reads their state at the
            // snapshot.
            for (std::size_t i = 0; i < BUTTONS.size(); ++i)
                if (BUTTONS[i].pad_button == e.cbutton.button) buttons_pressed_[i] = true;
            // Back and Start count as Escape going down but not as held: GetKeyDown sees them for
            // one snapshot, GetKey does not.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ||
                e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                keys_pressed_.insert(KeyCode::Escape);
            break;
        case SDL_WINDOWEVENT:
            // Keys held while the window loses focus never report their release.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys_held_.clear();
            break;
        default:
            break;
    }
    // Listeners run after the state above is updated. AddListener and RemoveListener change this
    // vector, so a listener must not call them from inside its call.
    for (auto& [id, listener] : listeners_) listener(e);
}

int Input::AddListener(Listener listener) {
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer listener.
    listeners_.emplace_back(next_listener_, std::move(listener));
    return next_listener_++;
}

void Input::RemoveListener(int id) {
    std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
}

void Input::OnFrameBegin() {
    // A virtual pad's new values make their events now, not at some later pump.
    if (virtual_pad_) SDL_GameControllerUpdate();
    // With the pump, the whole queue is drained here, virtual pad events included. Otherwise only
    // the controller events are taken, and just when a virtual pad is attached.
    if (sdl_ && options_.pumpEvents) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
    } else if (virtual_pad_) {
        ReadVirtualPadEvents();
    }
    // Comes last so that this frame's events are already in the sets it copies.
    Snapshot();
}

// [SECTION] Snapshot
Input::AxisValue Input::DeviceAxis(int index) const {
    const AxisBinding& b = AXES[index];
    // Reads the snapshot's keys, not the live set, so Snapshot must fill snap_held_ before calling
    // this.
    auto held = [&](int key) { return key != NONE && snap_held_.count(key) > 0; };
    // Opposite keys cancel: Left and Right together give 0. Two keys for the same side still give
    // 1, not 2.
    float keys = 0.0f;
    if (held(b.positive[0]) || held(b.positive[1])) keys += 1.0f;
    if (held(b.negative[0]) || held(b.negative[1])) keys -= 1.0f;
    AxisValue value{keys, true};
    for (const auto& pad : pads_) {
        auto pressed = [&](int button) {
            return button != NONE &&
                   SDL_GameControllerGetButton(pad->controller,
                                               static_cast<SDL_GameControllerButton>(button));
        };
        float v = 0.0f;
        if (b.pad_axis != NONE) {
            // Dividing by 32767 maps a full push to 1; a trigger at 16384 reads about 0.5.
            float raw = SDL_GameControllerGetAxis(pad->controller,
                                                  static_cast<SDL_GameControllerAxis>(b.pad_axis)) /
                        32767.0f;
            v = b.stick ? ApplyDeadZone(raw, STICK_DEAD_ZONE) : std::clamp(raw, 0.0f, 1.0f);
        }
        float buttons =
            (pressed(b.pad_positive) ? 1.0f : 0.0f) - (pressed(b.pad_negative) ? 1.0f : 0.0f);
        // Only a strictly larger magnitude replaces the value, so ties stay with the earlier
        // source. With the Right key held (1) and the stick at -0.7, the result is 1 and digital;
        // with the stick at 0.7 and the d-pad pressed right, the d-pad's 1 wins and the axis turns
        // digital. When everything is at rest the value is 0 and digital.
        if (std::fabs(v) > std::fabs(value.value)) value = {v, false};
        if (std::fabs(buttons) > std::fabs(value.value)) value = {buttons, true};
    }
    return value;
}

// Tells whether a button is held now, by either key or on any open pad. Presses that ended before
// the snapshot are not seen here; Snapshot adds them from buttons_pressed_.
bool Input::DeviceButton(int index) const {
    const ButtonBinding& b = BUTTONS[index];
    for (int key : b.keys)
        if (key != NONE && snap_held_.count(key)) return true;
    if (b.pad_button == NONE) return false;
    for (const auto& pad : pads_)
        if (SDL_GameControllerGetButton(pad->controller,
                                        static_cast<SDL_GameControllerButton>(b.pad_button)))
            return true;
    return false;
}

// Turns the gathered events into the values that reads return until the next call. Keys come first
// because axes and buttons are worked out from them, then buttons, then acceleration. Calling it
// twice without new events ends every "went down", since the second call finds nothing pressed.
void Input::Snapshot() {
    snap_down_ = keys_pressed_;
    keys_pressed_.clear();
    snap_held_ = keys_held_;
    for (int key : keys_injected_) {
        // An injected key goes down once, at the first snapshot that sees it, and not if the
        // device already holds it. Injected over three snapshots, it reads down, held, held.
        // Comparing with the previous injected set is what stops the repeats.
        if (!snap_held_.count(key) && !snap_prev_injected_.count(key)) snap_down_.insert(key);
        snap_held_.insert(key);
    }
    snap_prev_injected_ = keys_injected_;
    // Keys tapped between two snapshots still went down once for the buttons bound to them.
    for (std::size_t i = 0; i < BUTTONS.size(); ++i)
        for (int key : BUTTONS[i].keys)
            if (key != NONE && snap_down_.count(key)) buttons_pressed_[i] = true;

    for (std::size_t i = 0; i < AXES.size(); ++i) {
        // An injected value must be strictly larger in magnitude to win: injecting 0.5 over a held
        // key's 1 changes nothing, and injecting 0 cannot release an axis.
        AxisValue v = DeviceAxis(static_cast<int>(i));
        if (auto it = axes_injected_.find(std::string(AXES[i].name));
            it != axes_injected_.end() && std::fabs(it->second) > std::fabs(v.value))
            v = {it->second, false};  // injected values stand for a stick
        axes_[i] = v.value;
        axes_digital_[i] = v.digital;
    }
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        bool held = DeviceButton(static_cast<int>(i));
        if (auto it = buttons_injected_.find(std::string(BUTTONS[i].name));
            it != buttons_injected_.end())
            held = held || it->second;
        // Either source counts: a recorded press, even if already released, or a change from not
        // held to held. Held over two snapshots, a button is down in the first alone; released and
        // pressed again between them, it is down in both. Injected buttons make no events, so they
        // depend on the comparison with buttons_prev_, which must be updated only after this line.
        bool down = buttons_pressed_[i] || (held && !buttons_prev_[i]);
        buttons_prev_[i] = held;
        buttons_[i] = held;
        buttons_pressed_[i] = down;  // read as "went down" until the next snapshot
    }
    // buttons_pressed_ served as scratch space for this result; it is copied out and then cleared
    // so that the next events start from nothing. Clearing buttons_taken_ lets the new presses be
    // taken.
    buttons_down_ = buttons_pressed_;
    std::fill(buttons_taken_.begin(), buttons_taken_.end(), false);
    std::fill(buttons_pressed_.begin(), buttons_pressed_.end(), false);

    // The first source that applies wins: injected, sensor, emulated tilt, zero.
    if (has_injected_acceleration_) {
        acceleration_ = injected_acceleration_;
    } else if (sensor_) {
        float data[3] = {0, 0, 0};
        // A failed read keeps the acceleration of the snapshot before.
        if (SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor_), data, 3) == 0) {
            Vec3 device(data[0], data[1], data[2]);
            // SDL reports metres per second squared, so a reading of 4.9 becomes about 0.5 of
            // gravity before it is turned to the display's axes.
            acceleration_ = ScreenAcceleration(device / SDL_STANDARD_GRAVITY,
                                               sdl_ ? SDL_GetDisplayOrientation(0) : 0);
        }
    } else if (options_.mobile) {
        // No sensor on this machine: [ and ] (or a pad's stick) tilt an emulated phone.
        const float keys = (snap_held_.count(TILT_RIGHT_KEY) ? 1.0f : 0.0f) -
                           (snap_held_.count(TILT_LEFT_KEY) ? 1.0f : 0.0f);
        float stick = 0.0f;
        for (const auto& pad : pads_)
            stick = Strongest(stick, ApplyDeadZone(SDL_GameControllerGetAxis(
                                                       pad->controller, SDL_CONTROLLER_AXIS_LEFTX) /
                                                       32767.0f,
                                                   STICK_DEAD_ZONE));
        // The sign is flipped because accelerationX() flips it back: ] alone gives x = -0.8 and a
        // steering value of 0.8. Both keys together cancel, which leaves the stick to decide.
        acceleration_ = Vec3(-Strongest(keys, stick) * TILT_EMULATED, 0.0f, 0.0f);
    } else {
        acceleration_ = Vec3(0.0f);
    }
}

// [SECTION] Reads and injection
bool Input::GetKey(int key) const {
    return snap_held_.count(key) > 0;
}
bool Input::GetKeyDown(int key) const {
    return snap_down_.count(key) > 0;
}

float Input::GetAxisRaw(std::string_view name) const {
    int i = IndexOf(AXES, name);
    return i == NONE ? 0.0f : axes_[i];
}

bool Input::GetAxisDigital(std::string_view name) const {
    int i = IndexOf(AXES, name);
    return i != NONE && axes_digital_[i];
}

bool Input::GetButton(std::string_view name) const {
    int i = IndexOf(BUTTONS, name);
    return i != NONE && buttons_[i];
}

bool Input::GetButtonDown(std::string_view name) const {
    int i = IndexOf(BUTTONS, name);
    return i != NONE && buttons_down_[i];
}

// Only this method honours buttons_taken_; GetButtonDown still returns true after a press is
// taken. A taker that must not share a press has to come through here.
bool Input::TakeButtonDown(std::string_view name) {
    int i = IndexOf(BUTTONS, name);
    if (i == NONE || !buttons_down_[i] || buttons_taken_[i]) return false;
    buttons_taken_[i] = true;
    return true;
}

// Takes effect at the next snapshot and stays until changed or cleared. The name is not checked
// against AXES, so an unknown one is stored but has no effect.
void Input::InjectAxis(std::string_view name, float value) {
    axes_injected_[std::string(name)] = value;
}

// Combined with the devices by "or": false ends the injected hold but does not release a button
// held on a device.
void Input::InjectButton(std::string_view name, bool held) {
    buttons_injected_[std::string(name)] = held;
}

void Input::InjectKey(int key, bool held) {
    if (held)
        keys_injected_.insert(key);
    else
        keys_injected_.erase(key);
}

void Input::InjectAcceleration(const Vec3& gravityUnits) {
    has_injected_acceleration_ = true;
    injected_acceleration_ = gravityUnits;
}

// The current snapshot keeps its values; injected holds end at the next one.
void Input::ClearInjected() {
    axes_injected_.clear();
    buttons_injected_.clear();
    keys_injected_.clear();
    has_injected_acceleration_ = false;
}

// [SECTION] Virtual game controller

bool Input::AttachVirtualPad() {
    if (virtual_pad_) return true;
    // SDL drops pad presses while the window lacks the focus; a scripted pad plays without it
    // (an offscreen window never has it).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Reached when the constructor started no SDL devices. The flag keeps a second attach from
    // starting the subsystem again and tells the destructor to quit it.
    if (!sdl_ && !sdl_pad_only_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log("INPUT", "no game controllers: {}", SDL_GetError());
            return false;
        }
        sdl_pad_only_ = true;
    }
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        Log("INPUT", "cannot attach a virtual controller: {}", SDL_GetError());
        return false;
    }
    // The device index may shift later, so the instance id is what identifies the pad from here
    // on.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    OpenPad(index);
    // OpenPad returns nothing, so success is judged by finding the id in pads_.
    for (auto& pad : pads_)
        if (pad->instance == id) {
            // This joystick belongs to the controller in pads_ and is valid only while that pad
            // stays open.
            virtual_pad_ = SDL_GameControllerGetJoystick(pad->controller);
            virtual_pad_instance_ = id;
            return true;
        }
    // The pad could not be opened, so the device just attached is removed again.
    SDL_JoystickDetachVirtual(index);
    return false;
}

// Closes the controller before removing its device, and looks the device index up afresh from the
// instance id. Does nothing when no pad is attached.
void Input::DetachVirtualPad() {
    if (!virtual_pad_) return;
    ClosePad(virtual_pad_instance_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == virtual_pad_instance_) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    virtual_pad_ = nullptr;
    virtual_pad_instance_ = -1;
}

bool Input::SetVirtualPadAxis(int axis, float value) {
    if (!virtual_pad_ || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return false;
    const bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Triggers run from 0 to 1 and sticks from -1 to 1; values beyond are cut to the end.
    const float v = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    // Sint16 reaches one step further below zero, hence two factors: -1 gives -32768, 1 gives
    // 32767, and 0.5 is cut to 16383. The new value shows in the axes after the next OnFrameBegin.
    const auto raw = static_cast<Sint16>(v < 0.0f ? v * 32768.0f : v * 32767.0f);
    return SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(virtual_pad_), axis, raw) == 0;
}

bool Input::SetVirtualPadButton(int button, bool down) {
    if (!virtual_pad_ || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
    return SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(virtual_pad_), button,
                                        down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

// Without the caller's pump nobody reads the pad's events: hand them (Back as the back key,
// device removal) to HandleEvent as the pump would.
void Input::ReadVirtualPadEvents() {
    SDL_Event events[32];
    int n = 0;
    // Takes only the joystick and controller range of event types, in batches of 32, and leaves
    // keyboard and window events queued for the caller. An empty range gives 0 and an error a
    // negative number; both end the loop.
    while ((n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION,
                               SDL_CONTROLLERSENSORUPDATE)) > 0)
        for (int i = 0; i < n; ++i) HandleEvent(events[i]);
}

}  // namespace tt
