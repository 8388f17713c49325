#pragma once
// The built-in silent backend (see audio_backend.h).
#include <memory>

#include "engine/audio/audio_backend.h"

namespace eng {

std::unique_ptr<AudioBackend> CreateSilentAudio();

}  // namespace eng
