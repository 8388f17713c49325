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
};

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
};

}  // namespace eng
