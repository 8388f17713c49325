#include "engine/render/texture.h"

namespace eng {

namespace {
bool PowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}
}  // namespace

Texture::Texture(Bitmap straightAlpha, std::string name)
    : pixels_(std::move(straightAlpha)),
      width_(pixels_.width),
      height_(pixels_.height),
      name_(std::move(name)) {
    PremultiplyAlpha(pixels_);
}

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)) {}

bool Texture::isPowerOfTwo() const {
    return PowerOfTwo(width()) && PowerOfTwo(height());
}

}  // namespace eng
