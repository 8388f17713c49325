// The silent backend: plays nothing, but a voice reports playing for as long as its clip lasts,
// measured in the frame time that World::Step passes (through AudioSource), never the clock.
#include "engine/audio/null/silent_audio.h"

#include <cmath>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

namespace eng {

namespace {

class SilentAudio final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    VoiceId CreateVoice() override {
        voices_[++last_] = {};
        return last_;
    }
    void DestroyVoice(VoiceId v) override { voices_.erase(v); }

    void Play(VoiceId v, const AudioClip& clip, bool loop, float) override {
        if (Voice* s = Find(v)) *s = {clip.length(), 0, loop, clip.length() > 0};
    }
    void Stop(VoiceId v) override {
        if (Voice* s = Find(v)) {
            s->playing = false;
            s->time = 0;
        }
    }
    void SetVolume(VoiceId, float) override {}
    void SetLoop(VoiceId v, bool loop) override {
        if (Voice* s = Find(v)) s->loop = loop;
    }
    bool IsPlaying(VoiceId v) const override {
        auto it = voices_.find(v);
        return it != voices_.end() && it->second.playing;
    }
    float PlaybackTime(VoiceId v) const override {
        auto it = voices_.find(v);
        return it == voices_.end() ? 0 : static_cast<float>(it->second.time);
    }
    void Advance(VoiceId v, float dt) override {
        Voice* s = Find(v);
        if (!s || !s->playing) return;
        s->time += dt;
        if (s->time + 1e-6 < s->length)
            return;  // float frame times may sum just short of the length
        if (s->loop) {
            s->time = std::fmod(s->time, static_cast<double>(s->length));
        } else {
            s->playing = false;
            s->time = 0;
        }
    }

private:
    struct Voice {
        float length = 0;
        double time = 0;
        bool loop = false;
        bool playing = false;
    };
    Voice* Find(VoiceId v) {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId last_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentAudio() {
    return std::make_unique<SilentAudio>();
}

}  // namespace eng
