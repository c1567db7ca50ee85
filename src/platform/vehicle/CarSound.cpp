/*
 * Turns the state of the drivetrain and body into a level and pitch for each sound, then plays
 * them. Step and OnCollisionEnter only update numbers and count one-shot events; Start creates the
 * audio sources, and Update copies the numbers to them. The event counters link the two halves:
 * Update plays a one-shot when its count differs from the one it last played.
 */
#include "platform/vehicle/CarSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {

namespace {

constexpr float ENGINE_PITCH_RPM = 3000.0f;       // engine samples are voiced at this speed
constexpr float THROTTLE_SMOOTHING = 0.15f;       // seconds
constexpr float TRANSMISSION_FULL_SPEED = 30.0f;  // m/s of loudest gear whine
constexpr float BRAKE_FULL_SPEED = 10.0f;
constexpr float SKID_FULL_SPEED = 4.0f;
constexpr float SCRAPE_MIN_SPEED = 0.5f;
constexpr float SCRAPE_FULL_SPEED = 10.0f;
constexpr float CRASH_FULL_SPEED = 25.0f;
constexpr float ONE_SHOT_DECAY = 0.5f;   // seconds for a one-shot's level to fade
constexpr float ABS_CLICK_TIME = 0.08f;  // seconds between ABS clicks
constexpr float WIND_FULL_SPEED = 55.0f;
constexpr float TRANSMISSION_MIN_PITCH = 0.25f;  // the whine's floor near standstill

float Unit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Indexed by Id, so the entries must stay in the enum's order, as must NAMES below.
constexpr float CarSound::*VOLUMES[CarSound::COUNT] = {
    &CarSound::engineThrottleVolume,
    &CarSound::engineNoThrottleVolume,
    &CarSound::startEngineVolume,
    &CarSound::transmissionVolume,
    &CarSound::transmissionVolumeReverse,
    &CarSound::brakeNoiseVolume,
    &CarSound::skidVolume,
    &CarSound::crashHighVolume,
    &CarSound::crashLowVolume,
    &CarSound::scrapeNoiseVolume,
    &CarSound::ABSTriggerVolume,
    &CarSound::shiftTriggerVolume,
    &CarSound::windVolume,
};

constexpr const char* NAMES[CarSound::COUNT] = {
    "engine throttle",
    "engine no throttle",
    "start engine",
    "transmission",
    "transmission reverse",
    "brake noise",
    "skid",
    "crash high",
    "crash low",
    "scrape noise",
    "abs trigger",
    "shift trigger",
    "wind",
};

}  // namespace

float& CarSound::volume(Id id) {
    return this->*VOLUMES[id];
}
float CarSound::volume(Id id) const {
    return this->*VOLUMES[id];
}
const char* CarSound::Name(Id id) {
    return id >= 0 && id < COUNT ? NAMES[id] : "";
}

// These get no looping voice in Start; Update plays them through the one shared source.
bool CarSound::IsOneShot(Id id) {
    return id == START_ENGINE || id == CRASH_HIGH || id == CRASH_LOW || id == ABS_TRIGGER ||
           id == SHIFT_TRIGGER;
}

void CarSound::Fire(Id id, float level) {
    ++events_[id];
    strength_[id] = Unit(level);
    // A weaker hit does not cut short the fading level of a louder one, while strength_ holds the
    // latest hit alone.
    level_[id] = std::max(level_[id], Unit(level));
    pitch_[id] = 1.0f;
}

void CarSound::Step(const Drivetrain& d, const Rigidbody& body, float dt) {
    float speed = std::abs(d.forwardSpeed());
    // A step of 0.05 s keeps 0.9 of the level; steps of 0.5 s or more silence it.
    float fade = std::max(0.0f, 1.0f - dt / ONE_SHOT_DECAY);
    for (Id id : {CRASH_HIGH, CRASH_LOW, SHIFT_TRIGGER}) level_[id] *= fade;

    // Unit caps the share at 1, so a long step lands on the throttle instead of overshooting. A
    // step of 0.03 s closes a fifth of the gap.
    throttle_smooth_ += (d.throttle() - throttle_smooth_) * Unit(dt / THROTTLE_SMOOTHING);
    rpm_ = d.rpm();
    float enginePitch = d.rpm() / ENGINE_PITCH_RPM;
    level_[ENGINE_THROTTLE] = throttle_smooth_;
    // The two engine sets cross-fade: their levels add up to 1.
    level_[ENGINE_NO_THROTTLE] = 1.0f - throttle_smooth_;
    pitch_[ENGINE_THROTTLE] = pitch_[ENGINE_NO_THROTTLE] = enginePitch;

    bool starting = d.engineStarting();
    // Fires only on the step where starting begins; the level then holds at 1 until it ends.
    if (starting && !was_starting_) Fire(START_ENGINE, 1.0f);
    was_starting_ = starting;
    level_[START_ENGINE] = starting ? 1.0f : 0.0f;

    float whine = Unit(speed / TRANSMISSION_FULL_SPEED) * d.clutchEngagement();
    bool reverse = d.gear() == Gear::REVERSE;
    // Neutral silences both whines, and otherwise just one of them can sound.
    level_[TRANSMISSION] = reverse || d.gear() == Gear::NEUTRAL ? 0.0f : whine;
    level_[TRANSMISSION_REVERSE] = reverse ? whine : 0.0f;
    // Without clips there is no reference speed, so the engine's pitch stands in.
    const float whinePitch = clips ? speed / clips->transmissionSpeed : enginePitch;
    pitch_[TRANSMISSION] = pitch_[TRANSMISSION_REVERSE] =
        std::max(TRANSMISSION_MIN_PITCH, whinePitch);

    level_[BRAKE_NOISE] = d.brake() * Unit(speed / BRAKE_FULL_SPEED);
    pitch_[BRAKE_NOISE] = 1.0f;

    float slip = 0.0f;
    // The worst wheel alone sets the skid sound.
    for (int i = 0; i < 4; ++i) slip = std::max(slip, d.wheelSlip(i));
    level_[SKID] = slip * Unit(speed / SKID_FULL_SPEED);
    pitch_[SKID] = 0.8f + 0.4f * slip;

    float rub = body.contactCount() > 0 ? body.contactSpeed() : 0.0f;
    // Rubbing at 5.25 m/s gives 4.75 / 9.5 = 0.5; below 0.5 m/s the result is negative and is
    // clamped to silence.
    level_[SCRAPE_NOISE] = Unit((rub - SCRAPE_MIN_SPEED) / (SCRAPE_FULL_SPEED - SCRAPE_MIN_SPEED));
    pitch_[SCRAPE_NOISE] = 0.8f + 0.4f * level_[SCRAPE_NOISE];

    if (d.absActive()) {
        abs_click_timer_ -= dt;
        if (abs_click_timer_ <= 0.0f) {
            Fire(ABS_TRIGGER, 1.0f);
            abs_click_timer_ = ABS_CLICK_TIME;
        }
        level_[ABS_TRIGGER] = 1.0f;
    } else {
        // Clearing the timer makes the next ABS action click on its first step, then about every
        // 0.08 s.
        abs_click_timer_ = 0.0f;
        level_[ABS_TRIGGER] = 0.0f;
    }

    // Several shifts within one step make a single sound.
    if (d.shiftCount() != last_shift_count_) Fire(SHIFT_TRIGGER, 1.0f);
    last_shift_count_ = d.shiftCount();

    float air = Unit(glm::length(body.velocity()) / WIND_FULL_SPEED);
    // Squared, so wind stays faint at low speed: 27.5 m/s gives 0.25, not 0.5.
    level_[WIND] = air * air;
    pitch_[WIND] = 0.6f + 0.4f * air;
}

void CarSound::OnCollisionEnter(const Collision& c) {
    float s = glm::length(c.relativeVelocity);
    // The harder threshold is tested first, so one impact fires one sound at most. A low crash is
    // scaled by CRASH_HIGH_SPEED and nears full strength just below that threshold.
    if (s >= CRASH_HIGH_SPEED)
        Fire(CRASH_HIGH, s / CRASH_FULL_SPEED);
    else if (s >= CRASH_LOW_SPEED)
        Fire(CRASH_LOW, s / CRASH_HIGH_SPEED);
}

// [SECTION] Voices

std::vector<float> CarSound::LayerWeights(const std::vector<EngineLayer>& layers, float rpm) {
    std::vector<float> w;
    LayerWeights(layers, rpm, w);
    return w;
}

// Fills the caller's vector so its memory can be reused. Layers must rise in rpm and be above 0,
// as the logarithms divide by them. At most two neighbours get a weight.
void CarSound::LayerWeights(const std::vector<EngineLayer>& layers, float rpm,
                            std::vector<float>& w) {
    w.assign(layers.size(), 0.0f);
    if (layers.empty()) return;
    if (rpm <= layers.front().rpm) {
        w.front() = 1.0f;
        return;
    }
    for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
        const float lo = layers[i].rpm, hi = layers[i + 1].rpm;
        if (rpm > hi) continue;
        // Revs are heard on a log scale: the middle between 1000 and 4000 is 2000.
        const float t = std::log(rpm / lo) / std::log(hi / lo);
        // Sine and cosine keep the sum of squares at 1, so loudness holds through the blend: at
        // 2000 rpm between 1000 and 4000 both weights are about 0.71.
        w[i] = std::cos(t * 1.5707964f);
        w[i + 1] = std::sin(t * 1.5707964f);
        return;
    }
    w.back() = 1.0f;
}

void CarSound::Start() {
    if (!clips) return;
    auto loop = [&](const std::shared_ptr<AudioClip>& clip) -> Ref<AudioSource> {
        // A missing clip still takes a slot, which keeps the voices in step with their layers.
        if (!clip) return nullptr;
        auto& source = gameObject().AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        // Loops start silent and run on; Update sets how loud they are.
        source.volume = 0.0f;
        source.Play();
        return &source;
    };
    for (const EngineLayer& l : clips->engineThrottle) throttle_voices_.push_back(loop(l.clip));
    for (const EngineLayer& l : clips->engineNoThrottle)
        no_throttle_voices_.push_back(loop(l.clip));
    for (int i = 0; i < COUNT; ++i) {
        const Id id = static_cast<Id>(i);
        if (id != ENGINE_THROTTLE && id != ENGINE_NO_THROTTLE && !IsOneShot(id))
            loop_voices_[i] = loop(clips->sounds[i]);
    }
    one_shot_voice_ = &gameObject().AddComponent<AudioSource>();
    played_ = events_;  // what happened before the voices were there stays unheard
}

void CarSound::Voice(const std::vector<EngineLayer>& layers, std::vector<Ref<AudioSource>>& voices,
                     float gain) {
    // weights_ is scratch space shared by both engine sets and is overwritten by each call.
    LayerWeights(layers, rpm_, weights_);
    const std::vector<float>& weights = weights_;
    for (std::size_t i = 0; i < voices.size() && i < layers.size(); ++i) {
        if (!voices[i]) continue;
        voices[i]->volume = gain * weights[i];
        // A layer recorded at 2000 rpm plays at pitch 1.5 when the engine turns at 3000.
        voices[i]->pitch = rpm_ / layers[i].rpm;
    }
}

void CarSound::Update() {
    if (!clips) return;
    Voice(clips->engineThrottle, throttle_voices_, gain(ENGINE_THROTTLE));
    Voice(clips->engineNoThrottle, no_throttle_voices_, gain(ENGINE_NO_THROTTLE));
    for (int i = 0; i < COUNT; ++i) {
        const Id id = static_cast<Id>(i);
        if (AudioSource* v = loop_voices_[i].Get()) {
            v->volume = gain(id);
            v->pitch = pitch_[i];
        }
        // Compares counts rather than a flag, so several events between two updates play once, at
        // the strength of the last.
        if (IsOneShot(id) && events_[i] != played_[i]) {
            played_[i] = events_[i];
            if (one_shot_voice_ && clips->sounds[i])
                one_shot_voice_->PlayOneShot(clips->sounds[i], volume(id) * strength_[i]);
        }
    }
}

}  // namespace tt
