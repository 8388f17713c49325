#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/content/assets.h"

namespace eng {

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

int16_t SampleAt(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        if (!std::isfinite(f)) f = 0;
        f = f < -1 ? -1 : (f > 1 ? 1 : f);
        return static_cast<int16_t>(std::lround(f * 32767.0f));
    }
    switch (bits) {
        case 8:
            return static_cast<int16_t>((p[0] - 128) << 8);  // 8-bit WAV is unsigned
        case 16:
            return static_cast<int16_t>(U16(p));
        case 24:
            return static_cast<int16_t>(U16(p + 1));
        default:
            return static_cast<int16_t>(U16(p + 2));
    }
}

std::shared_ptr<AudioClip> LoadClip(const std::string& ref, std::string* error) {
    std::ifstream in(Assets::PathOf(ref), std::ios::binary);
    if (!in) {
        *error = "cannot open sound '" + ref + "'";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    auto clip = std::make_shared<AudioClip>();
    clip->name = ref;
    std::string why;
    if (!DecodeWav(bytes, *clip, &why)) {
        *error = "sound '" + ref + "': " + why;
        return nullptr;
    }
    return clip;
}

[[maybe_unused]] const bool kRegistered = [] {
    Assets::RegisterLoader<AudioClip>(LoadClip);
    return true;
}();

}  // namespace

bool DecodeWav(std::span<const uint8_t> b, AudioClip& out, std::string* error) {
    auto fail = [&](const char* what) {
        *error = what;
        return false;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = U32(&b[at + 4]);
        const uint8_t* body = &b[at + 8];
        size_t available = b.size() - at - 8;
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return fail("format chunk too short");
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26)
                format = U16(body + 24);  // extensible: the sub-format
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            data = body;
            dataSize = size < available ? size : available;  // a truncated file keeps what it has
        }
        at += 8 + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    if (format == 0) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    bool isFloat = format == 3;
    if (format != 1 && !isFloat) return fail("only PCM and float samples are supported");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("unsupported sample size");
    if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
    if (rate <= 0 || rate > 384000) return fail("bad sample rate");
    size_t step = static_cast<size_t>(bits / 8);
    size_t count = dataSize / step / static_cast<size_t>(channels) * static_cast<size_t>(channels);
    out.channels = channels;
    out.frequency = rate;
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) out.samples[i] = SampleAt(data + i * step, bits, isFloat);
    return true;
}

}  // namespace eng
