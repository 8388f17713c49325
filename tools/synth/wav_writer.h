#pragma once
// 16-bit PCM WAV encoding of rendered sounds.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/synth/sound.h"

namespace synth {

// The bytes of a canonical 44-byte-header WAV file. `samples` are interleaved, clamped to
// -1 ... 1. Throws std::invalid_argument for a channel count other than 1 or 2, a sample count
// that is not a whole number of frames, or data too large for the format's 32-bit sizes.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int channels,
                                    int sampleRate);

// Writes `sound` to `directory`/<name>.wav. Throws std::runtime_error naming the file on failure.
void WriteWav(const std::filesystem::path& directory, const Sound& sound);

}  // namespace synth
