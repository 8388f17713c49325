#pragma once
// GLSL ES 1.00 sources of the built-in shaders; every shader shares one vertex stage.
#include <string_view>

namespace eng::gles2 {

extern const char* const kVertexShader;
// nullptr for a name the library does not know.
const char* FragmentShader(std::string_view shaderName);

}  // namespace eng::gles2
