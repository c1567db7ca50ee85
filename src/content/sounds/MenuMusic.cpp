// "Coast Road": the score, then the instruments that play it.
//
// Index
//   [SECTION] Score
//   [SECTION] Instruments
//   [SECTION] Mix
#include "content/sounds/MenuMusic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/Synth.h"

namespace tt::sounds {

using namespace synth;

namespace {

// [SECTION] Score
// Times in beats from the start of the loop; four beats a bar.

constexpr double BEAT = 60.0 / MUSIC_TEMPO;
constexpr float TAIL = 3.0f;  // seconds of ringing past the end, folded into the start

struct Note {
    float beat, length;
    int midi;
    float velocity = 1.0f;
};

// One chord a bar: the pad's notes (middle register) and the bass root.
struct Chord {
    std::array<int, 4> pad;  // 0: no fourth note
    int bass;
};

constexpr Chord D{{62, 66, 69, 0}, 38}, Dmaj7{{62, 66, 69, 73}, 38}, A{{61, 64, 69, 0}, 33},
    Bm{{59, 62, 66, 0}, 35}, Bm7{{59, 62, 66, 69}, 35}, G{{59, 62, 67, 0}, 31},
    Gmaj7{{59, 62, 66, 67}, 31}, Em{{59, 64, 67, 0}, 40};

// Intro, A, B, A again, outro; the outro's last A leads back to the intro's D.
const std::array<Chord, MUSIC_BARS> CHORDS = {Dmaj7, Bm7, Gmaj7, A,                // intro
                                              D,     A,   Bm,    G, D,  A, G,  A,  // A
                                              Bm,    G,   D,     A, Bm, G, Em, A,  // B
                                              D,     A,   Bm,    G, D,  A, G,  A,  // A again
                                              Gmaj7, A,   Dmaj7, A};               // outro

enum Section { INTRO = 0, PART_A = 4, PART_B = 12, PART_A2 = 20, OUTRO = 28 };

// The tune of part A, in eighths from the part's start: (start, length, note).
constexpr int TUNE_A[][3] = {
    {0, 2, 78},  {2, 1, 81},  {3, 1, 78},  {4, 2, 76},  {6, 2, 74},                // D
    {8, 3, 76},  {11, 1, 73}, {12, 2, 76}, {14, 2, 69},                            // A
    {16, 2, 74}, {18, 1, 78}, {19, 1, 74}, {20, 2, 71}, {22, 2, 74},               // Bm
    {24, 4, 71}, {28, 1, 67}, {29, 1, 69}, {30, 2, 71},                            // G
    {32, 2, 78}, {34, 1, 81}, {35, 1, 78}, {36, 2, 81}, {38, 2, 86},               // D
    {40, 3, 85}, {43, 1, 83}, {44, 2, 81}, {46, 2, 76},                            // A
    {48, 1, 74}, {49, 1, 76}, {50, 2, 78}, {52, 1, 79}, {53, 1, 78}, {54, 2, 76},  // G
};
// Part A's last bar: open the first time, home the second.
constexpr int END_A[][3] = {{56, 2, 76}, {58, 2, 73}, {60, 4, 69}};
constexpr int END_A2[][3] = {{56, 2, 76}, {58, 2, 78}, {60, 4, 81}};
// Part B sings longer notes, higher.
constexpr int TUNE_B[][3] = {
    {0, 4, 83},  {4, 2, 81},  {6, 2, 78},                // Bm
    {8, 6, 79},  {14, 2, 83},                            // G
    {16, 4, 81}, {20, 2, 78}, {22, 2, 81},               // D
    {24, 6, 76}, {30, 1, 73}, {31, 1, 76},               // A
    {32, 2, 78}, {34, 2, 83}, {36, 2, 86}, {38, 2, 85},  // Bm
    {40, 6, 83}, {46, 2, 79},                            // G
    {48, 2, 79}, {50, 2, 78}, {52, 2, 76}, {54, 2, 79},  // Em
    {56, 4, 81}, {60, 2, 85}, {62, 2, 88},               // A
};
constexpr int TUNE_OUTRO[][3] = {{0, 4, 78}, {4, 4, 76}, {8, 4, 73}, {12, 4, 76}, {16, 8, 74}};

template <std::size_t N>
void AddTune(std::vector<Note>& notes, const int (&tune)[N][3], int bar, float velocity = 1.0f) {
    for (const auto& n : tune)
        notes.push_back({float(bar * 4) + float(n[0]) * 0.5f, float(n[1]) * 0.5f, n[2], velocity});
}

std::vector<Note> Melody() {
    std::vector<Note> notes;
    AddTune(notes, TUNE_A, PART_A);
    AddTune(notes, END_A, PART_A);
    AddTune(notes, TUNE_B, PART_B);
    AddTune(notes, TUNE_A, PART_A2);
    AddTune(notes, END_A2, PART_A2);
    AddTune(notes, TUNE_OUTRO, OUTRO, 0.8f);
    return notes;
}

// Eighth-note bass: root, root, octave, root, fifth, root, octave, fifth.
std::vector<Note> Bass() {
    constexpr int PATTERN[8] = {0, 0, 12, 0, 7, 0, 12, 7};
    std::vector<Note> notes;
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const bool sparse = bar < PART_A || bar >= OUTRO;  // the intro and outro breathe
        for (int e = 0; e < 8; ++e) {
            if (sparse && e % 2) continue;
            const float accent = e == 0 ? 1.0f : (e % 2 ? 0.7f : 0.85f);
            notes.push_back({float(bar * 4) + 0.5f * float(e), sparse ? 0.9f : 0.45f,
                             CHORDS[bar].bass + PATTERN[e], accent});
        }
    }
    return notes;
}

// The chord's notes an octave up, in eighths, from part B on.
std::vector<Note> Arpeggio() {
    constexpr int ORDER[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    std::vector<Note> notes;
    for (int bar = PART_B; bar < OUTRO; ++bar) {
        const Chord& c = CHORDS[bar];
        const int tones[4] = {c.pad[0] + 12, c.pad[1] + 12, c.pad[2] + 12,
                              c.pad[3] ? c.pad[3] + 12 : c.pad[0] + 24};
        for (int e = 0; e < 8; ++e)
            notes.push_back({float(bar * 4) + 0.5f * float(e), 0.45f, tones[ORDER[e]],
                             e % 4 == 0 ? 0.9f : 0.65f});
    }
    return notes;
}

enum Drum { KICK, SNARE, HAT, OPEN_HAT };
struct Hit {
    float beat;
    Drum drum;
    float velocity;
};

std::vector<Hit> Drums() {
    std::vector<Hit> hits;
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const float b = float(bar * 4);
        const bool full = bar >= PART_A && bar < OUTRO;
        hits.push_back({b, KICK, 1.0f});
        hits.push_back({b + 2.0f, KICK, 0.9f});
        if (full) {
            hits.push_back({b + 2.5f, KICK, 0.6f});
            hits.push_back({b + 1.0f, SNARE, 0.9f});
            hits.push_back({b + 3.0f, SNARE, 0.95f});
        }
        for (int e = 0; e < 8; ++e) {
            const bool open = full && e == 7 && bar % 2 == 1;
            hits.push_back({b + 0.5f * float(e), open ? OPEN_HAT : HAT, e % 2 ? 0.55f : 0.8f});
        }
        // A fill into each part.
        if (bar == PART_A - 1 || bar == PART_B - 1 || bar == PART_A2 - 1 || bar == OUTRO - 1)
            for (float f : {3.25f, 3.5f, 3.75f})
                hits.push_back({b + f, SNARE, 0.5f + 0.15f * f - 0.4f});
    }
    return hits;
}

// [SECTION] Instruments
// Each plays its notes straight into the mix of the whole loop plus the tail: a sample goes
// into the two sides and the reverb's send at its part's own levels.

struct Track {
    std::vector<float>& out;   // the two sides, interleaved
    std::vector<float>& send;  // into the reverb
    int rate;
    float toSend, toLeft, toRight;
    std::size_t size() const { return send.size(); }
    void Add(std::size_t i, float v) {
        send[i] += toSend * v;
        out[2 * i] += toLeft * v;
        out[2 * i + 1] += toRight * v;
    }
};

std::size_t SampleAt(float beat, int rate) {
    return std::size_t(double(beat) * BEAT * rate);
}

// A singing lead: pulse and saw through a soft filter, vibrato after the attack.
void Lead(Track& out, const Note& n) {
    const float r = float(out.rate), f = Midi(float(n.midi));
    const float length = float(n.length * BEAT) * 0.92f, release = 0.15f;
    const std::size_t from = SampleAt(n.beat, out.rate);
    const std::size_t count = std::min(out.size() - from, std::size_t((length + release) * r));
    Oscillator a, b;
    Biquad tone = Biquad::LowPass(2600.0f, 0.9f, r);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / r;
        const float vibrato = 1.0f + 0.006f * std::min(1.0f, std::max(0.0f, t - 0.18f) * 4.0f) *
                                         std::sin(TWO_PI * 5.5f * t);
        a.Advance(f * vibrato, r);
        b.Advance(f * vibrato * 1.004f, r);
        const float env = Adsr(t, length, 0.012f, 0.18f, 0.7f, release);
        out.Add(from + i, 0.22f * n.velocity * env * tone(0.6f * a.Pulse(0.35f) + 0.4f * b.Saw()));
    }
}

// A warm pad: three detuned saws per note, slow in and out, darkened.
void Pad(Track& out, const Chord& c, int bar, float detune) {
    const float r = float(out.rate);
    const float length = float(4 * BEAT), release = 0.6f;
    const std::size_t from = SampleAt(float(bar * 4), out.rate);
    const std::size_t count = std::min(out.size() - from, std::size_t((length + release) * r));
    for (int note : c.pad) {
        if (!note) continue;
        const float f = Midi(float(note));
        Oscillator voices[3];
        const float spread[3] = {1.0f, 1.0f + detune, 1.0f - detune};
        Biquad tone = Biquad::LowPass(1300.0f, 0.7f, r);
        for (std::size_t i = 0; i < count; ++i) {
            const float t = float(i) / r;
            float s = 0.0f;
            for (int v = 0; v < 3; ++v) {
                voices[v].Advance(f * spread[v], r);
                s += voices[v].Saw();
            }
            out.Add(from + i, 0.028f * Adsr(t, length, 0.35f, 0.5f, 0.8f, release) * tone(s));
        }
    }
}

// A plucked bass: saw and square an octave apart, the filter closing after each pluck.
void BassNote(Track& out, const Note& n) {
    const float r = float(out.rate), f = Midi(float(n.midi));
    const float length = float(n.length * BEAT), release = 0.05f;
    const std::size_t from = SampleAt(n.beat, out.rate);
    const std::size_t count = std::min(out.size() - from, std::size_t((length + release) * r));
    Oscillator saw, sub;
    Biquad filter = Biquad::LowPass(900.0f, 1.1f, r);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / r;
        saw.Advance(f, r);
        sub.Advance(f * 0.5f, r);
        if (i % 32 == 0)
            filter.Retune(Biquad::LowPass(250.0f + 1100.0f * std::exp(-t / 0.08f), 1.1f, r));
        const float env = Adsr(t, length, 0.004f, 0.2f, 0.6f, release);
        out.Add(from + i, 0.30f * n.velocity * env * filter(0.7f * saw.Saw() + 0.5f * sub.Pulse()));
    }
}

// An electric piano: a sine carrier with a decaying sine modulator an octave up.
void Piano(Track& out, const Note& n) {
    const float r = float(out.rate), f = Midi(float(n.midi));
    const float length = float(n.length * BEAT), release = 0.3f;
    const std::size_t from = SampleAt(n.beat, out.rate);
    const std::size_t count = std::min(out.size() - from, std::size_t((length + release) * r));
    Oscillator carrier, modulator;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / r;
        modulator.Advance(f * 2.0f, r);
        const float index = 1.8f * std::exp(-t / 0.12f);
        carrier.Advance(f, r);
        const float s = std::sin(TWO_PI * carrier.phase + index * modulator.Sine());
        out.Add(from + i, 0.07f * n.velocity * Adsr(t, length, 0.002f, 0.4f, 0.4f, release) * s);
    }
}

void DrumHit(Track& out, const Hit& h, Noise& noise) {
    const float r = float(out.rate);
    const std::size_t from = SampleAt(h.beat, out.rate);
    const float seconds = h.drum == KICK    ? 0.5f
                          : h.drum == SNARE ? 0.3f
                          : h.drum == HAT   ? 0.08f
                                            : 0.35f;
    const std::size_t count = std::min(out.size() - from, std::size_t(seconds * r));
    Biquad hat = Biquad::HighPass(7000.0f, 0.8f, r), snare = Biquad::HighPass(900.0f, 0.7f, r);
    Biquad snareTop = Biquad::LowPass(8000.0f, 0.7f, r);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / r;
        float s = 0.0f;
        switch (h.drum) {
            case KICK: {
                phase += (48.0f + 110.0f * std::exp(-t / 0.03f)) / r;
                s = 0.9f * std::sin(TWO_PI * phase) * Strike(t, 0.001f, 0.22f) +
                    0.2f * noise() * Strike(t, 0.0002f, 0.003f);
                break;
            }
            case SNARE:
                phase += 190.0f / r;
                s = 0.26f * snareTop(snare(noise())) * Strike(t, 0.001f, 0.11f) +
                    0.3f * std::sin(TWO_PI * phase) * Strike(t, 0.001f, 0.05f);
                break;
            case HAT:
                s = 0.18f * hat(noise()) * Strike(t, 0.0005f, 0.025f);
                break;
            case OPEN_HAT:
                s = 0.15f * hat(noise()) * Strike(t, 0.0005f, 0.14f);
                break;
        }
        out.Add(from + i, h.velocity * s);
    }
}

// [SECTION] Mix

float SoftClip(float x) {
    return std::tanh(x);
}

}  // namespace

std::vector<float> ComposeMenuMusic(std::stop_token stop, int rate) {
    const std::size_t n = std::size_t(MUSIC_SECONDS * rate);
    const std::size_t total = n + std::size_t(TAIL * rate);
    // The parts play straight into the two sides and the reverb's send: a scratch track of
    // the whole loop for each part in turn would cost another 12 MB while the game starts.
    std::vector<float> out(2 * total, 0.0f), send(total, 0.0f);
    auto play = [&](float toSend, float toLeft, float toRight, auto&& render) {
        Track track{out, send, rate, toSend, toLeft, toRight};
        render(track);
        return !stop.stop_requested();
    };

    // Each part looks at the stop between its notes (or bars), so that quitting while the music
    // is being made waits for one note, not a whole part.
    // The lead first, alone and dry into the send, for its echo to read; then into the mix.
    if (!play(1.0f, 0.0f, 0.0f, [&](Track& t) {
            for (const Note& note : Melody())
                if (!stop.stop_requested()) Lead(t, note);
        }))
        return {};
    // The lead's echo, a dotted eighth behind, on the other side.
    const std::size_t echo = std::size_t(0.75 * BEAT * rate);
    std::vector<float> dry(echo, 0.0f), echoes(echo, 0.0f);  // the last echo's worth, rings
    for (std::size_t i = 0; i < total; ++i) {
        const float lead = send[i];
        send[i] = 0.5f * lead;
        out[2 * i] += 0.9f * lead;
        out[2 * i + 1] += 0.7f * lead;
        float& delayed = dry[i % echo];  // the lead one echo ago
        if (i >= echo) {
            float& e = echoes[i % echo];
            e = 0.45f * (delayed + 0.5f * e);
            send[i] += 0.3f * e;
            out[2 * i] += 0.4f * e;
            out[2 * i + 1] += 0.8f * e;
        }
        delayed = lead;
    }
    for (int side = 0; side < 2; ++side)
        if (!play(0.6f, side == 0 ? 1.0f : 0.0f, side == 0 ? 0.0f : 1.0f, [&](Track& t) {
                for (int bar = 0; bar < MUSIC_BARS && !stop.stop_requested(); ++bar)
                    Pad(t, CHORDS[bar], bar, side == 0 ? 0.004f : 0.0055f);
            }))
            return {};
    if (!play(0.0f, 1.0f, 1.0f, [&](Track& t) {
            for (const Note& note : Bass())
                if (!stop.stop_requested()) BassNote(t, note);
        }))
        return {};
    if (!play(0.5f, 0.75f, 0.45f, [&](Track& t) {
            for (const Note& note : Arpeggio())
                if (!stop.stop_requested()) Piano(t, note);
        }))
        return {};
    if (!play(0.15f, 1.0f, 1.0f, [&](Track& t) {
            Noise noise(0xD2);
            for (const Hit& hit : Drums())
                if (!stop.stop_requested()) DrumHit(t, hit, noise);
        }))
        return {};

    Reverb roomL(float(rate), 0.78f, 0.35f, 0.0f), roomR(float(rate), 0.78f, 0.35f, 23.0f);
    for (std::size_t i = 0; i < total; ++i) {
        const float wetL = roomL(send[i]), wetR = roomR(send[i]);
        out[2 * i] += 0.35f * wetL;
        out[2 * i + 1] += 0.35f * wetR;
        if ((i & 0xFFFF) == 0 && stop.stop_requested()) return {};
    }
    send = std::vector<float>();  // freed, not only emptied: the caller converts the result
    // What rings past the end sounds again over the start: the loop has no seam.
    for (std::size_t i = 2 * n; i < 2 * total; ++i) out[i - 2 * n] += out[i];
    out.resize(2 * n);
    // The lead's pulse wave leaves an offset; the master takes it out.
    Biquad dcL = Biquad::HighPass(20.0f, 0.7f, float(rate)), dcR = dcL;
    for (std::size_t i = 0; i < n; ++i) {
        if ((i & 0xFFFF) == 0 && stop.stop_requested()) return {};
        out[2 * i] = 0.8f * SoftClip(1.1f * dcL(out[2 * i]));
        out[2 * i + 1] = 0.8f * SoftClip(1.1f * dcR(out[2 * i + 1]));
    }
    return out;
}

}  // namespace tt::sounds
