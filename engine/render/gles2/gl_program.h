#pragma once
// One linked shader program with the locations of its uniforms; internal to the GLES2 backend.
#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "engine/render/shader_library.h"

namespace eng::gles2 {

enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

class GlProgram {
public:
    struct FloatUniform {
        int propertyId;
        float defaultValue;
        GLint location;
        float current;  // last value sent, to skip redundant uploads
    };

    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; false with *error set on failure.
    bool Build(const ShaderInfo& info, const char* vertexSource, const char* fragmentSource,
               std::string* error);

    // Lets go of the program without deleting it: its context is gone.
    void Forget() { program_ = 0; }

    GLuint id() const { return program_; }
    GLint texelSize() const { return texelSize_; }
    GLint time() const { return time_; }
    std::vector<FloatUniform>& floats() { return floats_; }

private:
    GLuint program_ = 0;
    GLint texelSize_ = -1;
    GLint time_ = -1;
    std::vector<FloatUniform> floats_;
};

}  // namespace eng::gles2
