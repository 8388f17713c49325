#include "engine/audio/audio_source.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/registry.h"
#include "engine/core/world.h"

namespace eng {

SORVO_COMPONENT(eng::AudioSource)

namespace {
// The enabled sources of a world; its Input phase hands them the frame time.
struct AudioSources {
    std::vector<AudioSource*> enabled;
    bool installed = false;
};
}  // namespace

VoiceId AudioSource::LiveVoice() const {
    // A voice of a replaced backend is gone with it.
    return generation_ == AudioGeneration() ? voice_ : 0;
}

VoiceId AudioSource::Voice() {
    if (VoiceId v = LiveVoice()) return v;
    voice_ = Audio().CreateVoice();
    generation_ = AudioGeneration();
    return voice_;
}

void AudioSource::ReleaseVoice() {
    if (VoiceId v = LiveVoice()) Audio().DestroyVoice(v);
    voice_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    if (VoiceId v = LiveVoice()) Audio().SetVolume(v, volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (VoiceId v = LiveVoice()) Audio().SetLoop(v, loop_);
}

void AudioSource::Play() {
    if (!clip_) return;
    if (VoiceId v = Voice()) Audio().Play(v, *clip_, loop_, Clamp01(volume_));
}

void AudioSource::Stop() {
    if (VoiceId v = LiveVoice()) Audio().Stop(v);
}

bool AudioSource::isPlaying() const {
    VoiceId v = LiveVoice();
    return v && Audio().IsPlaying(v);
}

float AudioSource::time() const {
    VoiceId v = LiveVoice();
    return v ? Audio().PlaybackTime(v) : 0;
}

void AudioSource::Advance(float dt) {
    if (VoiceId v = LiveVoice()) Audio().Advance(v, dt);
}

void AudioSource::OnEnable() {
    World& w = world();
    auto& sources = w.Service<AudioSources>();
    if (!sources.installed) {
        sources.installed = true;
        // At the start of each frame, so a clip started in frame k has played n frame times at
        // frame k + n.
        w.AddSystem(Phase::Input, [&w] {
            float dt = w.deltaTime();
            for (AudioSource* s : w.Service<AudioSources>().enabled) s->Advance(dt);
        });
    }
    sources.enabled.push_back(this);
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    auto& e = world().Service<AudioSources>().enabled;
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
}

}  // namespace eng
