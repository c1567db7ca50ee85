// Synth: the building blocks that sounds are made from in code: noise, band-limited
// oscillators, filters, envelopes and a small reverb. Plain value types that process one
// sample at a time; everything is deterministic for a given seed.
//
// Index
//   [SECTION] Noise and oscillators
//   [SECTION] Filters
//   [SECTION] Envelopes
//   [SECTION] Reverb
//   [SECTION] Buffers
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace tt::synth {

inline constexpr float TWO_PI = 2.0f * PI;

// [SECTION] Noise and oscillators

// White noise in -1..1 (xorshift32).
class Noise {
  public:
    explicit Noise(std::uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
    float operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) * (2.0f / 4294967295.0f) - 1.0f;
    }
    float Unit() { return 0.5f * ((*this)() + 1.0f); }  // 0..1

  private:
    std::uint32_t state_;
};

// The band-limited step correction (polyBLEP) for a phase in 0..1 advancing by dt per sample.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A phase in 0..1 with the usual waveforms; Next advances it by frequency / rate.
struct Oscillator {
    float phase = 0.0f;
    float dt = 0.0f;  // the last step, for the band limiting
    void Advance(float frequency, float rate) {
        dt = frequency / rate;
        phase += dt;
        phase -= std::floor(phase);
    }
    float Sine() const { return std::sin(TWO_PI * phase); }
    float Saw() const { return 2.0f * phase - 1.0f - PolyBlep(phase, dt); }
    float Pulse(float width = 0.5f) const {
        float shifted = phase + (1.0f - width);
        shifted -= std::floor(shifted);
        float v = phase < width ? 1.0f : -1.0f;
        return v + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
    }
    float Triangle() const { return 1.0f - 4.0f * std::abs(phase - 0.5f); }
};

// [SECTION] Filters

// A second-order section (the audio-EQ cookbook's forms), transposed direct form II.
class Biquad {
  public:
    static Biquad LowPass(float frequency, float q, float rate);
    static Biquad HighPass(float frequency, float q, float rate);
    static Biquad BandPass(float frequency, float q, float rate);  // 0 dB at the centre
    static Biquad Peak(float frequency, float q, float gainDb, float rate);

    float operator()(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    // Keeps the state, changes the response (sweeps).
    void Retune(const Biquad& other) {
        b0_ = other.b0_, b1_ = other.b1_, b2_ = other.b2_, a1_ = other.a1_, a2_ = other.a2_;
    }

  private:
    static Biquad Make(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// One-pole low-pass: a gentle roll-off, also used to smooth control values.
class OnePole {
  public:
    OnePole() = default;
    OnePole(float frequency, float rate) { SetFrequency(frequency, rate); }
    void SetFrequency(float frequency, float rate) {
        a_ = 1.0f - std::exp(-TWO_PI * frequency / rate);
    }
    float operator()(float x) { return y_ += a_ * (x - y_); }

  private:
    float a_ = 1.0f, y_ = 0.0f;
};

// [SECTION] Envelopes

// Attack, decay to sustain, and release after the gate closes at `length`; t in seconds.
inline float Adsr(float t, float length, float attack, float decay, float sustain, float release) {
    if (t < 0.0f) return 0.0f;
    auto held = [&](float s) {
        if (s < attack) return s / attack;
        s -= attack;
        return s < decay ? 1.0f - (1.0f - sustain) * (s / decay) : sustain;
    };
    if (t < length) return held(t);
    const float r = (t - length) / release;
    return r >= 1.0f ? 0.0f : held(length) * (1.0f - r) * (1.0f - r);
}

// exp(-t / tau) after a linear attack of `attack` seconds.
inline float Strike(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// [SECTION] Reverb

// A small Schroeder–Moorer room: eight damped combs in parallel, four all-passes in series.
class Reverb {
  public:
    explicit Reverb(float rate, float roomSize = 0.8f, float damping = 0.3f, float spread = 0.0f);
    float operator()(float x);

  private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allpasses_;
    float feedback_, damping_;
};

// [SECTION] Buffers

// Scales samples so that the loudest is at peak (nothing for silence).
void Normalize(std::vector<float>& samples, float peak);
// Fades the first and last `seconds` in and out (clicks at the ends of one-shots).
void FadeEnds(std::vector<float>& samples, float rate, float in, float out);
// Semitones above A4 (440 Hz) to a frequency; MIDI note numbers through Midi.
inline float Midi(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

}  // namespace tt::synth
