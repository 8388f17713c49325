#pragma once
// Plays audio clips on the process's audio backend. A source plays one clip at a time; Play starts
// its clip from the beginning (replacing what played). With playOnAwake it starts when enabled;
// disabling or destroying it stops it. On the silent backend a source plays for its clip's length
// as the world's frame time passes.
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"

namespace eng {

class AudioClip;

class AudioSource : public Component {
public:
    ~AudioSource() override { ReleaseVoice(); }

    template <class F>
    void Fields(F& f) {
        f("clip", clip_);
        f("volume", volume_);
        f("loop", loop_);
        f("playOnAwake", playOnAwake_);
    }

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0 ... 1; applies to what plays now
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    void Play();
    void Stop();
    bool isPlaying() const;
    float time() const;  // seconds into the clip

    void OnEnable() override;
    void OnDisable() override;

    // The frame time for the backend (see AudioBackend::Advance); called by the world's audio
    // system.
    void Advance(float dt);

private:
    // The voice if it belongs to the backend in use, else 0.
    VoiceId LiveVoice() const;
    // The live voice, made on first use.
    VoiceId Voice();
    void ReleaseVoice();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    VoiceId voice_ = 0;
    uint64_t generation_ = 0;  // of the backend that made voice_
};

}  // namespace eng
