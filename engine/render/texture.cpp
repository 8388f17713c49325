/*
 * Holds one decoded copy of a texture at a time and swaps it on demand. PixelsFor lets Pick choose
 * a copy, returns pixels_ if it already holds that one, and otherwise decodes and premultiplies
 * it. The returned pointer is to the shared pixels_ buffer, so a later PixelsFor or DropPixels
 * changes what it shows.
 */
#include "engine/render/texture.h"

#include <algorithm>

namespace eng {

namespace {
// v & (v - 1) clears the lowest set bit: 64 leaves 0, 96 leaves 64.
bool PowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}
}  // namespace

// The size and hasPixels_ are read from pixels_ after the move, which works because pixels_ is
// declared before them in the class.
Texture::Texture(Bitmap straightAlpha, std::string name, Decode decode)
    : pixels_(std::move(straightAlpha)),
      decode_(std::move(decode)),
      hasPixels_(!pixels_.empty()),
      width_(pixels_.width),
      height_(pixels_.height),
      name_(std::move(name)) {
    PremultiplyAlpha(pixels_);
}

Texture::Texture(int width, int height, std::string name, Decode decode)
    : decode_(std::move(decode)),
      hasPixels_(decode_ != nullptr),
      width_(width),
      height_(height),
      name_(std::move(name)) {}

const Bitmap* Texture::Pixels(std::string* error) const {
    float held;
    return PixelsFor(1, &held, error);
}

void Texture::AddVariant(Variant variant) {
    if (!decode_ || variant.width <= 0 || variant.height <= 0 || !variant.decode) return;
    // Keeps the copies ordered by area, which lets Pick take the first one that is large enough.
    auto at = std::find_if(variants_.begin(), variants_.end(), [&](const Variant& v) {
        return v.width * static_cast<long>(v.height) >
               variant.width * static_cast<long>(variant.height);
    });
    variants_.insert(at, std::move(variant));
    if (pixelsInMemory() && pixelsFrom_ >= 0) DropPixels();  // indices moved
}

float Texture::Share(int width, int height) const {
    return std::min(static_cast<float>(width) / static_cast<float>(width_),
                    static_cast<float>(height) / static_cast<float>(height_));
}

const Texture::Variant* Texture::Pick(float detail, int& index) const {
    // For a 1024x1024 texture with copies of 256 and 512, a detail of 0.4 picks 512 (share 0.5),
    // while 0.6 picks neither and yields -1, the full texture.
    for (size_t i = 0; i < variants_.size(); ++i)
        if (Share(variants_[i].width, variants_[i].height) + 1e-4f >= detail) {
            index = static_cast<int>(i);
            return &variants_[i];
        }
    index = -1;
    return nullptr;
}

const Bitmap* Texture::PixelsFor(float detail, float* held, std::string* error) const {
    if (!hasPixels_) return nullptr;
    int index;
    const Variant* variant = Pick(detail, index);
    const int w = variant ? variant->width : width_, h = variant ? variant->height : height_;
    *held = variant ? Share(w, h) : 1.0f;
    if (pixelsInMemory() && pixelsFrom_ == index) return &pixels_;
    const Decode& decode = variant ? variant->decode : decode_;
    const std::string what =
        variant ? name_ + " (" + std::to_string(w) + "x" + std::to_string(h) + " copy)" : name_;
    Bitmap again;
    std::string why;
    if (!decode || !decode(again, &why)) {
        if (error) *error = "cannot decode texture " + what + " again: " + why;
        return nullptr;
    }
    // Checked before pixels_ is replaced, so a failed decode leaves the copy in memory as it was.
    if (again.width != w || again.height != h) {
        if (error) *error = "texture " + what + " changed its size on disk";
        return nullptr;
    }
    pixels_ = std::move(again);
    pixelsFrom_ = index;
    PremultiplyAlpha(pixels_);
    return &pixels_;
}

void Texture::DropPixels() const {
    if (decode_ || pixelsFrom_ >= 0) pixels_ = Bitmap();
}

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)) {}

bool Texture::isPowerOfTwo() const {
    return PowerOfTwo(width()) && PowerOfTwo(height());
}

}  // namespace eng
