// Driver: plays the running game from commands, through the player's own inputs: pointers
// through the UI's routing to the widget under them, keys and the game controller through the
// input service, tilt as the accelerometer's reading. The game advances only inside commands,
// frame by frame: a fixed 0.02 s per frame headless (the advert network's worker keeping
// step), real time in a window.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/DriverProtocol.h"
#include "app/DriverState.h"
#include "content/Scene.h"
#include "platform/engine/GameObject.h"

namespace tt {
class Input;
class UiSystem;
}  // namespace tt

namespace tt::driver {

struct DriverOptions {
    bool headless = true;
    float headlessFrameTime = 0.02f;  // seconds of unscaled time per headless frame
};

class Driver {
  public:
    Driver(Scene& scene, const GameSceneRefs& refs, DriverOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs one command (an object with "cmd") and returns its reply: "ok", and "error" when
    // it failed. A failed command leaves the game as it was before the step that failed.
    Json Execute(const Json& command);

    // The quit command was given, or the game quit (its exit button, the window closed).
    bool finished() const;

    // One frame of the game; afterStep runs after it.
    void Frame();
    // Runs after every frame and after every input the driver hands the game between frames
    // (a pointer's press or release runs the widget's handlers at once).
    std::function<void()> afterStep;

    // Limits of the waiting commands.
    static constexpr std::int64_t MAX_WAIT_FRAMES = 10'000'000;
    static constexpr double MAX_WAIT_SECONDS = 100'000.0;
    static constexpr double UNTIL_TIMEOUT = 30.0;  // seconds, when the command gives none

  private:
    using Command = Json (Driver::*)(const Json&);
    static const std::map<std::string, Command, std::less<>>& Commands();

    Json Tap(const Json& c);
    Json Press(const Json& c);
    Json Release(const Json& c);
    Json Drag(const Json& c);
    Json Key(const Json& c);
    Json Pad(const Json& c);
    Json Tilt(const Json& c);
    Json Wait(const Json& c);
    Json Until(const Json& c);
    Json State(const Json& c);
    Json Widgets(const Json& c);
    Json Screenshot(const Json& c);
    Json Autopilot(const Json& c);
    Json Quit(const Json& c);

    UiSystem& Ui() const;
    Input& InputService() const;
    // The shown widget of that name that a tap at its centre reaches; throws CommandError
    // saying why not (unknown, not shown, covered, not interactable).
    ShownWidget Reachable(const std::string& name, bool interactable);
    Json Brief() const;  // the fields every acting command replies with
    std::int64_t RunFrames(std::int64_t frames);
    void Stepped() const;
    void Settle();

    Scene& scene_;
    GameSceneRefs refs_;
    DriverOptions options_;
    struct Held {
        std::int64_t pointer;
        float x, y;
    };
    std::map<std::string, Held, std::less<>> held_;  // pressed widgets by name
    std::int64_t next_pointer_ = 1000;  // finger ids; the mouse and the autopilot use others
    bool quit_ = false;
    bool mobile_before_autopilot_ = false;
    Ref<GameObject> autopilot_;  // the object carrying the autopilot, while on
    std::chrono::steady_clock::time_point last_frame_;
};

}  // namespace tt::driver
