#pragma once
// A texture as the engine holds it: premultiplied RGBA8 pixels, top row first (v = 0 is the top).
// The renderer keeps its GPU copy in the texture itself, so it is freed with the texture. A texture
// that can decode its file again drops its pixels once a GPU holds them. Baked textures may come
// with smaller copies for small screens, and say what the renderer may leave out (mipmaps, alpha,
// colour) to keep its copy small.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace eng {

// What a renderer backend attaches to a texture; opaque to everyone else.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
};

class Texture {
public:
    // Decodes the straight-alpha pixels again (from the texture's file); false with *error set.
    using Decode = std::function<bool(Bitmap& straightAlpha, std::string* error)>;

    // Takes straight-alpha pixels (as PNG files hold them) and premultiplies them; with `decode`
    // the pixels may be dropped and decoded again when needed.
    explicit Texture(Bitmap straightAlpha, std::string name = {}, Decode decode = {});
    // A texture known only by its size (headless runs); it draws as plain white.
    Texture(int width, int height, std::string name = {});
    // A texture whose pixels are decoded when first needed (its file was checked already).
    Texture(int width, int height, std::string name, Decode decode);

    int width() const { return width_; }
    int height() const { return height_; }
    // False for a texture known by its size only.
    bool hasPixels() const { return hasPixels_; }
    // The premultiplied pixels, decoded again if they were dropped; nullptr when that fails or the
    // texture has none.
    const Bitmap* Pixels(std::string* error = nullptr) const;

    // A copy of the pixels baked smaller for small screens, in the same layout, so that the same
    // texture coordinates address the same art.
    struct Variant {
        int width = 0, height = 0;
        Decode decode;
    };
    // Only for a texture that can decode its pixels; ignored for one known by its size only.
    void AddVariant(Variant variant);
    bool hasVariants() const { return !variants_.empty(); }
    // The pixels of the smallest copy (a variant, or the texture itself) holding at least `detail`
    // of the full size in both directions; *held is the share that copy holds.
    const Bitmap* PixelsFor(float detail, float* held, std::string* error = nullptr) const;
    // Frees the pixels if they can be decoded again; renderers call it once they hold a copy.
    void DropPixels() const;
    bool pixelsInMemory() const { return !pixels_.rgba.empty(); }
    const std::string& name() const { return name_; }
    // GLES2 (and WebGL 1) allow mipmaps only for power-of-two sizes.
    bool isPowerOfTwo() const;
    // Whether the art asks for a mipmap chain (drawn much smaller than baked); off for art drawn
    // near its own size, which a chain would only make a third bigger.
    bool wantsMipmaps() const { return mipmaps_; }
    void SetWantsMipmaps(bool mipmaps) { mipmaps_ = mipmaps; }
    // Every pixel fully opaque (a background): drawn untinted it needs no blending.
    bool opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }
    // Only alpha is ever sampled (a distance-field glyph atlas): a renderer may keep just that
    // channel, a quarter of the memory.
    bool alphaOnly() const { return alphaOnly_; }
    void SetAlphaOnly(bool alphaOnly) { alphaOnly_ = alphaOnly; }

    GpuTexture* gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuTexture> gpu) const { gpu_ = std::move(gpu); }

private:
    // Which copy pixels_ holds: -1 the texture itself, else an index into variants_.
    const Variant* Pick(float detail, int& index) const;
    float Share(int width, int height) const;

    mutable Bitmap pixels_;
    mutable int pixelsFrom_ = -1;
    Decode decode_;
    std::vector<Variant> variants_;  // smallest first
    bool hasPixels_ = false;
    bool mipmaps_ = false;
    bool opaque_ = false;
    bool alphaOnly_ = false;
    int width_ = 0, height_ = 0;
    std::string name_;
    mutable std::unique_ptr<GpuTexture> gpu_;
};

}  // namespace eng
