/*
 * Computes filter coefficients, runs the reverb and shapes finished buffers. The Biquad factories
 * each build a cookbook response and pass it through Make. Reverb sends each sample through
 * parallel combs, then through the all-passes in series, and its delay lines carry the tail from
 * call to call, so samples must arrive in order.
 */
#include "platform/audio/Synth.h"

#include <algorithm>

namespace tt::synth {

// [SECTION] Filters

Biquad Biquad::Make(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    // Dividing by a0 makes the leading feedback coefficient 1, which is why the per-sample code
    // has no a0 term.
    f.b0_ = b0 / a0, f.b1_ = b1 / a0, f.b2_ = b2 / a0, f.a1_ = a1 / a0, f.a2_ = a2 / a0;
    return f;
}

Biquad Biquad::LowPass(float frequency, float q, float rate) {
    // The cap keeps w below pi, where the sine is still positive and the filter stable; at 44100
    // Hz it is 21609 Hz.
    const float w = TWO_PI * std::min(frequency, 0.49f * rate) / rate;
    const float alpha = std::sin(w) / (2.0f * q), cw = std::cos(w);
    return Make((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::HighPass(float frequency, float q, float rate) {
    const float w = TWO_PI * std::min(frequency, 0.49f * rate) / rate;
    const float alpha = std::sin(w) / (2.0f * q), cw = std::cos(w);
    return Make((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::BandPass(float frequency, float q, float rate) {
    const float w = TWO_PI * std::min(frequency, 0.49f * rate) / rate;
    const float alpha = std::sin(w) / (2.0f * q), cw = std::cos(w);
    return Make(alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha);
}

Biquad Biquad::Peak(float frequency, float q, float gainDb, float rate) {
    const float w = TWO_PI * std::min(frequency, 0.49f * rate) / rate;
    const float alpha = std::sin(w) / (2.0f * q), cw = std::cos(w);
    // The square root of the linear gain, since the centre gain is a * a: for 6 dB, a is about
    // 1.41 and the centre is about doubled.
    const float a = std::pow(10.0f, gainDb / 40.0f);
    return Make(1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a);
}

// [SECTION] Reverb

Reverb::Reverb(float rate, float roomSize, float damping, float spread)
    : feedback_(0.7f + 0.28f * roomSize), damping_(damping) {
    // Freeverb's tunings at 44.1 kHz, scaled to the rate; spread detunes a second channel.
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allpasses[] = {556, 441, 341, 225};
    // Keeps delay times equal at other rates: with no spread, 1116 samples at 44100 Hz become 558
    // at 22050 Hz.
    const float scale = rate / 44100.0f;
    for (int n : combs)
        combs_.push_back({std::vector<float>(std::size_t((float(n) + spread) * scale), 0.0f)});
    for (int n : allpasses)
        allpasses_.push_back({std::vector<float>(std::size_t((float(n) + spread) * scale), 0.0f)});
}

float Reverb::operator()(float x) {
    float out = 0.0f;
    const float in = x * 0.015f;
    for (Comb& c : combs_) {
        const float y = c.line[c.at];
        // A one-pole low-pass inside the feedback loop, so high frequencies die away faster than
        // low ones; more damping gives a darker tail.
        c.store = y * (1.0f - damping_) + c.store * damping_;
        c.line[c.at] = in + c.store * feedback_;
        if (++c.at == c.line.size()) c.at = 0;
        out += y;
    }
    for (AllPass& a : allpasses_) {
        const float b = a.line[a.at];
        // The line must be fed before out is overwritten below, as both steps need the stage's
        // input.
        a.line[a.at] = out + b * 0.5f;
        if (++a.at == a.line.size()) a.at = 0;
        out = b - out;
    }
    return out;
}

// [SECTION] Buffers

void Normalize(std::vector<float>& samples, float peak) {
    float top = 0.0f;
    for (float s : samples) top = std::max(top, std::abs(s));
    // Silence has no peak to scale from, and dividing by zero would spoil the buffer.
    if (top <= 0.0f) return;
    const float k = peak / top;
    for (float& s : samples) s *= k;
}

void FadeEnds(std::vector<float>& samples, float rate, float in, float out) {
    const std::size_t n = samples.size();
    const std::size_t a = std::min(n, std::size_t(in * rate));
    const std::size_t b = std::min(n, std::size_t(out * rate));
    // With a = 4 the gains are 0, 0.25, 0.5 and 0.75. A zero-length fade skips the loop, so
    // nothing is divided by zero. Where fades overlap in a short buffer, both gains apply.
    for (std::size_t i = 0; i < a; ++i) samples[i] *= float(i) / float(a);
    for (std::size_t i = 0; i < b; ++i) samples[n - 1 - i] *= float(i) / float(b);
}

}  // namespace tt::synth
