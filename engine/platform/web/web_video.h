#pragma once
// The browser video backend: the page's canvas ("#canvas") with a WebGL 1 context drawn by the
// GLES2 renderer. The canvas's backing store follows its CSS size times the device pixel ratio, so
// drawing is sharp on phones; pointers, touches and keys come from emscripten's html5 events.
#include <memory>
#include <string>

#include "engine/platform/video.h"

namespace eng {

// nullptr with *error set when the browser gives no WebGL context. One video at a time.
std::unique_ptr<Video> CreateWebVideo(const VideoOptions& options, std::string* error);

}  // namespace eng
