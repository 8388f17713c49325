/*
 * Turns a shader's two GLSL sources into a linked program and looks up the uniforms that the
 * renderer sets while drawing. Build compiles both stages, links them, then sends each declared
 * float its default. It needs a current GL context and, on success, leaves the new program in use.
 */
#include "engine/render/gles2/gl_program.h"

#include "engine/render/material.h"

namespace eng::gles2 {

namespace {
GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const ShaderInfo& info, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &why);
    // Skipped when the vertex stage failed, so why keeps the first error.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, &why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        *error = "shader '" + std::string(info.name) + "': " + why;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Bindings take effect only at linking, so they come before it. Fixed locations let one vertex
    // layout serve every program.
    glBindAttribLocation(program_, kPosition, "a_position");
    glBindAttribLocation(program_, kUv, "a_uv");
    glBindAttribLocation(program_, kColor, "a_color");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    // After a failed link program_ stays set, and the destructor deletes it.
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        *error = "shader '" + std::string(info.name) + "': link: " + log;
        return false;
    }
    // glUniform calls write to the program in use, so this must precede them.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    texelSize_ = glGetUniformLocation(program_, "u_texelSize");
    time_ = glGetUniformLocation(program_, "u_time");
    for (const ShaderProperty& p : info.properties) {
        std::string name(p.name);
        GLint loc = glGetUniformLocation(program_, name.c_str());
        if (loc < 0) continue;  // declared but optimised away
        glUniform1f(loc, p.defaultValue);
        // current starts at the default just sent, so the renderer uploads only when a value
        // differs.
        floats_.push_back({PropertyId(p.name), p.defaultValue, loc, p.defaultValue});
    }
    return true;
}

}  // namespace eng::gles2
