#include "platform/render/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace tt {

FrameStats FrameRecorder::Summary() const {
    FrameStats s;
    s.frames = static_cast<std::int64_t>(times_.size());
    if (times_.empty()) return s;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest-rank percentile: the smallest time that p percent of frames do not exceed.
    auto pct = [&](double p) {
        auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * sorted.size()));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1] * 1000.0;
    };
    double total = 0.0;
    for (double t : sorted) total += t;
    s.p50Ms = pct(50);
    s.p95Ms = pct(95);
    s.p99Ms = pct(99);
    s.maxMs = sorted.back() * 1000.0;
    s.meanMs = total / sorted.size() * 1000.0;
    s.fps = total > 0.0 ? sorted.size() / total : 0.0;
    return s;
}

bool FrameRecorder::WriteJson(const std::string& path) const {
    FrameStats s = Summary();
    std::ofstream out(path);
    if (!out) return false;
    out << "{\n  \"frames\": " << s.frames << ",\n  \"p50_ms\": " << s.p50Ms
        << ",\n  \"p95_ms\": " << s.p95Ms << ",\n  \"p99_ms\": " << s.p99Ms
        << ",\n  \"max_ms\": " << s.maxMs << ",\n  \"mean_ms\": " << s.meanMs
        << ",\n  \"fps\": " << s.fps << "\n}\n";
    return static_cast<bool>(out);
}

void FrameRecorderService::OnFrameEnd() {
    auto now = std::chrono::steady_clock::now();
    if (started_) recorder.Add(std::chrono::duration<double>(now - last_).count());
    started_ = true;
    last_ = now;
}

}  // namespace tt
