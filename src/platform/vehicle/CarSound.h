// CarSound: thirteen sounds of the player's car. The game reads and writes their volumes;
// every physics step the drivetrain has the component work out what drives each sound
// (level 0..1 and pitch), and every frame its voices play gain() = volume × level.
// One-shot sounds (crashes, ABS and shift clicks, the engine start) also count their events
// and play once per event at the volume times the event's strength.
//
// The engine is heard through layers recorded at a few engine speeds: at any rpm the two
// nearest play, pitched to that rpm and cross-faded, so that its timbre moves with the revs.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace tt {

class AudioSource;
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

    float rpm() const { return rpm_; }  // engine speed of the last step

    // Thresholds of the impact sounds, m/s of relative speed.
    static constexpr float CRASH_LOW_SPEED = 1.0f;
    static constexpr float CRASH_HIGH_SPEED = 8.0f;

    // [SECTION] Recordings, set by content before the car starts; none: nothing is heard
    struct EngineLayer {
        std::shared_ptr<AudioClip> clip;  // a loop
        float rpm = 1000.0f;              // the engine speed it was recorded at
    };
    struct Clips {
        std::vector<EngineLayer> engineThrottle, engineNoThrottle;  // by rising rpm
        std::array<std::shared_ptr<AudioClip>, COUNT> sounds;       // the others, by Id
        float transmissionSpeed = 20.0f;  // m/s at which the whine plays as recorded
    };
    std::shared_ptr<const Clips> clips;
    // The weight of each engine layer at rpm (equal-power cross-fade of the two nearest).
    static std::vector<float> LayerWeights(const std::vector<EngineLayer>& layers, float rpm);
    // The same into out, which keeps its storage.
    static void LayerWeights(const std::vector<EngineLayer>& layers, float rpm,
                             std::vector<float>& out);
    static bool IsOneShot(Id id);

    // Called by the drivetrain at the end of every physics step.
    void Step(const Drivetrain& drivetrain, const Rigidbody& body, float dt);
    void OnCollisionEnter(const Collision& collision) override;
    void Start() override;   // the voices
    void Update() override;  // the voices follow the last step

  private:
    void Fire(Id id, float level);
    void Voice(const std::vector<EngineLayer>& layers, std::vector<Ref<AudioSource>>& voices,
               float gain);
    std::array<float, COUNT> level_{};
    std::array<float, COUNT> pitch_{};
    std::array<int, COUNT> events_{};
    std::array<int, COUNT> played_{};      // events voiced so far
    std::array<float, COUNT> strength_{};  // of the last event
    float rpm_ = 0.0f;
    std::vector<Ref<AudioSource>> throttle_voices_, no_throttle_voices_;
    std::vector<float> weights_;  // scratch of Voice
    std::array<Ref<AudioSource>, COUNT> loop_voices_{};
    Ref<AudioSource> one_shot_voice_;
    float throttle_smooth_ = 0.0f;
    float abs_click_timer_ = 0.0f;
    int last_shift_count_ = 0;
    bool was_starting_ = false;
};

}  // namespace tt
