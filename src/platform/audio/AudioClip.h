// AudioClip: PCM samples made in code, mono or interleaved stereo, at their own sample rate.
//
// A clip may be made at once from samples, or declared with its length and filled later (the
// audio service's Generate makes it on a worker thread); until then it plays as silence.
// Clips are shared (std::shared_ptr) between the sources and one-shots that play them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tt {

struct ClipFormat {
    int sampleRate = 44100;
    int channels = 1;  // 1 mono, 2 interleaved stereo
};

class AudioClip {
  public:
    // A clip of the samples given (-1..1, interleaved; clipped beyond).
    AudioClip(std::string name, ClipFormat format, const std::vector<float>& samples);
    // A clip of the given length whose samples come later through SetSamples.
    AudioClip(std::string name, ClipFormat format, double seconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    ClipFormat format() const { return format_; }
    std::size_t frames() const { return frames_; }                          // samples per channel
    double length() const { return double(frames_) / format_.sampleRate; }  // seconds
    bool ready() const { return ready_; }                                   // samples present
    const std::vector<std::int16_t>& samples() const { return samples_; }

    // Fills a declared clip (main thread). Its length becomes that of the samples.
    void SetSamples(const std::vector<float>& samples);
    void SetSamples(std::vector<std::int16_t> pcm);
    // Samples -1..1 as 16-bit PCM, clipped beyond.
    static std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

  private:
    friend class Audio;
    std::string name_;
    ClipFormat format_;
    std::size_t frames_ = 0;
    bool ready_ = false;
    std::vector<std::int16_t> samples_;
    // The device's copy, made when first played; dropped with the device that holds it.
    std::shared_ptr<struct AlBuffer> buffer_;
};

}  // namespace tt
