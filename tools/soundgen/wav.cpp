/*
 * Builds the complete file in memory, a 44-byte header followed by interleaved samples, then hands
 * it to the disk in one write. The header's sizes come from the frame count before a sample is
 * encoded, so they must match what the loop appends. Numbers leave through put16 and put32 low
 * byte first, whatever the byte order of the host.
 */
#include "wav.h"

#include <cmath>
#include <cstdio>

namespace synth {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Rounds to the nearest step; the clamp is a safety net only, as every sound
// is normalised below full scale before it gets here.
std::int16_t toPcm(double x) {
    double v = std::nearbyint(x * 32767.0);
    // The limits keep the cast in range, since converting a larger double to int16_t is undefined.
    if (v > 32767.0) v = 32767.0;
    if (v < -32767.0) v = -32767.0;
    return static_cast<std::int16_t>(v);
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Stereo& sound) {
    constexpr std::uint32_t kChannels = 2;
    constexpr std::uint32_t kBytesPerSample = 2;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.frames()) * kChannels * kBytesPerSample;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // This size leaves out the tag and the size field itself, 8 of the 44 header bytes: 1000
    // frames make 4000 data bytes, 4036 here and a file of 4044.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, kChannels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * kChannels * kBytesPerSample);
    put16(out, kChannels * kBytesPerSample);
    put16(out, 8 * kBytesPerSample);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        // Left comes before right in each frame; a sample of -2 becomes 0xFFFE and is stored as FE
        // FF.
        put16(out, static_cast<std::uint16_t>(toPcm(sound.left[i])));
        put16(out, static_cast<std::uint16_t>(toPcm(sound.right[i])));
    }
    return out;
}

bool writeWav(const std::string& path, const Stereo& sound) {
    const std::vector<std::uint8_t> bytes = encodeWav(sound);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed even after a short write, so the handle is not leaked, and checked because buffered
    // bytes may fail only when flushed here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "%s: write failed\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace synth
