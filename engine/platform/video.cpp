/*
 * Keeps the program's one video backend in a shared slot: registration fills it, and creation and
 * the display query forward to whatever it holds.
 */
#include "engine/platform/video.h"

#include <optional>

namespace eng {

namespace {
std::optional<VideoBackend>& Registered() {
    // Built on first use, so a backend may register from another file's static initialiser,
    // whatever order those run in.
    static std::optional<VideoBackend> backend;
    return backend;
}
}  // namespace

void RegisterVideoBackend(const VideoBackend& backend) {
    Registered() = backend;
}

const VideoBackend* FindVideoBackend() {
    return Registered() ? &*Registered() : nullptr;
}

std::unique_ptr<Video> CreateVideo(const VideoOptions& options, std::string* error) {
    const VideoBackend* backend = FindVideoBackend();
    if (!backend) {
        if (error)
            *error = "this build has no video backend (it was built for the headless platform)";
        return nullptr;
    }
    return backend->create(options, error);
}

bool HasDisplay() {
    const VideoBackend* backend = FindVideoBackend();
    return backend && backend->hasDisplay();
}

}  // namespace eng
