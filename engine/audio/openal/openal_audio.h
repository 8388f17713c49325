#pragma once
// The OpenAL backend over a device already open (the registered factory opens the one asked for;
// tests open a loopback device, which renders when asked, to check what is played).
#include <AL/alc.h>

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace eng {

// Takes the device, and closes it when the backend ends or fails to start. `attributes` go to
// alcCreateContext (nullptr: the device's own); nullptr with *error set.
std::unique_ptr<AudioBackend> CreateOpenAlAudio(ALCdevice* device, const ALCint* attributes,
                                                std::string* error);

}  // namespace eng
