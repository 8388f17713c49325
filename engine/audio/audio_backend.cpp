#include "engine/audio/audio_backend.h"

#include <string>

#include "engine/services/log.h"

namespace eng {

namespace {
struct Current {
    std::unique_ptr<AudioBackend> backend;
    uint64_t generation = 1;
};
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
    if (!c.backend) c.backend = CreateSilentAudio();
    return *c.backend;
}

uint64_t AudioGeneration() {
    return State().generation;
}

AudioBackendKind StartAudio(AudioBackendKind wanted, const std::string& device) {
    if (wanted == AudioBackendKind::OpenAl) {
        std::string error;
        if (auto openal = CreateOpenAlAudio(device, &error)) {
            Replace(std::move(openal));
            return AudioBackendKind::OpenAl;
        }
        LogWarning("audio: " + error + "; sound is silent");
    }
    Replace(CreateSilentAudio());
    return AudioBackendKind::Silent;
}

void StopAudio() {
    Replace(CreateSilentAudio());
}

}  // namespace eng
