// CarSound: thirteen sounds of the player's car. The game reads and writes their volumes;
// every physics step the drivetrain has the component work out what drives each sound
// (level 0..1 and pitch), so that the audio layer plays gain() = volume × level.
// One-shot sounds (crashes, ABS and shift clicks, the engine start) also count their events.
#pragma once

#include <array>

#include "platform/engine/Component.h"

namespace tt {

class Drivetrain;
class Rigidbody;

class CarSound : public Component {
  public:
    enum Id {
        ENGINE_THROTTLE,
        ENGINE_NO_THROTTLE,
        START_ENGINE,
        TRANSMISSION,
        TRANSMISSION_REVERSE,
        BRAKE_NOISE,
        SKID,
        CRASH_HIGH,
        CRASH_LOW,
        SCRAPE_NOISE,
        ABS_TRIGGER,
        SHIFT_TRIGGER,
        WIND,
        COUNT
    };

    // [SECTION] Volumes, 0..1, read and written by the game
    float engineThrottleVolume = 0.8f;
    float engineNoThrottleVolume = 0.6f;
    float startEngineVolume = 0.7f;
    float transmissionVolume = 0.3f;
    float transmissionVolumeReverse = 0.4f;
    float brakeNoiseVolume = 0.3f;
    float skidVolume = 0.7f;
    float crashHighVolume = 1.0f;
    float crashLowVolume = 0.7f;
    float scrapeNoiseVolume = 0.6f;
    float ABSTriggerVolume = 0.4f;
    float shiftTriggerVolume = 0.5f;
    float windVolume = 0.4f;

    float& volume(Id id);
    float volume(Id id) const;
    static const char* Name(Id id);

    // [SECTION] Drivers of the last step
    float level(Id id) const { return level_[id]; }  // 0..1, what the car makes of it
    float pitch(Id id) const { return pitch_[id]; }  // 1 at the recorded pitch
    float gain(Id id) const { return volume(id) * level_[id]; }
    int events(Id id) const { return events_[id]; }  // one-shots started so far

    // Thresholds of the impact sounds, m/s of relative speed.
    static constexpr float CRASH_LOW_SPEED = 1.0f;
    static constexpr float CRASH_HIGH_SPEED = 8.0f;

    // Called by the drivetrain at the end of every physics step.
    void Step(const Drivetrain& drivetrain, const Rigidbody& body, float dt);
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void Fire(Id id, float level);
    std::array<float, COUNT> level_{};
    std::array<float, COUNT> pitch_{};
    std::array<int, COUNT> events_{};
    float throttle_smooth_ = 0.0f;
    float abs_click_timer_ = 0.0f;
    int last_shift_count_ = 0;
    bool was_starting_ = false;
};

}  // namespace tt
