#pragma once
// A sound as the engine holds it: 16-bit PCM samples, loaded from a WAV file of the baked content
// through eng::Assets ("sounds/click.wav"). The audio backend keeps its device copy in the clip.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

// What a backend attaches to a clip (an OpenAL buffer); opaque to everyone else.
class AudioClipBuffer {
public:
    virtual ~AudioClipBuffer() = default;
};

class AudioClip {
public:
    std::string name;
    int channels = 1;  // 1 or 2
    int frequency = 44100;
    std::vector<int16_t> samples;  // interleaved when stereo

    size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    // Seconds.
    float length() const {
        return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0;
    }

    AudioClipBuffer* buffer() const { return buffer_.get(); }
    void SetBuffer(std::unique_ptr<AudioClipBuffer> buffer) const { buffer_ = std::move(buffer); }

private:
    mutable std::unique_ptr<AudioClipBuffer> buffer_;
};

// Decodes a RIFF WAV file: PCM with 8, 16, 24 or 32 bits or 32-bit float, one or two channels.
// False with *error saying what is wrong.
bool DecodeWav(std::span<const uint8_t> bytes, AudioClip& out, std::string* error);

}  // namespace eng
