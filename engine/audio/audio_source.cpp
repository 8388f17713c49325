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

VoiceId AudioSource::Voice() {
    if (voice_ && generation_ == AudioGeneration()) return voice_;
    voice_ = Audio().CreateVoice();  // a voice of a replaced backend is gone with it
    generation_ = AudioGeneration();
    return voice_;
}

void AudioSource::ReleaseVoice() {
    if (voice_ && generation_ == AudioGeneration()) Audio().DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    if (voice_ && generation_ == AudioGeneration()) Audio().SetVolume(voice_, volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_ && generation_ == AudioGeneration()) Audio().SetLoop(voice_, loop_);
}

void AudioSource::Play() {
    if (!clip_) return;
    if (VoiceId v = Voice()) Audio().Play(v, *clip_, loop_, Clamp01(volume_));
}

void AudioSource::Stop() {
    if (voice_ && generation_ == AudioGeneration()) Audio().Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ && generation_ == AudioGeneration() && Audio().IsPlaying(voice_);
}

float AudioSource::time() const {
    return voice_ && generation_ == AudioGeneration() ? Audio().PlaybackTime(voice_) : 0;
}

void AudioSource::Advance(float dt) {
    if (voice_ && generation_ == AudioGeneration()) Audio().Advance(voice_, dt);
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
