#include "engine/render/gles2/gles2_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <vector>

#include "engine/render/batcher.h"
#include "engine/render/gles2/gl_program.h"
#include "engine/render/gles2/gl_shaders.h"
#include "engine/render/shader_library.h"
#include "engine/render/texture.h"
#include "engine/services/log.h"

namespace eng {

namespace {

using gles2::GlProgram;

// A texture's GPU copy. It remembers the context it was made in, so that one made for an earlier
// renderer is neither used nor deleted from the wrong context.
class GlTexture final : public GpuTexture {
public:
    GlTexture(GLuint name, std::weak_ptr<int> context, float detail)
        : name_(name), context_(std::move(context)), detail_(detail) {}
    ~GlTexture() override {
        if (!context_.expired()) glDeleteTextures(1, &name_);
    }
    GLuint name() const { return name_; }
    bool BelongsTo(const std::shared_ptr<int>& context) const { return context_.lock() == context; }
    // The share of the texture's resolution this copy holds.
    float detail() const { return detail_; }

private:
    GLuint name_;
    std::weak_ptr<int> context_;
    float detail_;
};

class Gles2Renderer final : public Renderer {
public:
    ~Gles2Renderer() override {
        context_.reset();  // textures outliving us must not delete their names any more
        if (white_) glDeleteTextures(1, &white_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ibo_) glDeleteBuffers(1, &ibo_);
    }

    void ContextLost() override {
        lost_ = true;
        Forget();
    }

    bool ContextRestored(std::string* error) override {
        lost_ = false;
        std::string why;
        if (!Init(&why)) {
            ContextLost();
            if (error) *error = why;
            return false;
        }
        return true;
    }

    // The names of a lost context: dropped, never deleted in the next one.
    void Forget() {
        for (auto& [name, program] : programs_)
            if (program) program->Forget();
        programs_.clear();
        sprite_ = lastProgram_ = nullptr;
        lastMaterial_ = nullptr;
        vbo_ = ibo_ = white_ = 0;
        failedUploads_.clear();
        context_ = std::make_shared<int>(0);  // every texture's copy is now from another context
    }

    bool Init(std::string* error) {
        sprite_ = Program("sprite", error);
        if (!sprite_) return false;
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        SetSampling(false);
        if (GLenum e = glGetError(); e != GL_NO_ERROR) {
            *error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
            return false;
        }
        return true;
    }

    const char* name() const override { return "gles2"; }
    RenderStats lastStats() const override { return stats_; }
    void Finish() override { glFinish(); }

    void Render(const DrawList& list, const RenderParams& params) override {
        if (lost_) {
            stats_ = {};
            return;
        }
        width_ = params.width;
        height_ = params.height;
        detail_ = params.textureDetail;
        lastMaterial_ = nullptr;  // a material freed since the last frame may share an address
        glViewport(0, 0, width_, height_);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(params.clearColor.r, params.clearColor.g, params.clearColor.b,
                     params.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT);
        batcher_.Build(list);
        stats_ = {static_cast<int>(list.size()), static_cast<int>(batcher_.batches().size()),
                  static_cast<int>(batcher_.triangleCount())};
        if (batcher_.batches().empty()) return;

        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);  // culling happened when the list was built
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batcher_.vertices().size_bytes()),
                     batcher_.vertices().data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batcher_.indices().size_bytes()),
                     batcher_.indices().data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(gles2::kPosition);
        glEnableVertexAttribArray(gles2::kUv);
        glEnableVertexAttribArray(gles2::kColor);

        // Wrapped so that a long session keeps enough precision in the shaders' time.
        auto time = static_cast<float>(std::fmod(params.time, 3600.0));
        GlProgram* boundProgram = nullptr;
        const Texture* boundTexture = nullptr;
        bool textureBound = false;
        long boundBase = -1;
        bool scissorOn = false;
        bool blending = true;
        ScissorRect boundScissor;
        for (const Batch& b : batcher_.batches()) {
            GlProgram* program = ProgramFor(b.material);
            if (program != boundProgram) {
                glUseProgram(program->id());
                if (program->time() >= 0) glUniform1f(program->time(), time);
                boundProgram = program;
                textureBound = false;  // the texel size uniform is per program
            }
            if (!textureBound || b.texture != boundTexture) {
                BindTexture(b.texture, *program);
                boundTexture = b.texture;
                textureBound = true;
            }
            SetFloats(*program, b);
            // Opaque art drawn untinted replaces what is below: without blending the GPU need not
            // read the target back (and tiled GPUs may drop what the draw covers).
            const bool blend =
                !(b.opaqueColours && program == sprite_ && b.texture && b.texture->opaque());
            if (blend != blending) {
                if (blend)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
                blending = blend;
            }
            if (static_cast<long>(b.baseVertex) != boundBase) {
                SetVertexPointers(b.baseVertex);
                boundBase = b.baseVertex;
            }
            if (b.scissor) {
                if (!scissorOn) glEnable(GL_SCISSOR_TEST);
                if (!scissorOn || !(boundScissor == *b.scissor)) ApplyScissor(*b.scissor);
                scissorOn = true;
                boundScissor = *b.scissor;
            } else if (scissorOn) {
                glDisable(GL_SCISSOR_TEST);
                scissorOn = false;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) *
                                                         sizeof(uint16_t)));
        }
        if (scissorOn) glDisable(GL_SCISSOR_TEST);
    }

    bool ReadPixels(Bitmap& out) override {
        if (lost_ || width_ <= 0 || height_ <= 0) return false;
        out = Bitmap(width_, height_);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
        if (glGetError() != GL_NO_ERROR) return false;
        FlipVertically(out);  // GL reads bottom row first
        // The framebuffer holds premultiplied colour; files hold straight alpha.
        for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
            unsigned a = out.rgba[i + 3];
            if (a == 255 || a == 0) continue;
            for (int c = 0; c < 3; ++c)
                out.rgba[i + c] =
                    static_cast<uint8_t>(std::min(255u, (out.rgba[i + c] * 255u + a / 2) / a));
        }
        return true;
    }

private:
    // Built when first drawn with, so that start-up compiles only what the first scene uses;
    // nullptr when the shader does not build, with *error set the first time only.
    GlProgram* Program(std::string_view name, std::string* error) {
        if (auto it = programs_.find(name); it != programs_.end()) {
            error->clear();
            return it->second.get();
        }
        auto program = std::make_unique<GlProgram>();
        const ShaderInfo* info = FindShader(name);
        const char* fragment = info ? gles2::FragmentShader(info->name) : nullptr;
        if (!fragment) {
            *error = "no GLSL source for shader '" + std::string(name) + "'";
            program.reset();
        } else if (!program->Build(*info, gles2::kVertexShader, fragment, error)) {
            program.reset();
        }
        return programs_.emplace(std::string(name), std::move(program)).first->second.get();
    }

    GlProgram* ProgramFor(const Material* m) {
        if (!m) return sprite_;
        if (m == lastMaterial_) return lastProgram_;
        lastMaterial_ = m;
        std::string error;
        lastProgram_ = Program(m->shader(), &error);
        if (!lastProgram_) {
            if (!error.empty()) LogError(error);  // once: the failure is remembered
            lastProgram_ = sprite_;
        }
        return lastProgram_;
    }

    static void SetSampling(bool mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamped always: atlases must not wrap, and GLES2 allows nothing else for other sizes.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    void BindTexture(const Texture* t, GlProgram& program) {
        auto* gpu = t ? dynamic_cast<GlTexture*>(t->gpu()) : nullptr;
        // A copy made for a smaller target is made again when the target has grown.
        if (gpu && gpu->BelongsTo(context_) && gpu->detail() + 1e-4f >= detail_) {
            glBindTexture(GL_TEXTURE_2D, gpu->name());
        } else if (!t || !Upload(*t)) {
            glBindTexture(GL_TEXTURE_2D, white_);
            if (program.texelSize() >= 0) glUniform2f(program.texelSize(), 1, 1);
            return;
        }
        if (program.texelSize() >= 0)
            glUniform2f(program.texelSize(), 1.0f / static_cast<float>(t->width()),
                        1.0f / static_cast<float>(t->height()));
    }

    // Makes the texture's GPU copy (bound) from the smallest copy that holds the frame's detail and
    // lets the texture drop its pixels; false when it has none, and then it draws white.
    bool Upload(const Texture& t) {
        if (!t.hasPixels()) return false;
        std::string error;
        const bool mipmaps = t.wantsMipmaps() && t.isPowerOfTwo();
        float held = 1;
        const Bitmap* pixels = mipmaps ? t.Pixels(&error) : t.PixelsFor(detail_, &held, &error);
        if (!pixels) {
            if (failedUploads_.insert(&t).second) LogError(error);
            return false;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        if (t.alphaOnly() && !mipmaps) {
            std::vector<uint8_t> alpha(pixels->rgba.size() / 4);
            for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = pixels->rgba[i * 4 + 3];
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, pixels->width, pixels->height, 0, GL_ALPHA,
                         GL_UNSIGNED_BYTE, alpha.data());
        } else if (t.opaque() && !mipmaps) {
            // Half the memory; the dither keeps the backgrounds' gradients free of bands.
            const std::vector<uint16_t> rgb = ToDitheredRgb565(*pixels);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, pixels->width, pixels->height, 0, GL_RGB,
                         GL_UNSIGNED_SHORT_5_6_5, rgb.data());
        } else {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels->width, pixels->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels->rgba.data());
        }
        if (mipmaps) {
            // Box-filtered on the CPU: software GL drivers take several times as long for it.
            Bitmap level = HalveSize(*pixels);
            for (GLint i = 1;; ++i) {
                glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA, level.width, level.height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, level.rgba.data());
                if (level.width == 1 && level.height == 1) break;
                level = HalveSize(level);
            }
        }
        SetSampling(mipmaps);
        t.SetGpu(std::make_unique<GlTexture>(name, context_, held));
        t.DropPixels();
        return true;
    }

    // Each declared float: the item's override, else the material's value, else the shader default.
    static void SetFloats(GlProgram& program, const Batch& b) {
        for (GlProgram::FloatUniform& u : program.floats()) {
            float v = u.defaultValue;
            bool found = false;
            for (const PropertyValue& p : b.properties)
                if (p.id == u.propertyId) {
                    v = p.value;
                    found = true;
                    break;
                }
            if (!found && b.material)
                for (const PropertyValue& p : b.material->floats())
                    if (p.id == u.propertyId) {
                        v = p.value;
                        break;
                    }
            if (v != u.current) {
                glUniform1f(u.location, v);
                u.current = v;
            }
        }
    }

    static void SetVertexPointers(uint32_t baseVertex) {
        auto at = [&](size_t offset) {
            return reinterpret_cast<const void*>(
                static_cast<uintptr_t>(baseVertex) * sizeof(DrawVertex) + offset);
        };
        constexpr auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
        glVertexAttribPointer(gles2::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(DrawVertex, x)));
        glVertexAttribPointer(gles2::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(DrawVertex, u)));
        glVertexAttribPointer(gles2::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              at(offsetof(DrawVertex, color)));
    }

    void ApplyScissor(const ScissorRect& s) {
        auto px = [](float ndc, int size) {
            return static_cast<int>(
                std::lround((Clamp(ndc, -1.0f, 1.0f) + 1.0f) * 0.5f * static_cast<float>(size)));
        };
        int x0 = px(s.x0, width_), x1 = px(s.x1, width_), y0 = px(s.y0, height_),
            y1 = px(s.y1, height_);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }

    std::shared_ptr<int> context_ = std::make_shared<int>(0);
    std::map<std::string, std::unique_ptr<GlProgram>, std::less<>> programs_;
    GlProgram* sprite_ = nullptr;
    const Material* lastMaterial_ = nullptr;
    GlProgram* lastProgram_ = nullptr;
    GLuint vbo_ = 0, ibo_ = 0, white_ = 0;
    std::set<const Texture*> failedUploads_;  // reported once each
    bool lost_ = false;
    Batcher batcher_;
    RenderStats stats_;
    int width_ = 0, height_ = 0;
    float detail_ = 1;
};

}  // namespace

std::unique_ptr<Renderer> CreateGles2Renderer(std::string* error) {
    auto r = std::make_unique<Gles2Renderer>();
    std::string why;
    if (!r->Init(&why)) {
        if (error) *error = why;
        return nullptr;
    }
    return r;
}

}  // namespace eng
