#pragma once
// A texture as the engine holds it: premultiplied RGBA8 pixels, top row first (v = 0 is the top).
// The renderer keeps its GPU copy in the texture itself, so it is freed with the texture.
#include <memory>
#include <string>

#include "engine/render/bitmap.h"

namespace eng {

// What a renderer backend attaches to a texture; opaque to everyone else.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
};

class Texture {
public:
    // Takes straight-alpha pixels (as PNG files hold them) and premultiplies them.
    explicit Texture(Bitmap straightAlpha, std::string name = {});
    // A texture known only by its size (headless runs); it draws as plain white.
    Texture(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasPixels() const { return !pixels_.rgba.empty(); }
    const Bitmap& pixels() const { return pixels_; }  // premultiplied
    const std::string& name() const { return name_; }
    // GLES2 (and WebGL 1) allow mipmaps only for power-of-two sizes.
    bool isPowerOfTwo() const;

    GpuTexture* gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuTexture> gpu) const { gpu_ = std::move(gpu); }

private:
    Bitmap pixels_;
    int width_ = 0, height_ = 0;
    std::string name_;
    mutable std::unique_ptr<GpuTexture> gpu_;
};

}  // namespace eng
