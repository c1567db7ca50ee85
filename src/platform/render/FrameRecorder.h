// FrameRecorder: frame times for --benchmark FILE.json. Add every frame's time; Summary gives
// percentiles; WriteJson stores them. FrameRecorderService records wall time frame to frame,
// and the process's resident memory and start-up time beside them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Service.h"

namespace tt {

struct FrameStats {
    std::int64_t frames = 0;
    double p50Ms = 0.0, p95Ms = 0.0, p99Ms = 0.0, maxMs = 0.0, meanMs = 0.0;
    double fps = 0.0;  // frames per second over the recorded time
};

// What the process holds, beside the frame times; negative where it was not measured.
struct ProcessStats {
    double residentFirstMb = -1.0;  // at the end of the first frame
    double residentTimedMb = -1.0;  // at the end of the first timed frame (after a restart)
    double residentLastMb = -1.0;   // when written
    double residentPeakMb = -1.0;   // the most the process ever held
    double startSeconds = -1.0;     // process start to the end of the first frame
};

// The process's resident memory now, in bytes; 0 where the system does not say.
std::size_t ResidentBytes();
// The most the process has held resident, in bytes; 0 where the system does not say.
std::size_t PeakResidentBytes();
// Seconds since the process started; negative where the system does not say.
double ProcessAgeSeconds();

class FrameRecorder {
  public:
    void Add(double seconds) { times_.push_back(seconds); }
    void AddLeftOut(double seconds) { left_out_.push_back(seconds); }  // kept apart
    void Clear() {
        times_.clear();
        left_out_.clear();
    }
    std::size_t size() const { return times_.size(); }
    FrameStats Summary() const;
    ProcessStats process;
    // Writes {"frames", "p50_ms", "p95_ms", "p99_ms", "max_ms", "mean_ms", "fps"} and the
    // measured process figures ("rss_first_mb", "rss_timed_mb", "rss_last_mb", "rss_peak_mb",
    // "start_s"), then every frame's time in order ("frame_ms", to 0.01 ms) and those of the
    // frames left out ("left_out_ms"). False on I/O error.
    bool WriteJson(const std::string& path) const;

  private:
    std::vector<double> times_, left_out_;
};

// Measures the wall time from one frame's end to the next (the first frame is skipped), the
// resident memory and process age at the end of the first frame, and the resident memory at
// the end of the first timed one (with a level built before it, what the level holds).
class FrameRecorderService : public Service {
  public:
    FrameRecorder recorder;
    // When set, a frame it says false of at the frame's end is left out of the times (a
    // driving benchmark leaves out the frames of a paused announcement).
    std::function<bool()> timed;
    void OnFrameEnd() override;
    // Drops the times so far; the next frame end starts the count again (a level set up
    // between two frames is not a frame). The first frame's process figures are kept; the
    // first timed frame's memory is taken again.
    void Restart();
    // Samples the memory figures that are taken when the run ends, then writes the JSON.
    bool WriteJson(const std::string& path);

  private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
    bool first_ = true;
};

}  // namespace tt
