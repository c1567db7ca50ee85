/*
 * Samples the memory and age of the process from Linux interfaces, gathers frame times and writes
 * both as JSON. The service reads the clock at each frame end and hands the recorder the time
 * since the previous one, either as a counted or as a left-out frame. Restart empties both lists
 * to begin a new measurement. The service's WriteJson takes the closing memory figures before the
 * recorder's own WriteJson formats them.
 */
#include "platform/render/FrameRecorder.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>

namespace tt {

namespace {

constexpr double MB = 1024.0 * 1024.0;

double ToMb(std::size_t bytes) {
    return bytes > 0 ? static_cast<double>(bytes) / MB : -1.0;
}

}  // namespace

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    // Both numbers are counted in pages, so the second is scaled by the page size below.
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

double ProcessAgeSeconds() {
    // Field 22 of /proc/self/stat is the start in clock ticks after boot; the command name
    // (field 2) may hold spaces, so the fields are counted from its closing parenthesis.
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1.0;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // The text starts at field 3, so i = 3 to 21 skips 19 fields and leaves field 22 as the next
    // to read.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1.0;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double started = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - started;
}

FrameStats FrameRecorder::Summary() const {
    FrameStats s;
    s.frames = static_cast<std::int64_t>(times_.size());
    if (times_.empty()) return s;
    // Sorting a copy leaves times_ in recording order, which WriteJson prints.
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest-rank percentile: the smallest time that p percent of frames do not exceed.
    auto pct = [&](double p) {
        // With 10 frames p95 gives ceil(9.5) = 10, the slowest frame, and p50 gives rank 5, index
        // 4. The clamp keeps the rank within the list.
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
    // Frames over total time, not an average of rates: frames of 10 ms and 30 ms give 2 / 0.04 =
    // 50.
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
        << ",\n  \"fps\": " << s.fps << ",\n  \"rss_first_mb\": " << process.residentFirstMb
        << ",\n  \"rss_timed_mb\": " << process.residentTimedMb
        << ",\n  \"rss_last_mb\": " << process.residentLastMb
        << ",\n  \"rss_peak_mb\": " << process.residentPeakMb
        << ",\n  \"start_s\": " << process.startSeconds << ",\n  \"frame_ms\": [";
    // Every frame in order, so that a slow stretch can be found, not only counted.
    auto list = [&](const std::vector<double>& times) {
        // Seconds become milliseconds with two decimals: 0.0166667 s rounds to 1667, then prints
        // as 16.67.
        for (std::size_t i = 0; i < times.size(); ++i)
            out << (i % 10 == 0 ? "\n    " : " ") << std::round(times[i] * 1e5) / 100.0
                << (i + 1 < times.size() ? "," : "");
        out << "\n  ]";
    };
    list(times_);
    out << ",\n  \"left_out_ms\": [";
    list(left_out_);
    out << "\n}\n";
    return static_cast<bool>(out);
}

void FrameRecorderService::OnFrameEnd() {
    // Read on entry, so the sampling below counts towards the next interval.
    auto now = std::chrono::steady_clock::now();
    if (first_) {
        first_ = false;
        recorder.process.startSeconds = ProcessAgeSeconds();
        recorder.process.residentFirstMb = ToMb(ResidentBytes());
    }
    if (started_) {
        const double seconds = std::chrono::duration<double>(now - last_).count();
        // A left-out frame still moves last_ on, so its time does not leak into the next counted
        // one.
        if (timed && !timed()) {
            recorder.AddLeftOut(seconds);
        } else {
            recorder.Add(seconds);
            if (recorder.size() == 1) recorder.process.residentTimedMb = ToMb(ResidentBytes());
        }
    }
    started_ = true;
    last_ = now;
}

void FrameRecorderService::Restart() {
    recorder.Clear();
    recorder.process.residentTimedMb = -1.0;
    // The next frame end then only sets last_, and the gap since the previous one is not recorded.
    started_ = false;
}

bool FrameRecorderService::WriteJson(const std::string& path) {
    recorder.process.residentLastMb = ToMb(ResidentBytes());
    // The kernel's high-water mark lags a little behind the last sample.
    recorder.process.residentPeakMb =
        std::max({ToMb(PeakResidentBytes()), recorder.process.residentLastMb,
                  recorder.process.residentFirstMb});
    return recorder.WriteJson(path);
}

}  // namespace tt
