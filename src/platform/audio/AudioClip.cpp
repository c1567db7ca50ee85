/*
 * Turns generated samples into 16-bit PCM and tracks whether a clip has them. Both SetSamples
 * overloads end in the PCM one, so length, readiness and the device copy change together. A clip
 * declared by seconds has frames but no samples until then.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace tt {

std::vector<std::int16_t> AudioClip::ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    // 0.5 becomes 16383.5 and rounds to 16384; -1 becomes -32767, so the scale is symmetric.
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

AudioClip::AudioClip(std::string name, ClipFormat format, const std::vector<float>& samples)
    : name_(std::move(name)), format_(format) {
    SetSamples(samples);
}

AudioClip::AudioClip(std::string name, ClipFormat format, double seconds)
    : name_(std::move(name)),
      format_(format),
      frames_(static_cast<std::size_t>(std::max(0.0, seconds) * format.sampleRate)) {}

AudioClip::~AudioClip() = default;

void AudioClip::SetSamples(const std::vector<float>& samples) {
    SetSamples(ToPcm16(samples));
}

void AudioClip::SetSamples(std::vector<std::int16_t> pcm) {
    samples_ = std::move(pcm);
    frames_ = samples_.size() / std::max(1, format_.channels);
    ready_ = true;
    // A device copy of the previous samples would be stale.
    buffer_.reset();
}

}  // namespace tt
