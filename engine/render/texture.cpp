#include "engine/render/texture.h"

namespace eng {

namespace {
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
}  // namespace

Texture::Texture(Image straightAlpha, std::string name) : pixels_(std::move(straightAlpha)), name_(std::move(name)) {
    PremultiplyAlpha(pixels_);
}

bool Texture::isPowerOfTwo() const { return PowerOfTwo(width()) && PowerOfTwo(height()); }

}  // namespace eng
