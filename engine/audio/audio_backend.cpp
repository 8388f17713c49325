/*
 * Holds the process's one backend and replaces it whole, raising a generation number at each swap
 * so that voice ids from the old one can be recognised as stale.
 */
#include "engine/audio/audio_backend.h"

#include <string>

#include "engine/audio/null/silent_audio.h"
#include "engine/services/log.h"

namespace eng {

namespace {
struct Current {
    std::unique_ptr<AudioBackend> backend;
    uint64_t generation = 1;
    DeviceAudioFactory device = nullptr;
};
// Built on first use, so a factory can register during the static initialisation of another source
// file.
Current& State() {
    static Current c;
    return c;
}
void Replace(std::unique_ptr<AudioBackend> next) {
    Current& c = State();
    c.backend = std::move(next);
    ++c.generation;
}
}  // namespace

AudioBackend& Audio() {
    Current& c = State();
    // This first creation leaves the generation at 1, as there are no earlier voices to
    // invalidate.
    if (!c.backend) c.backend = CreateSilentAudio();
    return *c.backend;
}

uint64_t AudioGeneration() {
    return State().generation;
}

AudioBackendKind StartAudio(AudioBackendKind wanted, const std::string& device) {
    if (wanted == AudioBackendKind::Device) {
        std::string error = "this build has no audio device backend";
        if (auto create = State().device)
            if (auto opened = create(device, &error)) {
                Replace(std::move(opened));
                return AudioBackendKind::Device;
            }
        LogWarning("audio: " + error + "; sound is silent");
    }
    Replace(CreateSilentAudio());
    return AudioBackendKind::Silent;
}

void RegisterDeviceAudio(DeviceAudioFactory create) {
    State().device = create;
}

void StopAudio() {
    Replace(CreateSilentAudio());
}

}  // namespace eng
