/*
 * Decodes RIFF WAVE headers and turns sample data into signed 16-bit samples. ParseHeader walks
 * the chunks through a read callback, so bytes in memory (ParseWav) and an open file
 * (WavFile::ReadHeader) share the same checks. For a file the order is Open, then ReadHeader,
 * which sets the format and the end that Seek and Read work against. Read carries on from wherever
 * the file stands, so Seek moves the file and position_ together.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

uint32_t U32(const uint8_t* p) {
    // The top byte is cast before its shift because p[3] << 24 does not fit an int from 128 up.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

int16_t SampleAt(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        // NaN would pass through both comparisons below unchanged, so it becomes silence here, as
        // do the infinities.
        if (!std::isfinite(f)) f = 0;
        f = f < -1 ? -1 : (f > 1 ? 1 : f);
        // The scale is 32767 on both sides, so 1 gives 32767 and -1 gives -32767, and nothing
        // overflows 16 bits.
        return static_cast<int16_t>(std::lround(f * 32767.0f));
    }
    switch (bits) {
        case 8:
            // Centred on 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
            return static_cast<int16_t>((p[0] - 128) << 8);  // 8-bit WAV is unsigned
        case 16:
            return static_cast<int16_t>(U16(p));
        case 24:
            // Samples are little-endian, so the two highest bytes come last; the lower ones are
            // cut off, not rounded. The 32-bit case does the same from offset 2.
            return static_cast<int16_t>(U16(p + 1));
        default:
            return static_cast<int16_t>(U16(p + 2));
    }
}

// The header of `size` bytes that `read(at, out, n)` copies from (false when they end first).
template <class ReadAt>
bool ParseHeader(ReadAt read, uint64_t size, WavFormat& out, std::string* error) {
    auto fail = [&](const char* what) {
        *error = what;
        return false;
    };
    uint8_t head[12];
    if (size < 12 || !read(0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool hasData = false;
    uint64_t dataOffset = 0, dataSize = 0;
    uint8_t chunk[8];
    for (uint64_t at = 12; at + 8 <= size && read(at, chunk, 8);) {
        uint32_t chunkSize = U32(chunk + 4);
        uint64_t body = at + 8;
        // Cannot wrap below zero, since the loop condition holds at + 8 <= size.
        uint64_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || available < 16) return fail("format chunk too short");
            uint8_t f[26];
            // The sub-format's first two bytes lie at offset 24, so 26 bytes are needed to see
            // them.
            bool extensible = chunkSize >= 26 && available >= 26;
            if (!read(body, f, extensible ? 26 : 16)) return fail("format chunk too short");
            format = U16(f);
            channels = U16(f + 2);
            // A rate of 2^31 or more turns negative here and is refused by the range check below.
            rate = static_cast<int>(U32(f + 4));
            bits = U16(f + 14);
            if (format == 0xFFFE && extensible) format = U16(f + 24);  // the sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            hasData = true;
            dataOffset = body;
            dataSize = std::min<uint64_t>(chunkSize, available);  // a truncated file keeps the rest
        }
        // The sum is 64-bit, so a huge chunk size ends the loop instead of wrapping. A 5-byte
        // chunk at 12 has its body at 20, and the next chunk is at 26.
        at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (format == 0) return fail("no format chunk");
    if (!hasData) return fail("no data chunk");
    bool isFloat = format == 3;
    if (format != 1 && !isFloat) return fail("only PCM and float samples are supported");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("unsupported sample size");
    if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
    if (rate <= 0 || rate > 384000) return fail("bad sample rate");
    out = {channels, rate, bits, isFloat, dataOffset, 0};
    // Needs the other fields of out filled first, as frameBytes() uses them. A partial last frame
    // is dropped: 10 bytes of 16-bit stereo are 2 frames.
    out.frames = dataSize / out.frameBytes();
    return true;
}

}  // namespace

bool ParseWav(std::span<const uint8_t> bytes, WavFormat& out, std::string* error) {
    auto read = [&](uint64_t at, uint8_t* to, size_t n) {
        // Compared by subtraction, because at + n could wrap.
        if (at > bytes.size() || bytes.size() - at < n) return false;
        std::memcpy(to, bytes.data() + at, n);
        return true;
    };
    return ParseHeader(read, bytes.size(), out, error);
}

void ConvertWavFrames(const uint8_t* in, size_t frames, const WavFormat& format, int16_t* out) {
    size_t step = static_cast<size_t>(format.bits / 8);
    size_t count = frames * static_cast<size_t>(format.channels);
    for (size_t i = 0; i < count; ++i)
        out[i] = SampleAt(in + i * step, format.bits, format.isFloat);
}

bool WavFile::Open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "rb"));
    return file_ != nullptr;
}

bool WavFile::ReadHeader(std::string* error) {
    std::FILE* f = file_.get();
    long size = f && std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    if (size < 0) {
        *error = "cannot read the file";
        return false;
    }
    auto read = [f](uint64_t at, uint8_t* to, size_t n) {
        // fseek takes a long, which has only 32 bits on some platforms.
        return at <= LONG_MAX && std::fseek(f, static_cast<long>(at), SEEK_SET) == 0 &&
               std::fread(to, 1, n, f) == n;
    };
    if (!ParseHeader(read, static_cast<uint64_t>(size), format_, error)) return false;
    // Must come before Seek, which refuses frames past end_.
    end_ = format_.frames;
    return Seek(0);
}

size_t WavFile::Read(int16_t* out, size_t frames) {
    // The subtraction cannot wrap: Seek stops at end_, and this method never moves position_ past
    // it.
    size_t n = static_cast<size_t>(std::min<uint64_t>(frames, end_ - position_));
    if (n == 0) return 0;
    size_t frameBytes = format_.frameBytes();
    raw_.resize(n * frameBytes);
    size_t got = std::fread(raw_.data(), 1, raw_.size(), file_.get()) / frameBytes;
    ConvertWavFrames(raw_.data(), got, format_, out);
    position_ += got;
    if (got < n) end_ = position_;  // the rest cannot be read; nothing past it is
    return got;
}

bool WavFile::Seek(uint64_t frame) {
    // The end itself is a valid target; a Read from there returns 0.
    if (!file_ || frame > end_) return false;
    uint64_t at = format_.dataOffset + frame * format_.frameBytes();
    if (at > LONG_MAX || std::fseek(file_.get(), static_cast<long>(at), SEEK_SET) != 0)
        return false;
    position_ = frame;
    return true;
}

}  // namespace eng
