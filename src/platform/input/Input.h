// Input: keys, named axes and buttons, game controllers and the accelerometer (SDL2).
//
// Index
//   [SECTION] Key codes
//   [SECTION] Options
//   [SECTION] Input service
//
// Every frame, OnFrameBegin polls SDL's events (when it owns the pump), forwards each event to
// the listeners (window, UI), and then takes a snapshot: what is held, what went down since the
// last snapshot, the axes and the accelerometer. Between two snapshots every read returns the
// same values. Tests and the autopilot inject values that add to the devices'.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Service.h"

union SDL_Event;

namespace tt {

// [SECTION] Key codes
// The three keys the game asks for by number. Any other key is named by its SDL key code.
struct KeyCode {
    static constexpr int Escape = 27;  // also Android's back button and a pad's Back button
    static constexpr int Home = 278;
    static constexpr int Menu = 319;  // Android's menu key, the keyboard's application key
};

// Names of the axes and buttons the car reads.
struct InputNames {
    static constexpr std::string_view THROTTLE = "Throttle";
    static constexpr std::string_view BRAKE = "Brake";
    static constexpr std::string_view HORIZONTAL = "Horizontal";
    static constexpr std::string_view HANDBRAKE = "Handbrake";
    static constexpr std::string_view CLUTCH = "Clutch";
    static constexpr std::string_view SHIFT_UP = "ShiftUp";
    static constexpr std::string_view SHIFT_DOWN = "ShiftDown";
    static constexpr std::string_view START_ENGINE = "StartEngine";
    // A dialog's default button: Return, the keypad's Enter or a pad's A.
    static constexpr std::string_view SUBMIT = "Submit";
    // The H-pattern shifter's positions, gear index 0..7.
    static constexpr std::array<std::string_view, 8> GEARS = {
        "reverse", "neutral", "first", "second", "third", "fourth", "fifth", "sixth"};
};

// [SECTION] Options
struct InputOptions {
    bool devices = true;     // open SDL's game controllers and accelerometer
    bool pumpEvents = true;  // poll SDL's event queue in OnFrameBegin (else call HandleEvent)
    bool mobile = false;     // the phone path: on-screen controls and tilt steering
};

// [SECTION] Input service
class Input : public Service {
  public:
    explicit Input(InputOptions options = {});
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Keys: KeyCode values or SDL key codes.
    bool GetKey(int key) const;      // held at the last snapshot
    bool GetKeyDown(int key) const;  // went down since the snapshot before

    // Named axes and buttons; unknown names read 0 / false.
    float GetAxisRaw(std::string_view name) const;  // -1..1 (pedals 0..1), no smoothing
    // The axis's value comes from keys or pad buttons (on or off), not from a stick or trigger.
    bool GetAxisDigital(std::string_view name) const;
    bool GetButton(std::string_view name) const;      // held
    bool GetButtonDown(std::string_view name) const;  // went down since the snapshot before
    // GetButtonDown for one taker per press: true once per snapshot, then false to the rest.
    bool TakeButtonDown(std::string_view name);

    // The accelerometer in units of gravity, turned into the display's axes: x grows toward
    // the screen's right edge. At rest the reading points away from the ground, so a device
    // whose right edge is tilted down reads a negative x; accelerationX() is the steering
    // value: positive when the right edge is down. Without a sensor, in the phone path, the
    // keys [ and ] (or a pad's stick) tilt an emulated device.
    Vec3 acceleration() const { return acceleration_; }
    float accelerationX() const { return -acceleration_.x; }
    bool hasAccelerometer() const { return sensor_ != nullptr; }

    bool mobile() const { return options_.mobile; }
    void SetMobile(bool on) { options_.mobile = on; }
    int controllerCount() const { return static_cast<int>(pads_.size()); }

    // Events. A caller that polls SDL itself hands every event here.
    void HandleEvent(const SDL_Event& event);
    using Listener = std::function<void(const SDL_Event&)>;
    int AddListener(Listener listener);  // returns an id for RemoveListener
    void RemoveListener(int id);

    // Injection (tests, autopilot): adds to the devices' values until changed or cleared.
    void InjectAxis(std::string_view name, float value);
    void InjectButton(std::string_view name, bool held);
    void InjectKey(int key, bool held);
    void InjectAcceleration(const Vec3& gravityUnits);  // replaces the sensor's reading
    void ClearInjected();

    // Takes the snapshot; OnFrameBegin calls it after the events.
    void Snapshot();
    void OnFrameBegin() override;

    static constexpr float STICK_DEAD_ZONE = 0.12f;  // fraction of the stick's travel
    static constexpr float TILT_EMULATED = 0.8f;     // gravity units of the emulated tilt
    static constexpr int TILT_LEFT_KEY = '[';
    static constexpr int TILT_RIGHT_KEY = ']';

  private:
    struct Pad;
    void OpenPad(int deviceIndex);
    void ClosePad(int instanceId);
    void OpenSensor();
    struct AxisValue {
        float value;
        bool digital;
    };
    AxisValue DeviceAxis(int index) const;
    bool DeviceButton(int index) const;
    static int Translate(int sdlKey);

    InputOptions options_;
    bool sdl_ = false;
    void* sensor_ = nullptr;  // SDL_Sensor*
    std::vector<std::unique_ptr<Pad>> pads_;
    std::unordered_set<int> keys_held_;     // from events
    std::unordered_set<int> keys_pressed_;  // went down since the last snapshot
    std::unordered_set<int> keys_injected_;
    std::unordered_set<int> snap_held_, snap_down_, snap_prev_injected_;
    std::unordered_map<std::string, float> axes_injected_;
    std::unordered_map<std::string, bool> buttons_injected_;
    bool has_injected_acceleration_ = false;
    Vec3 injected_acceleration_{0.0f};
    Vec3 acceleration_{0.0f};
    std::vector<float> axes_;  // by axis index, at the last snapshot
    std::vector<bool> axes_digital_;
    std::vector<bool> buttons_, buttons_prev_, buttons_pressed_, buttons_down_, buttons_taken_;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_listener_ = 1;
};

}  // namespace tt
