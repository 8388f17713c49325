#pragma once
// The audio backend interface: voices (one per audio source) that play clips. The silent backend
// (null/) is built in: a voice plays for its clip's length as the frame time passes, so sequences
// that wait for a sound behave the same without a device. A device backend comes with the
// platform the program links (desktop and browser: OpenAL) and registers itself. The process has
// one backend at a time; the silent one is the default, so unit tests never open a device.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioClip;

using VoiceId = uint32_t;  // 0 is none

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Starts the clip from its beginning, replacing what the voice played.
    virtual void Play(VoiceId voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;  // 0 ... 1
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual float PlaybackTime(VoiceId voice) const = 0;  // seconds into the clip
    // Once a frame for every voice of an enabled source, on the main thread: the silent backend
    // counts the frame time; a device keeps its own time but refills the voices it streams.
    virtual void Advance(VoiceId voice, float dt) {}
};

enum class AudioBackendKind { Silent, Device };

// Switches the process to a backend and returns the kind in use: Device falls back to Silent, with
// a log line, when the build has no device backend or no device opens. `device` names one of the
// backend's devices; empty is the default one. Voices of the previous backend are re-created on
// their next use.
AudioBackendKind StartAudio(AudioBackendKind wanted, const std::string& device = {});
// Back to the silent backend; closes any device.
void StopAudio();

AudioBackend& Audio();
// Changes at every switch of backend.
uint64_t AudioGeneration();

// The platform's device backend registers its factory here: nullptr with *error set when it cannot
// start.
using DeviceAudioFactory = std::unique_ptr<AudioBackend> (*)(const std::string& device,
                                                             std::string* error);
void RegisterDeviceAudio(DeviceAudioFactory create);

}  // namespace eng
