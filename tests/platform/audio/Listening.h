// Listening: what the sound tests measure on samples: loudness and the rate at which a sound
// repeats (the pitch an ear hears in an engine).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace tt::listening {

inline float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

// The repetition rate by normalised autocorrelation between 20 and 400 Hz: the shortest lag
// that correlates nearly as well as the best (a four-stroke also repeats every engine cycle,
// below its firing rate). A gentle low-pass first keeps whines and hiss out. 0: too short.
inline float Fundamental(const std::vector<float>& x, int rate) {
    std::vector<float> y(x.size());
    float state = 0.0f;
    const float a = 1.0f - std::exp(-2.0f * 3.14159265f * 500.0f / float(rate));
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = state += a * (x[i] - state);
    const int minLag = rate / 400, maxLag = rate / 20;
    if (y.size() < std::size_t(2 * maxLag)) return 0.0f;
    std::vector<float> r(maxLag + 1, 0.0f);
    const std::size_t n = y.size() - std::size_t(maxLag);
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            xy += double(y[i]) * y[i + lag];
            xx += double(y[i]) * y[i];
            yy += double(y[i + lag]) * y[i + lag];
        }
        r[lag] = float(xy / std::sqrt(xx * yy + 1e-12));
    }
    float best = 0.0f;
    for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[lag]);
    for (int lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.9f * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return float(rate) / float(lag);
    return 0.0f;
}

}  // namespace tt::listening
