// The OpenAL backend: one OpenAL source per voice. Short clips get one buffer each, kept in the
// clip, which then drops its samples; long ones are streamed by each voice that plays them (see
// openal_stream.h). Sounds are not placed in space: every source plays at the listener, as 2D game
// sound does.
#include "engine/audio/openal/openal_audio.h"

#include <AL/al.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/openal/openal_stream.h"
#include "engine/services/log.h"

namespace eng {

namespace {

// Effects last a second or two, restart often and overlap: a buffer of their own plays them with
// no refills and no open file, and costs little (5 s of 16-bit stereo is under 1 MB). Music is
// long and plays once at a time, so only its stream's second is worth holding. The stream's queue
// must stay shorter than a streamed clip, so that it never holds more than one loop point.
constexpr float kStreamLongerThanSeconds = 5;
static_assert(OpenAlStream::kBuffers * OpenAlStream::kBufferSeconds < kStreamLongerThanSeconds);

bool Streams(const AudioClip& clip) {
    return !clip.path().empty() && clip.length() > kStreamLongerThanSeconds;
}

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
    explicit OpenAlAudio(ALCdevice* device) : device_(device) {}
    ~OpenAlAudio() override {
        for (auto& [id, voice] : voices_) Release(voice);
        token_.reset();  // buffers that outlive us must not delete their names any more
        alcMakeContextCurrent(nullptr);
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }

    bool Start(const ALCint* attributes, std::string* error) {
        context_ = alcCreateContext(device_, attributes);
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
        voices_[++last_].source = source;
        return last_;
    }

    void DestroyVoice(VoiceId v) override {
        if (auto it = voices_.find(v); it != voices_.end()) {
            Release(it->second);
            voices_.erase(it);
        }
    }

    void Play(VoiceId v, const AudioClip& clip, bool loop, float volume) override {
        Voice* voice = Find(v);
        if (!voice) return;
        voice->stream.reset();  // a new play gets a new stream, from the first frame
        ALuint s = voice->source;
        alSourceStop(s);
        alSourcef(s, AL_GAIN, volume);
        if (Streams(clip)) {
            std::string error;
            voice->stream = OpenAlStream::Open(s, clip, &error);
            if (voice->stream)
                voice->stream->Play(loop);
            else
                ReportOnce(clip, error);
            return;
        }
        ALuint b = BufferOf(clip);
        if (!b) return;
        alSourcei(s, AL_BUFFER, static_cast<ALint>(b));
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(s);
    }

    void Stop(VoiceId v) override {
        if (Voice* voice = Find(v)) {
            if (voice->stream)
                voice->stream->Stop();
            else
                alSourceStop(voice->source);
        }
    }
    void SetVolume(VoiceId v, float volume) override {
        if (Voice* voice = Find(v)) alSourcef(voice->source, AL_GAIN, volume);
    }
    void SetLoop(VoiceId v, bool loop) override {
        if (Voice* voice = Find(v)) {
            if (voice->stream)
                voice->stream->SetLoop(loop);
            else
                alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        }
    }
    bool IsPlaying(VoiceId v) const override {
        const Voice* voice = Find(v);
        if (!voice) return false;
        if (voice->stream) return voice->stream->playing();
        ALint state = AL_STOPPED;
        alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    float PlaybackTime(VoiceId v) const override {
        const Voice* voice = Find(v);
        if (!voice) return 0;
        if (voice->stream) return static_cast<float>(voice->stream->time());
        ALfloat t = 0;
        alGetSourcef(voice->source, AL_SEC_OFFSET, &t);
        return t;
    }
    void Advance(VoiceId v, float) override {
        if (Voice* voice = Find(v); voice && voice->stream) voice->stream->Pump();
    }

private:
    struct Voice {
        ALuint source = 0;
        std::unique_ptr<OpenAlStream> stream;
    };

    Voice* Find(VoiceId v) {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const Voice* Find(VoiceId v) const {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }

    static void Release(Voice& voice) {
        voice.stream.reset();  // first: it detaches its buffers from the source
        alDeleteSources(1, &voice.source);
    }

    // One log line per clip that cannot be played, not one per attempt.
    void ReportOnce(const AudioClip& clip, const std::string& error) {
        if (reported_.insert(clip.name()).second) LogError("audio: " + error);
    }

    ALuint BufferOf(const AudioClip& clip) {
        if (auto* b = dynamic_cast<AlBuffer*>(clip.buffer()); b && b->BelongsTo(token_))
            return b->name();
        std::string error;
        const std::vector<int16_t>* samples = clip.Samples(&error);
        if (!samples) {
            ReportOnce(clip, error);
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

    ALCdevice* device_;
    ALCcontext* context_ = nullptr;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId last_ = 0;
    std::set<std::string> reported_;
};

const bool kRegistered = [] {
    RegisterDeviceAudio([](const std::string& name, std::string* error) {
        ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
        if (!device) {
            *error = name.empty() ? "no OpenAL device" : "cannot open OpenAL device '" + name + "'";
            return std::unique_ptr<AudioBackend>();
        }
        return CreateOpenAlAudio(device, nullptr, error);
    });
    return true;
}();

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlAudio(ALCdevice* device, const ALCint* attributes,
                                                std::string* error) {
    auto audio = std::make_unique<OpenAlAudio>(device);
    if (!audio->Start(attributes, error)) return nullptr;
    return audio;
}

}  // namespace eng
