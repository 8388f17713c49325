#pragma once
// RIFF WAV files: PCM with 8, 16, 24 or 32 bits or 32-bit float, one or two channels. One header
// check and one conversion to the engine's 16-bit samples serve both bytes in memory and files
// read piece by piece (a whole clip decoded at once, or streamed a buffer at a time).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct WavFormat {
    int channels = 0;  // 1 or 2
    int frequency = 0;
    int bits = 0;  // per sample
    bool isFloat = false;
    uint64_t dataOffset = 0;  // of the first frame, from the start of the file
    uint64_t frames = 0;

    size_t frameBytes() const { return static_cast<size_t>(bits / 8 * channels); }
};

// Reads and checks the header; false with *error saying what is wrong.
bool ParseWav(std::span<const uint8_t> bytes, WavFormat& out, std::string* error);

// Converts `frames` frames laid out as `format` says into interleaved 16-bit samples.
void ConvertWavFrames(const uint8_t* in, size_t frames, const WavFormat& format, int16_t* out);

// A WAV file open for reading its frames in order.
class WavFile {
public:
    // False when the file cannot be opened.
    bool Open(const std::string& path);
    // Reads and checks the header and goes to the first frame; false with *error saying what is
    // wrong.
    bool ReadHeader(std::string* error);
    const WavFormat& format() const { return format_; }

    // Up to `frames` frames as 16-bit samples; fewer at the end of the data, and 0 after it. A
    // failed read ends the data early.
    size_t Read(int16_t* out, size_t frames);
    bool Seek(uint64_t frame);
    uint64_t position() const { return position_; }

private:
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Close> file_;
    WavFormat format_;
    uint64_t position_ = 0;
    uint64_t end_ = 0;  // frames that can be read
    std::vector<uint8_t> raw_;
};

}  // namespace eng
