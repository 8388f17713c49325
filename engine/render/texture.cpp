#include "engine/render/texture.h"

namespace eng {

namespace {
bool PowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}
}  // namespace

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
    if (!hasPixels_) return nullptr;
    if (pixelsInMemory()) return &pixels_;
    Bitmap again;
    std::string why;
    if (!decode_ || !decode_(again, &why)) {
        if (error) *error = "cannot decode texture " + name_ + " again: " + why;
        return nullptr;
    }
    if (again.width != width_ || again.height != height_) {
        if (error) *error = "texture " + name_ + " changed its size on disk";
        return nullptr;
    }
    pixels_ = std::move(again);
    PremultiplyAlpha(pixels_);
    return &pixels_;
}

void Texture::DropPixels() const {
    if (decode_) pixels_ = Bitmap();
}

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)) {}

bool Texture::isPowerOfTwo() const {
    return PowerOfTwo(width()) && PowerOfTwo(height());
}

}  // namespace eng
