// WavFile: clips to and from 16-bit PCM WAV files, for tools and for tests that listen to what
// the device recorded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tt {

struct WavData {
    ClipFormat format;
    std::vector<float> samples;  // interleaved, -1..1
    std::size_t frames() const { return samples.size() / std::max(1, format.channels); }
};

// Writes the clip's samples; false when the file cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip);
// Reads 16-bit PCM or 32-bit float WAV; nothing for a missing or malformed file.
std::optional<WavData> ReadWav(const std::string& path);

}  // namespace tt
