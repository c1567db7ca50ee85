#include "content/sounds/CarSounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"

namespace tt::sounds {

using namespace synth;

namespace {

constexpr double ENGINE_LOOP_TARGET = 1.0;  // seconds, rounded to whole engine cycles
constexpr float THROTTLE_RMS = 0.20f;
constexpr float COAST_RMS = 0.13f;
constexpr float PEAK = 0.95f;

// Scales to an RMS level, then down again if a peak would clip.
void Level(std::vector<float>& s, float rms) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    if (s.empty() || sum <= 0.0) return;
    const float k = rms / float(std::sqrt(sum / double(s.size())));
    float top = 0.0f;
    for (float& v : s) top = std::max(top, std::abs(v *= k));
    if (top > PEAK)
        for (float& v : s) v *= PEAK / top;
}

// A seamless loop of `seconds` from a generator of samples: the tail past the end is faded
// into the start (equal power, for noise).
std::vector<float> Loop(double seconds, double fade, int rate,
                        const std::function<float(float t)>& sample) {
    const std::size_t n = std::size_t(seconds * rate), f = std::size_t(fade * rate);
    std::vector<float> raw(n + f);
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = sample(float(i) / float(rate));
    std::vector<float> out(raw.begin(), raw.begin() + long(n));
    for (std::size_t i = 0; i < f; ++i) {
        const float t = float(i) / float(f);
        out[i] = raw[i] * std::sqrt(t) + raw[n + i] * std::sqrt(1.0f - t);
    }
    return out;
}

// A pressure pulse of the exhaust: a steep rise and an exponential fall. Beyond 80 time
// constants a term is below any sample's resolution, and exp of a larger argument underflows
// through the maths library's slow error path: most of a loop's samples would take it.
float Pulse(float t, float rise, float fall) {
    constexpr float GONE = 80.0f;
    if (t < 0.0f || t > GONE * fall) return 0.0f;
    return (1.0f - std::exp(-std::min(t / rise, GONE))) * std::exp(-t / fall);
}

// Random numbers tied to an index, so loops repeat exactly.
float Hash(std::uint32_t seed, std::uint32_t i) {
    std::uint32_t x = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return float(x) * (2.0f / 4294967295.0f) - 1.0f;  // -1..1
}

// Smooth random wander in -1..1 at about `rate` changes per second, repeating every `period`
// seconds when period is a whole number of changes.
float Wander(std::uint32_t seed, float t, float rate, int period = 1 << 20) {
    const float x = t * rate;
    const int i = int(std::floor(x));
    const float f = x - float(i), s = f * f * (3.0f - 2.0f * f);
    const float a = Hash(seed, std::uint32_t(i % period)),
                b = Hash(seed, std::uint32_t((i + 1) % period));
    return a + (b - a) * s;
}

}  // namespace

// [SECTION] Engine

std::array<float, 3> EngineLayerRpms(const EngineVoice& v) {
    const float low = v.idleRpm * 1.15f, high = v.redLineRpm * 0.85f;
    return {low, std::sqrt(low * high), high};
}

double EngineLoopSeconds(float rpm) {
    const double cycle = 120.0 / rpm;  // two revolutions
    return std::max(4.0, std::round(ENGINE_LOOP_TARGET / cycle)) * cycle;
}

// The engine is its exhaust: each firing sends a pressure pulse down the pipe, whose
// reflection returns a moment later inverted; the train of pulses rings the silencer's body
// and is darkened by it, more when coasting. The firing rate (rpm / 120 × cylinders) and its
// harmonics are what the ear hears as the engine's note; the small differences between
// cylinders add the half orders that make it sound mechanical rather than electronic. Under
// load each firing also carries a burst of combustion noise and the intake roars.
std::vector<float> EngineLoop(const EngineVoice& v, float rpm, bool load, int rate) {
    const double seconds = EngineLoopSeconds(rpm);
    const double cycle = 120.0 / rpm;
    const int cycles = int(std::lround(seconds / cycle));
    const std::size_t n = std::size_t(std::lround(seconds * rate));
    const float r = float(rate);
    const float firingPeriod = float(cycle) / float(v.cylinders);
    const float fall = std::clamp(0.28f * firingPeriod, 0.0012f, 0.010f);
    const float rise = 0.00022f;
    const float reach = v.pipe + 7.0f * fall;  // seconds a pulse lasts

    // Two periods of excitation; the second, with the filters settled, is the loop.
    std::vector<float> pressure(2 * n, 0.0f), combustion(2 * n, 0.0f), knock(2 * n, 0.0f);
    const int firings = cycles * v.cylinders;
    const float roughness = load ? v.rough : v.rough * 2.5f;
    for (int k = 0; k < 2 * firings; ++k) {
        const std::uint32_t id = std::uint32_t(k % firings);
        const int cylinder = k % v.cylinders;
        const float jitter = 0.04f * roughness * Hash(v.seed + 11, id);
        const float at = (float(k) + jitter) * firingPeriod;
        float amplitude = (1.0f + v.rough * Hash(v.seed, std::uint32_t(cylinder))) *
                          (1.0f + 0.6f * roughness * Hash(v.seed + 3, id));
        if (!load) amplitude *= 0.55f;
        const std::size_t from = std::size_t(std::max(0.0f, at * r));
        const std::size_t to = std::min(2 * n, std::size_t((at + reach) * r) + 1);
        Noise noise(0x5EED + id * 7919u);
        for (std::size_t i = from; i < to; ++i) {
            const float t = float(i) / r - at;
            const float p = Pulse(t, rise, fall);
            pressure[i] += amplitude * (p - 0.45f * Pulse(t - v.pipe, rise, fall));
            if (load) combustion[i] += amplitude * p * noise();
            if (v.diesel) knock[i] += amplitude * noise() * Pulse(t, 0.0001f, 0.0011f);
        }
    }

    Biquad dc = Biquad::HighPass(28.0f, 0.7f, r);
    Biquad body = Biquad::Peak(v.exhaust, 1.4f, 9.0f, r);
    Biquad body2 = Biquad::Peak(v.exhaust * 3.3f, 2.0f, 4.0f, r);
    Biquad dark = Biquad::LowPass(load ? 1300.0f + 2200.0f * v.bark : 620.0f, 0.8f, r);
    Biquad roll = Biquad::LowPass(5000.0f, 0.7f, r);
    Biquad rasp = Biquad::BandPass(1300.0f + 900.0f * v.bark, 0.7f, r);
    Biquad clatter = Biquad::BandPass(2900.0f, 1.5f, r);
    Biquad intake = Biquad::LowPass(260.0f, 0.7f, r);
    Biquad tick = Biquad::HighPass(4500.0f, 0.7f, r);
    // Noise for the intake and the valve train, repeating with the loop.
    std::vector<float> table(n);
    Noise noise(v.seed * 31u + 7u);
    for (float& s : table) s = noise();
    const float camRate = float(rpm) / 120.0f * float(v.cylinders) * 2.0f;  // valve openings

    std::vector<float> out(n);
    OnePole follow(40.0f, r);
    for (std::size_t i = 0; i < 2 * n; ++i) {
        float s = roll(dark(body2(body(dc(pressure[i])))));
        const float envelope = follow(std::abs(pressure[i]));
        if (load) {
            s += 0.55f * v.bark * rasp(combustion[i]);
            s += 0.9f * intake(table[i % n]) * (0.4f + envelope);
        }
        if (v.diesel) s += 0.9f * clatter(knock[i]);
        const float phase = float(i % n) / r * camRate;
        s += 0.015f * tick(table[(i * 7) % n]) * Pulse(phase - std::floor(phase), 0.001f, 0.05f);
        if (i >= n) out[i - n] = s;
    }
    Level(out, load ? THROTTLE_RMS : COAST_RMS);
    return out;
}

// [SECTION] Other sounds

double SoundSeconds(CarSound::Id id) {
    switch (id) {
        case CarSound::START_ENGINE:
            return 1.2;
        case CarSound::TRANSMISSION:
        case CarSound::TRANSMISSION_REVERSE:
            return 1.0;
        case CarSound::BRAKE_NOISE:
            return 1.5;
        case CarSound::SKID:
            return 1.2;
        case CarSound::CRASH_HIGH:
            return 1.6;
        case CarSound::CRASH_LOW:
            return 0.6;
        case CarSound::SCRAPE_NOISE:
            return 1.2;
        case CarSound::ABS_TRIGGER:
            return 0.06;
        case CarSound::SHIFT_TRIGGER:
            return 0.2;
        case CarSound::WIND:
            return 2.0;
        default:
            return 0.0;
    }
}

namespace {

// The starter cranks the engine over its compressions (the slow rur-rur), then the engine
// catches and its firings run up towards idle.
std::vector<float> StartEngine(int rate) {
    const float r = float(rate);
    const std::size_t n = std::size_t(SoundSeconds(CarSound::START_ENGINE) * rate);
    constexpr float CATCH = 0.72f;  // seconds of cranking
    std::vector<float> out(n);
    Oscillator motor;
    Biquad motorBody = Biquad::BandPass(850.0f, 1.0f, r);
    Biquad crankBody = Biquad::LowPass(420.0f, 0.9f, r);
    Biquad engineBody = Biquad::Peak(110.0f, 1.4f, 9.0f, r);
    Biquad engineDark = Biquad::LowPass(900.0f, 0.8f, r);
    Noise noise(0x57A27);
    float firing = 0.0f;  // firing phase; a pulse at each whole number
    float lastFiring = -1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / r;
        float s = 0.0f;
        const float crank = t < CATCH ? 1.0f : std::exp(-(t - CATCH) / 0.06f);
        motor.Advance(520.0f + 60.0f * std::min(1.0f, t / 0.3f), r);
        // Four compressions per revolution pair at about 240 rpm of cranking.
        const float strokes = 0.5f + 0.5f * std::cos(TWO_PI * 8.0f * t);
        s += crank * 0.35f * motorBody(motor.Saw()) * (0.5f + 0.5f * strokes);
        s += crank * 0.8f * crankBody(noise()) * strokes * strokes;
        if (t >= CATCH - 0.05f) {
            const float rpm = 300.0f + 900.0f * std::min(1.0f, (t - CATCH + 0.05f) / 0.3f);
            firing += rpm / 60.0f * 2.0f / r;  // four cylinders: two firings per turn
            if (std::floor(firing) != std::floor(lastFiring)) lastFiring = firing;
            const float since = (firing - std::floor(firing)) / (rpm / 60.0f * 2.0f);
            s += 1.4f * engineDark(engineBody(Pulse(since, 0.0003f, 0.006f)));
        }
        out[i] = s;
    }
    FadeEnds(out, r, 0.01f, 0.12f);
    Normalize(out, 0.8f);
    return out;
}

// Gear mesh whine: a few tones at the teeth's meshing rate and its harmonics with a little
// narrow noise; the reverse idler's straight teeth are louder and buzzier.
std::vector<float> Transmission(bool reverse, int rate) {
    const float r = float(rate);
    const std::size_t n = std::size_t(SoundSeconds(CarSound::TRANSMISSION) * rate);
    // Whole hertz, so that a one-second loop holds whole periods.
    const float mesh = reverse ? 610.0f : 420.0f;
    const float gearbox = reverse ? 1220.0f : 1130.0f;
    const std::array<float, 4> harmonics = reverse ? std::array<float, 4>{1.0f, 0.6f, 0.35f, 0.2f}
                                                   : std::array<float, 4>{1.0f, 0.3f, 0.08f, 0.0f};
    std::vector<float> out(n);
    Biquad narrow = Biquad::BandPass(mesh, 8.0f, r);
    std::vector<float> table(n);
    Noise noise(reverse ? 0x4E5u : 0xF0Du);
    for (float& s : table) s = noise();
    for (std::size_t k = 0; k < 2 * n; ++k) {
        const std::size_t i = k % n;
        const float t = float(i) / r;
        float s = 0.0f;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            s += harmonics[h] * std::sin(TWO_PI * mesh * float(h + 1) * t);
        s += 0.25f * std::sin(TWO_PI * gearbox * t);
        const float wobble = 1.0f + 0.15f * std::sin(TWO_PI * (reverse ? 5.0f : 3.0f) * t);
        const float v = s * wobble + 2.0f * narrow(table[i]);
        if (k >= n) out[i] = v;
    }
    Normalize(out, reverse ? 0.7f : 0.5f);
    return out;
}

// Pads on discs: a broad hiss with a low rumble, and a faint squeal that comes and goes.
std::vector<float> BrakeNoise(int rate) {
    const float r = float(rate);
    Noise noise(0xB2A3E);
    Biquad hiss = Biquad::BandPass(2200.0f, 0.9f, r);
    Biquad rumble = Biquad::LowPass(180.0f, 0.7f, r);
    auto v = Loop(SoundSeconds(CarSound::BRAKE_NOISE), 0.25, rate, [&](float t) {
        const float squeal =
            0.08f * std::sin(TWO_PI * 3300.0f * t) * std::max(0.0f, Wander(0x5C, t, 1.5f));
        return 0.6f * hiss(noise()) + 1.2f * rumble(noise()) + squeal;
    });
    Normalize(v, 0.6f);
    return v;
}

// Rubber sliding on asphalt: a squeal whose pitch trembles, over a fluttering hiss.
std::vector<float> Skid(int rate) {
    const float r = float(rate);
    Noise noise(0x5C1D);
    Biquad hiss = Biquad::BandPass(1700.0f, 1.5f, r);
    Biquad tone = Biquad::BandPass(1100.0f, 6.0f, r);
    Biquad soft = Biquad::LowPass(6000.0f, 0.7f, r);
    Oscillator squeal;
    auto v = Loop(SoundSeconds(CarSound::SKID), 0.2, rate, [&](float t) {
        // The rubber sticks and slips: the pitch trembles fast and drifts slowly.
        const float wobble = 0.05f * Wander(0x51, t, 11.0f) + 0.04f * Wander(0x53, t, 2.0f);
        squeal.Advance(1050.0f * (1.0f + wobble), r);
        const float s = squeal.Sine() + 0.35f * std::sin(TWO_PI * 2.0f * squeal.phase) +
                        0.15f * soft(squeal.Saw());
        const float flutter = 0.7f + 0.3f * Wander(0x52, t, 17.0f);
        return (0.55f * s + 0.5f * tone(noise())) * flutter + 0.45f * hiss(noise());
    });
    Normalize(v, 0.7f);
    return v;
}

// Metal ringing at a few body panel modes, struck by a noise burst; pieces of glass after.
std::vector<float> Crash(bool high, int rate) {
    const float r = float(rate);
    const std::size_t n =
        std::size_t(SoundSeconds(high ? CarSound::CRASH_HIGH : CarSound::CRASH_LOW) * rate);
    std::vector<float> out(n);
    Noise noise(high ? 0xC2A5u : 0x10Au);
    struct Mode {
        float frequency, q, decay, level;
    };
    const std::vector<Mode> modes =
        high ? std::vector<Mode>{{380, 9, 0.35f, 1.0f},
                                 {920, 12, 0.30f, 0.8f},
                                 {1650, 14, 0.25f, 0.6f},
                                 {2700, 16, 0.20f, 0.45f},
                                 {4100, 18, 0.15f, 0.3f}}
             : std::vector<Mode>{{650, 3, 0.05f, 1.0f}, {1400, 4, 0.03f, 0.4f}};
    std::vector<Biquad> resonators;
    for (const Mode& m : modes) resonators.push_back(Biquad::BandPass(m.frequency, m.q, r));
    Biquad crunch = Biquad::LowPass(high ? 5000.0f : 1500.0f, 0.7f, r);
    const float thumpFrom = high ? 70.0f : 110.0f, thumpTo = high ? 40.0f : 80.0f;
    const float thumpDecay = high ? 0.18f : 0.07f;
    float thumpPhase = 0.0f;
    // The glass: short high pings scattered after the blow.
    struct Ping {
        float at, frequency, decay, level;
    };
    std::vector<Ping> pings;
    if (high)
        for (int i = 0; i < 14; ++i)
            pings.push_back({0.08f + 0.8f * (0.5f + 0.5f * Hash(0x61A55, std::uint32_t(i))),
                             5500.0f + 2500.0f * Hash(0x61A56, std::uint32_t(i)),
                             0.03f + 0.025f * (1.0f + Hash(0x61A57, std::uint32_t(i))),
                             0.12f + 0.06f * Hash(0x61A58, std::uint32_t(i))});
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / r;
        const float burst = noise() * (Strike(t, 0.0005f, high ? 0.09f : 0.03f) +
                                       (high ? 0.6f * Strike(t - 0.05f, 0.0005f, 0.06f) : 0.0f));
        if (high) crunch.Retune(Biquad::LowPass(800.0f + 4200.0f * std::exp(-t / 0.15f), 0.7f, r));
        float s = 0.9f * crunch(burst);
        for (std::size_t m = 0; m < modes.size(); ++m)
            s += modes[m].level * 6.0f * resonators[m](burst) *
                 std::exp(-t / std::max(modes[m].decay, 1e-3f)) / modes[m].q * 4.0f;
        const float f = thumpTo + (thumpFrom - thumpTo) * std::exp(-t / 0.08f);
        thumpPhase += f / r;
        s += 1.2f * std::sin(TWO_PI * thumpPhase) * Strike(t, 0.002f, thumpDecay);
        for (const Ping& p : pings)
            if (t >= p.at)
                s += p.level * std::sin(TWO_PI * p.frequency * (t - p.at)) *
                     Strike(t - p.at, 0.0005f, p.decay);
        out[i] = s;
    }
    FadeEnds(out, r, 0.0f, high ? 0.3f : 0.1f);
    Normalize(out, high ? 0.95f : 0.75f);
    return out;
}

// Grinding metal: noise through three resonant bands, jittering, with crackles.
std::vector<float> Scrape(int rate) {
    const float r = float(rate);
    Noise noise(0x5C2A);
    Biquad a = Biquad::BandPass(800.0f, 4.0f, r), b = Biquad::BandPass(1900.0f, 4.0f, r),
           c = Biquad::BandPass(3700.0f, 5.0f, r), crackle = Biquad::BandPass(2500.0f, 3.0f, r);
    auto v = Loop(SoundSeconds(CarSound::SCRAPE_NOISE), 0.2, rate, [&](float t) {
        const float x = noise();
        const float grind =
            (a(x) + 0.8f * b(x) + 0.6f * c(x)) * (0.65f + 0.35f * Wander(0x5C, t, 30.0f));
        const float spark = noise.Unit() > 0.9985f ? 1.0f : 0.0f;
        return grind + 2.5f * crackle(spark);
    });
    Normalize(v, 0.6f);
    return v;
}

// The ABS valve: a hard little tick with a dull knock behind it.
std::vector<float> AbsClick(int rate) {
    const float r = float(rate);
    const std::size_t n = std::size_t(SoundSeconds(CarSound::ABS_TRIGGER) * rate);
    std::vector<float> out(n);
    Noise noise(0xAB5);
    Biquad click = Biquad::BandPass(2800.0f, 1.5f, r);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / r;
        out[i] = 1.5f * click(noise()) * Strike(t, 0.0002f, 0.0015f) +
                 0.8f * std::sin(TWO_PI * 140.0f * t) * Strike(t, 0.0008f, 0.006f);
    }
    FadeEnds(out, r, 0.0f, 0.01f);
    Normalize(out, 0.7f);
    return out;
}

// The lever through its gate: a click into neutral, a thunk, a click into the gear.
std::vector<float> ShiftClick(int rate) {
    const float r = float(rate);
    const std::size_t n = std::size_t(SoundSeconds(CarSound::SHIFT_TRIGGER) * rate);
    std::vector<float> out(n);
    Noise noise(0x5417);
    Biquad first = Biquad::BandPass(1800.0f, 1.4f, r), second = Biquad::BandPass(2600.0f, 1.6f, r);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / r;
        const float x = noise();
        out[i] = 1.3f * first(x) * Strike(t, 0.0002f, 0.003f) +
                 0.9f * second(x) * Strike(t - 0.045f, 0.0002f, 0.002f) +
                 0.7f * std::sin(TWO_PI * 120.0f * t) * Strike(t, 0.001f, 0.025f);
    }
    FadeEnds(out, r, 0.0f, 0.03f);
    Normalize(out, 0.7f);
    return out;
}

// Air round the body: deep noise with a breathy band, in slow gusts.
std::vector<float> Wind(int rate) {
    const float r = float(rate);
    Noise noise(0x3171D);
    Biquad deep = Biquad::LowPass(500.0f, 0.7f, r), breath = Biquad::BandPass(1200.0f, 0.7f, r);
    auto v = Loop(SoundSeconds(CarSound::WIND), 0.5, rate, [&](float t) {
        const float gust = 0.75f + 0.25f * Wander(0x6057, t, 0.8f);
        const float x = noise();
        return gust * (deep(x) + 0.3f * breath(x));
    });
    Normalize(v, 0.6f);
    return v;
}

}  // namespace

std::vector<float> CarSoundSamples(CarSound::Id id, int rate) {
    switch (id) {
        case CarSound::START_ENGINE:
            return StartEngine(rate);
        case CarSound::TRANSMISSION:
            return Transmission(false, rate);
        case CarSound::TRANSMISSION_REVERSE:
            return Transmission(true, rate);
        case CarSound::BRAKE_NOISE:
            return BrakeNoise(rate);
        case CarSound::SKID:
            return Skid(rate);
        case CarSound::CRASH_HIGH:
            return Crash(true, rate);
        case CarSound::CRASH_LOW:
            return Crash(false, rate);
        case CarSound::SCRAPE_NOISE:
            return Scrape(rate);
        case CarSound::ABS_TRIGGER:
            return AbsClick(rate);
        case CarSound::SHIFT_TRIGGER:
            return ShiftClick(rate);
        case CarSound::WIND:
            return Wind(rate);
        default:
            return {};
    }
}

// [SECTION] Clip sets

EngineVoice CarEngineVoice(int kind) {
    // clang-format off
    static const std::array<EngineVoice, 6> voices = {{
        // cyl diesel idle  red    exhaust pipe     bark   rough  seed
        {4, false, 850, 5800, 105.0f, 0.011f, 0.55f, 0.07f, 21},   // LADA 2107: a rough carburettor
        {4, false, 800, 6300, 125.0f, 0.009f, 0.40f, 0.03f, 22},   // Priora: smooth sixteen valves
        {4, false, 850, 5800, 115.0f, 0.010f, 0.50f, 0.05f, 23},   // 2108: a revvy front driver
        {4, false, 850, 5600,  95.0f, 0.012f, 0.60f, 0.06f, 24},   // 4X4: deep and loud
        {4, false, 750, 4500,  85.0f, 0.014f, 0.45f, 0.06f, 25},   // Gazelle: a big slow four
        {6, true,  700, 4600,  90.0f, 0.013f, 0.35f, 0.03f, 26},   // G-Class: a six-cylinder diesel
    }};
    // clang-format on
    return voices[std::clamp(kind, 0, 5)];
}

std::array<float, CarSound::COUNT> CarVolumes(int kind) {
    // engine on, off, start, transmission, reverse, brakes, skid, crash high, low, scrape,
    // ABS, shift, wind: louder engines for the 4X4 and the diesel, more whine from the van.
    std::array<float, CarSound::COUNT> v = {0.8f, 0.6f, 0.7f, 0.25f, 0.4f, 0.3f, 0.7f,
                                            1.0f, 0.7f, 0.6f, 0.4f,  0.5f, 0.4f};
    if (kind == 3 || kind == 5) v[CarSound::ENGINE_THROTTLE] = 0.9f;
    if (kind == 4) v[CarSound::TRANSMISSION] = 0.4f;
    if (kind == 1) v[CarSound::WIND] = 0.3f;  // the quietest body
    return v;
}

std::array<std::shared_ptr<const CarSound::Clips>, 6> MakeCarSoundClips(Audio* audio) {
    std::array<std::shared_ptr<const CarSound::Clips>, 6> sets;
    if (!audio) return sets;
    const ClipFormat format{CAR_RATE, 1};
    // The sounds every car shares.
    std::array<std::shared_ptr<AudioClip>, CarSound::COUNT> shared;
    for (int i = 0; i < CarSound::COUNT; ++i) {
        const auto id = static_cast<CarSound::Id>(i);
        if (SoundSeconds(id) > 0.0)
            shared[i] = audio->Generate(CarSound::Name(id), format, SoundSeconds(id),
                                        [id](std::stop_token) { return CarSoundSamples(id); });
    }
    for (int kind = 0; kind < 6; ++kind) {
        auto clips = std::make_shared<CarSound::Clips>();
        clips->sounds = shared;
        clips->transmissionSpeed = TRANSMISSION_SPEED;
        const EngineVoice voice = CarEngineVoice(kind);
        for (float rpm : EngineLayerRpms(voice))
            for (bool load : {true, false}) {
                const std::string name = "engine " + std::to_string(kind) + " " +
                                         std::to_string(int(rpm)) + (load ? " on" : " off");
                auto clip = audio->Generate(
                    name, format, EngineLoopSeconds(rpm),
                    [voice, rpm, load](std::stop_token) { return EngineLoop(voice, rpm, load); });
                (load ? clips->engineThrottle : clips->engineNoThrottle).push_back({clip, rpm});
            }
        sets[kind] = clips;
    }
    return sets;
}

void VoiceCar(CarSound& sound, int kind,
              const std::array<std::shared_ptr<const CarSound::Clips>, 6>& clips) {
    const auto volumes = CarVolumes(kind);
    for (int i = 0; i < CarSound::COUNT; ++i)
        sound.volume(static_cast<CarSound::Id>(i)) = volumes[i];
    if (kind >= 0 && kind < 6) sound.clips = clips[kind];
}

}  // namespace tt::sounds
