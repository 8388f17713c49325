// The OpenAL backend: one OpenAL source per voice, one buffer per clip (kept in the clip, which
// then drops its samples). Sounds are not placed in space: every source plays at the listener, as
// 2D game sound does.
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/services/log.h"

namespace eng {

namespace {

// A clip's OpenAL buffer. It remembers the device it was made on, so that a clip cached across a
// switch of backend neither reuses nor deletes a buffer of a closed device.
class AlBuffer final : public AudioClipBuffer {
public:
    AlBuffer(ALuint name, std::weak_ptr<int> device) : name_(name), device_(std::move(device)) {}
    ~AlBuffer() override {
        if (!device_.expired()) alDeleteBuffers(1, &name_);
    }
    ALuint name() const { return name_; }
    bool BelongsTo(const std::shared_ptr<int>& device) const { return device_.lock() == device; }

private:
    ALuint name_;
    std::weak_ptr<int> device_;
};

class OpenAlAudio final : public AudioBackend {
public:
    ~OpenAlAudio() override {
        for (auto& [id, source] : sources_) alDeleteSources(1, &source);
        token_.reset();  // buffers that outlive us must not delete their names any more
        alcMakeContextCurrent(nullptr);
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }

    bool Open(const std::string& device, std::string* error) {
        device_ = alcOpenDevice(device.empty() ? nullptr : device.c_str());
        if (!device_) {
            *error =
                device.empty() ? "no OpenAL device" : "cannot open OpenAL device '" + device + "'";
            return false;
        }
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            *error = "cannot create an OpenAL context";
            return false;
        }
        return true;
    }

    const char* name() const override { return "openal"; }

    VoiceId CreateVoice() override {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this voice stays silent
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        sources_[++last_] = source;
        return last_;
    }

    void DestroyVoice(VoiceId v) override {
        if (auto it = sources_.find(v); it != sources_.end()) {
            alDeleteSources(1, &it->second);
            sources_.erase(it);
        }
    }

    void Play(VoiceId v, const AudioClip& clip, bool loop, float volume) override {
        ALuint s = Source(v);
        ALuint b = BufferOf(clip);
        if (!s || !b) return;
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(b));
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_GAIN, volume);
        alSourcePlay(s);
    }

    void Stop(VoiceId v) override {
        if (ALuint s = Source(v)) alSourceStop(s);
    }
    void SetVolume(VoiceId v, float volume) override {
        if (ALuint s = Source(v)) alSourcef(s, AL_GAIN, volume);
    }
    void SetLoop(VoiceId v, bool loop) override {
        if (ALuint s = Source(v)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    bool IsPlaying(VoiceId v) const override {
        ALuint s = Source(v);
        if (!s) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    float PlaybackTime(VoiceId v) const override {
        ALuint s = Source(v);
        ALfloat t = 0;
        if (s) alGetSourcef(s, AL_SEC_OFFSET, &t);
        return t;
    }

private:
    ALuint Source(VoiceId v) const {
        auto it = sources_.find(v);
        return it == sources_.end() ? 0 : it->second;
    }

    ALuint BufferOf(const AudioClip& clip) {
        if (auto* b = dynamic_cast<AlBuffer*>(clip.buffer()); b && b->BelongsTo(token_))
            return b->name();
        std::string error;
        const std::vector<int16_t>* samples = clip.Samples(&error);
        if (!samples) {
            // One log line per clip that cannot be played, not one per attempt.
            if (reported_.insert(clip.name()).second) LogError("audio: " + error);
            return 0;
        }
        if (samples->empty()) return 0;
        ALuint name = 0;
        alGetError();
        alGenBuffers(1, &name);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(name, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     samples->data(), static_cast<ALsizei>(samples->size() * sizeof(int16_t)),
                     clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &name);
            return 0;
        }
        clip.SetBuffer(std::make_unique<AlBuffer>(name, token_));
        clip.DropSamples();  // OpenAL holds its own copy
        return name;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::unordered_map<VoiceId, ALuint> sources_;
    VoiceId last_ = 0;
    std::set<std::string> reported_;
};

}  // namespace

namespace {
const bool kRegistered = [] {
    RegisterDeviceAudio([](const std::string& device, std::string* error) {
        auto audio = std::make_unique<OpenAlAudio>();
        if (!audio->Open(device, error)) return std::unique_ptr<AudioBackend>();
        return std::unique_ptr<AudioBackend>(std::move(audio));
    });
    return true;
}();
}  // namespace

}  // namespace eng
