#pragma once
// A long clip played on one OpenAL source through a few small buffers that are refilled from the
// clip's file as the source plays them, so that only about a second of the sound is in memory.
// The browser build has no audio thread, so the refills happen in Pump, on the main thread, once a
// frame. Each stream has a file of its own.
#include <AL/al.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/wav.h"

namespace eng {

class AudioClip;

class OpenAlStream {
public:
    // A second of sound queued: a frame may take most of it (a scene loading) before the source
    // runs dry, and a refill converts a quarter of a second at most.
    static constexpr int kBuffers = 4;
    static constexpr double kBufferSeconds = 0.25;

    // Opens the clip's file and makes the buffers; nullptr with *error set.
    static std::unique_ptr<OpenAlStream> Open(ALuint source, const AudioClip& clip,
                                              std::string* error);
    // Stops the source and frees the buffers (the source stays).
    ~OpenAlStream();
    OpenAlStream(const OpenAlStream&) = delete;
    OpenAlStream& operator=(const OpenAlStream&) = delete;

    // From the clip's first frame.
    void Play(bool loop);
    void Stop();
    void SetLoop(bool loop);
    // Refills the buffers the source has played and, when the source ran dry before this call
    // (a long frame), starts it again where the sound had got to.
    void Pump();
    bool playing() const;
    double time() const;  // seconds into the clip

private:
    struct Queued {
        ALuint buffer;
        uint64_t start;  // the clip's frame at the buffer's first sample
        size_t frames;
    };

    OpenAlStream(ALuint source, std::unique_ptr<WavFile> file, const AudioClip& clip,
                 const ALuint* buffers);
    // Plays from `frame` on a fresh queue.
    void Restart(uint64_t frame);
    // Takes the `n` oldest buffers off the source.
    void Unqueue(size_t n);
    // Fills and queues every free buffer, wrapping to the first frame when looping.
    void Fill();
    // The clip's frame the source plays now.
    uint64_t Frame() const;
    ALint State() const;

    ALuint source_;
    std::unique_ptr<WavFile> file_;
    ALenum format_;
    int channels_;
    int frequency_;
    uint64_t frames_;
    size_t bufferFrames_;
    ALuint buffers_[kBuffers];
    std::vector<ALuint> free_;
    std::deque<Queued> queued_;  // as the source holds them, oldest first
    std::vector<int16_t> scratch_;
    bool loop_ = false;
    bool active_ = false;  // played, and neither stopped nor played to its end
    bool atEnd_ = false;   // nothing more to queue: the end is queued (not looping) or unreadable
};

}  // namespace eng
