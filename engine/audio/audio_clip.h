#pragma once
// A sound as the engine holds it: 16-bit PCM samples, loaded from a WAV file of the baked content
// through eng::Assets ("sounds/click.wav"). A loaded clip is checked at load but its samples are
// read only when a device backend first needs them, and dropped once the device holds its copy
// (kept in the clip); its length is known from the file's header all along. A clip made in memory
// keeps its samples.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/wav.h"

namespace eng {

// What a backend attaches to a clip (an OpenAL buffer); opaque to everyone else.
class AudioClipBuffer {
public:
    virtual ~AudioClipBuffer() = default;
};

class AudioClip {
public:
    AudioClip() = default;  // no sound at all
    // Interleaved samples when stereo.
    explicit AudioClip(std::vector<int16_t> samples, int channels = 1, int frequency = 44100,
                       std::string name = {});
    // The WAV file at `path`, whose header said `format`.
    AudioClip(std::string path, const WavFormat& format, std::string name);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }  // 1 or 2
    int frequency() const { return frequency_; }
    size_t frames() const { return frames_; }
    // Seconds.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0;
    }

    // The samples, read from the file again if they were dropped; nullptr with *error set when
    // that fails.
    const std::vector<int16_t>* Samples(std::string* error = nullptr) const;
    // Frees the samples if the file can give them again; backends call it once they hold a copy.
    void DropSamples() const;
    bool samplesInMemory() const { return inMemory_; }

    // The WAV file the samples come from; empty for a clip made in memory.
    const std::string& path() const { return path_; }
    // The file open at its first frame, for a backend that streams it; nullptr with *error set
    // when it cannot be read or no longer holds this sound.
    std::unique_ptr<WavFile> OpenFile(std::string* error) const;

    AudioClipBuffer* buffer() const { return buffer_.get(); }
    void SetBuffer(std::unique_ptr<AudioClipBuffer> buffer) const { buffer_ = std::move(buffer); }

private:
    std::string name_;
    std::string path_;
    int channels_ = 1;
    int frequency_ = 44100;
    size_t frames_ = 0;
    mutable std::vector<int16_t> samples_;
    mutable bool inMemory_ = true;
    mutable std::unique_ptr<AudioClipBuffer> buffer_;
};

// A clip made in memory from the bytes of a WAV file; false with *error saying what is wrong.
bool DecodeWav(std::span<const uint8_t> bytes, AudioClip& out, std::string* error);

}  // namespace eng
