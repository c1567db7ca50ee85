/*
 * Writes a clip as a 44-byte header followed by its samples, and reads WAV files by walking their
 * chunks. The reader loads the whole file, remembers the format chunk, and returns at the first
 * data chunk after it, converted to floats. The small Put and Get helpers fix the byte order as
 * little-endian whatever the machine.
 */
#include "platform/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace tt {

namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}
std::uint32_t Get32(const unsigned char* p) {
    // The top byte is widened to unsigned first, because shifting it as an int could reach the
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t Get16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

bool WriteWav(const std::string& path, const AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto& pcm = clip.samples();
    const std::uint32_t bytes = std::uint32_t(pcm.size() * 2);
    const std::uint16_t channels = std::uint16_t(clip.format().channels);
    const std::uint32_t rate = std::uint32_t(clip.format().sampleRate);
    out.write("RIFF", 4);
    // Everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples. 100 samples give 236.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, 176400 for 44100 Hz stereo; the next field is bytes per frame, 4 for
    // stereo.
    Put32(out, rate * channels * 2);
    Put16(out, std::uint16_t(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (std::int16_t s : pcm) Put16(out, std::uint16_t(s));
    // A stream's failure state sticks, so an earlier failed write still shows here.
    return bool(out);
}

std::optional<WavData> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) ||
        std::memcmp(file.data() + 8, "WAVE", 4))
        return std::nullopt;
    WavData wav;
    int bits = 0, encoding = 0;
    bool haveFormat = false;
    // Chunks start after the 12-byte RIFF header, and each needs 8 bytes for its name and size.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const unsigned char* chunk = file.data() + at;
        std::size_t size = Get32(chunk + 4);
        const std::size_t body = at + 8;
        // A writer that was not closed leaves the data size unwritten: take what is there.
        if (body + size > file.size() || (size == 0 && !std::memcmp(chunk, "data", 4)))
            size = file.size() - body;
        // The size has already been cut to what the file holds, so 16 bytes here make the reads up
        // to body + 15 valid.
        if (!std::memcmp(chunk, "fmt ", 4) && size >= 16) {
            encoding = Get16(file.data() + body);
            wav.format.channels = Get16(file.data() + body + 2);
            wav.format.sampleRate = int(Get32(file.data() + body + 4));
            bits = Get16(file.data() + body + 14);
            // The extensible format keeps the real encoding in the first two bytes of its
            // sub-format field, at offset 24, hence the need for 26 bytes.
            if (encoding == 0xFFFE && size >= 26) encoding = Get16(file.data() + body + 24);
            haveFormat = true;
        } else if (!std::memcmp(chunk, "data", 4) && haveFormat) {
            const unsigned char* p = file.data() + body;
            if (bits == 16) {
                // Dividing by 32768 maps -32768 to exactly -1. WriteWav's clips scale by 32767, so
                // a full 1.0 returns as about 0.99997. An odd last byte is ignored.
                for (std::size_t i = 0; i + 1 < size; i += 2)
                    wav.samples.push_back(float(std::int16_t(Get16(p + i))) / 32768.0f);
            } else if (bits == 32 && encoding == 3) {
                for (std::size_t i = 0; i + 3 < size; i += 4) {
                    const std::uint32_t u = Get32(p + i);
                    float f;
                    // Copies the bits unchanged into a float; a cast would convert the integer's
                    // value.
                    std::memcpy(&f, &u, 4);
                    wav.samples.push_back(f);
                }
            } else {
                return std::nullopt;
            }
            return wav.format.channels > 0 ? std::optional(wav) : std::nullopt;
        }
        // Chunks are padded to even length: a 5-byte body starting at 20 puts the next chunk at
        // 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace tt
