#pragma once
// The OpenGL ES 2.0 renderer (GLSL ES 1.00), for the desktop through SDL and WebGL 1 later.
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace eng {

// Needs an OpenGL ES 2.0 context current on this thread, which must outlive the renderer.
// nullptr with *error set when a shader does not build.
std::unique_ptr<Renderer> CreateGles2Renderer(std::string* error);

}  // namespace eng
