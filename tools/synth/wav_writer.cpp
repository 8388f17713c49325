/*
 * Encodes float samples as a 16-bit PCM WAV image in memory, then writes it out in one go. The Put
 * helpers only append, so the order of calls is the byte layout. Encoding comes before the file is
 * opened, so a sound that is rejected leaves an existing file untouched.
 */
#include "tools/synth/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

namespace synth {
namespace {

// 12 bytes of RIFF header, 24 of format block and 8 of data header; it must match what EncodeWav
// puts before the samples.
constexpr std::size_t kHeaderBytes = 44;

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low byte first whatever the host's order: 44100 becomes 44 AC 00 00 in hex.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The array size admits four-character literals; their terminator is not copied.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int channels,
                                    int sampleRate) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("WAV channel count must be 1 or 2, got " +
                                    std::to_string(channels));
    // Must follow the channel check, as zero channels would divide by zero here. An empty signal
    // passes and gives a bare header.
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("WAV sample count " + std::to_string(samples.size()) +
                                    " is not a whole number of " + std::to_string(channels) +
                                    "-channel frames");
    const std::size_t dataBytes = samples.size() * 2;
    // The header is subtracted from the limit, not added to the data size, so the test itself
    // cannot overflow.
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - kHeaderBytes)
        throw std::invalid_argument("WAV data of " + std::to_string(dataBytes) +
                                    " bytes exceeds the format's 32-bit sizes");

    const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field: 36 bytes plus the data.
    PutU32(out, static_cast<std::uint32_t>(kHeaderBytes - 8 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);  // size of the PCM format block
    PutU16(out, 1);   // PCM
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);  // bits per sample
    PutTag(out, "data");
    PutU32(out, static_cast<std::uint32_t>(dataBytes));
    for (float s : samples) {
        // Symmetric scale, so a signal and its negation quantise to mirrored values.
        const long q = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        // Keeps the two's complement bits: -1.0 becomes -32767, stored as 01 80 in hex.
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}

void WriteWav(const std::filesystem::path& directory, const Sound& sound) {
    const std::filesystem::path file = directory / (sound.name + ".wav");
    const std::vector<std::uint8_t> bytes = EncodeWav(sound.samples, sound.channels, kSampleRate);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so the test below also catches late write errors, as well
    // as a failed open.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace synth
