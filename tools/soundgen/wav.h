#pragma once
// Writes a sound as a canonical RIFF WAVE file: PCM, two channels, 16-bit
// signed little-endian samples at kSampleRate, which is the exact format the
// game opens its mixer with.

#include <cstdint>
#include <string>
#include <vector>

#include "buffer.h"

namespace synth {

std::vector<std::uint8_t> encodeWav(const Stereo& sound);

// False, with the reason on standard error, when the file cannot be written.
bool writeWav(const std::string& path, const Stereo& sound);

}  // namespace synth
