#pragma once
// An RGBA8 picture in memory, top row first. Straight alpha unless a function says otherwise.
#include <cstdint>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4; }
    const uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

void PremultiplyAlpha(Image& image);
void FlipVertically(Image& image);

}  // namespace eng
