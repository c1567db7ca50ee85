// FrameRecorder: frame times for --benchmark FILE.json. Add every frame's time; Summary gives
// percentiles; WriteJson stores them. FrameRecorderService records wall time frame to frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Service.h"

namespace tt {

struct FrameStats {
    std::int64_t frames = 0;
    double p50Ms = 0.0, p95Ms = 0.0, p99Ms = 0.0, maxMs = 0.0, meanMs = 0.0;
    double fps = 0.0;  // frames per second over the recorded time
};

class FrameRecorder {
  public:
    void Add(double seconds) { times_.push_back(seconds); }
    void Clear() { times_.clear(); }
    std::size_t size() const { return times_.size(); }
    FrameStats Summary() const;
    // Writes {"frames", "p50_ms", "p95_ms", "p99_ms", "max_ms", "mean_ms", "fps"}. False on I/O
    // error.
    bool WriteJson(const std::string& path) const;

  private:
    std::vector<double> times_;
};

// Measures the wall time from one frame's end to the next (the first frame is skipped).
class FrameRecorderService : public Service {
  public:
    FrameRecorder recorder;
    void OnFrameEnd() override;

  private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

}  // namespace tt
