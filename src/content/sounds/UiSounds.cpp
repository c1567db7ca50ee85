/*
 * Synthesises two mono clips sample by sample from decaying layers. The click sums filtered noise
 * and two sines; the chime adds the sine partials of four overlapping notes into a dry buffer,
 * then passes it once through a reverb. Both finish with FadeEnds and then Normalize, so the level
 * is set on the faded signal.
 */
#include "content/sounds/UiSounds.h"

#include <cmath>

#include "platform/audio/Synth.h"

namespace tt::sounds {

using namespace synth;

std::vector<float> ButtonClick(int rate) {
    const std::size_t n = std::size_t(BUTTON_CLICK_SECONDS * rate);
    std::vector<float> out(n);
    Noise noise(0xC11C);
    Biquad snap = Biquad::BandPass(3800.0f, 1.2f, float(rate));
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / float(rate);
        const float transient = snap(noise()) * Strike(t, 0.0002f, 0.0025f);
        const float body = std::sin(TWO_PI * 1450.0f * t) * Strike(t, 0.0004f, 0.007f);
        const float thump = std::sin(TWO_PI * 190.0f * t) * Strike(t, 0.001f, 0.012f);
        // The gains add up to 2.4, so the sum is not held within 1 here; Normalize sets the final
        // level.
        out[i] = 1.6f * transient + 0.45f * body + 0.35f * thump;
    }
    FadeEnds(out, float(rate), 0.0f, 0.01f);
    Normalize(out, 0.7f);
    return out;
}

std::vector<float> AchievementChime(int rate) {
    const std::size_t n = std::size_t(ACHIEVEMENT_CHIME_SECONDS * rate);
    std::vector<float> dry(n, 0.0f);
    // C6, E6, G6 and C7, each struck a little after the one before, the last held longest.
    struct Note {
        float midi, at, decay, level;
    };
    const Note notes[] = {{84, 0.00f, 0.45f, 0.8f},
                          {88, 0.09f, 0.45f, 0.8f},
                          {91, 0.18f, 0.50f, 0.85f},
                          {96, 0.30f, 0.90f, 1.0f}};
    // A glockenspiel-like bar: a strong fundamental and a few faster-dying partials.
    struct Partial {
        float ratio, level, decay;
    };
    const Partial partials[] = {{1.0f, 1.0f, 1.0f},
                                {2.0f, 0.25f, 0.5f},
                                {3.0f, 0.12f, 0.35f},
                                {4.16f, 0.08f, 0.2f},
                                {5.43f, 0.05f, 0.12f}};
    for (const Note& note : notes) {
        const float f = Midi(note.midi);
        const std::size_t from = std::size_t(note.at * rate);
        for (const Partial& p : partials) {
            const float tau = note.decay * p.decay;
            // A partial stops after seven decay times or at the clip's end. The last note's top
            // partial has tau 0.9 * 0.12 = 0.108 s and runs 0.756 s; the first note's fundamental
            // would run 3.15 s and is cut at 1.8 s. A note must start before the clip ends, or the
            // unsigned n - from wraps.
            const std::size_t length = std::min(n - from, std::size_t(tau * 7.0f * rate));
            const float w = TWO_PI * f * p.ratio / float(rate);
            for (std::size_t i = 0; i < length; ++i) {
                const float t = float(i) / float(rate);
                dry[from + i] +=
                    note.level * p.level * std::sin(w * float(i)) * Strike(t, 0.0015f, tau);
            }
        }
    }
    Reverb room(float(rate), 0.55f, 0.35f);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = dry[i] + 0.35f * room(dry[i]);
    FadeEnds(out, float(rate), 0.0f, 0.2f);
    Normalize(out, 0.8f);
    return out;
}

}  // namespace tt::sounds
