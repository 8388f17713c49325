/*
 * Assembles RIFF WAVE images in a byte vector, so a test can choose the exact layout and contents
 * and then decode them from memory or from disk. Wav appends the header fields in file order
 * through Put32 and Put16, so the order of its statements is the file format. WriteFile saves the
 * finished bytes.
 */
#pragma once
// Builds WAV files in memory for the audio tests.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace eng::testing_audio {

// Stores the low byte first, as RIFF requires, whatever the byte order of the host: 16 becomes 10
// 00 00 00 in hex.
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A canonical WAV file around raw sample bytes; extra chunks go between "fmt " and "data".
inline std::vector<uint8_t> Wav(int format, int channels, int rate, int bits,
                                const std::vector<uint8_t>& data,
                                const std::vector<uint8_t>& extraChunks = {}) {
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the "fmt " chunk with its
    // header, then the extras and the data chunk. With 40 data bytes and no extras it is 76.
    Put32(b, static_cast<uint32_t>(4 + 24 + extraChunks.size() + 8 + data.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, static_cast<uint16_t>(format));
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, static_cast<uint16_t>(bits));
    b.insert(b.end(), extraChunks.begin(), extraChunks.end());
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Silence of 16-bit mono samples lasting `frames`.
inline std::vector<uint8_t> SilentWav16(int rate, int frames) {
    return Wav(1, 1, rate, 16, std::vector<uint8_t>(static_cast<size_t>(frames) * 2, 0));
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace eng::testing_audio
