#pragma once
// The renderer interface: draws a draw list to the current target. Backends: GLES2 (desktop through
// SDL, later WebGL 1) and null (headless runs, tests). No platform or GPU types appear here.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"

namespace eng {

struct RenderParams {
    int width = 0;  // target size in pixels
    int height = 0;
    Color clearColor = Color::Black();
    double time = 0;  // seconds; drives animated shaders ("fade")
    // The share of their baked resolution textures need on this target (see TextureDetail): a
    // backend may keep smaller copies, since nothing draws them bigger than that.
    float textureDetail = 1;
};

// The texture detail for a target of width x height pixels when the art is baked for a screen of
// artWidth x artHeight (one texel per pixel there): the larger of the two ratios, since no layout
// scales art by more than that; 1 at or above the art's size, or when the art's size is unknown.
float TextureDetail(int width, int height, int artWidth, int artHeight);

struct RenderStats {
    int items = 0;
    int batches = 0;  // draw calls
    int triangles = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // Clears the target and draws the list in its sorted order.
    virtual void Render(const DrawList& list, const RenderParams& params) = 0;
    virtual RenderStats lastStats() const = 0;
    // Waits until everything submitted has been drawn (for timing; presenting does not need it).
    virtual void Finish() = 0;
    // The pixels of the last rendered frame, straight alpha, top row first; false when the backend
    // keeps none.
    virtual bool ReadPixels(Bitmap& out) = 0;

    // The GPU context went away (a browser may drop it at any time, a phone often does): every GPU
    // object is gone with it, and Render draws nothing until the context is restored.
    virtual void ContextLost() {}
    // The context is back, empty: forgets the old GPU objects without freeing them and makes
    // anew what the renderer needs; textures upload again when next drawn. False with *error set
    // when the new context cannot be set up.
    virtual bool ContextRestored(std::string* error) { return true; }
};

}  // namespace eng
