#pragma once
// The SDL2 video backend: a resizable, high-DPI aware window with an OpenGL ES 2.0 context, or the
// same context without any display through SDL's "offscreen" driver (Mesa EGL, llvmpipe). Linking
// it registers it as the program's video backend (eng::CreateVideo); tests may call it directly.
#include <memory>
#include <string>

#include "engine/platform/video.h"

namespace eng {

// nullptr with *error set when no window or no GLES2 context can be made. One video at a time.
std::unique_ptr<Video> CreateSdlVideo(const VideoOptions& options, std::string* error);

}  // namespace eng
