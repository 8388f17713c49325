#pragma once
// An RGBA8 bitmap in memory, top row first. Straight alpha unless a function says otherwise.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(Offset(w, 0, h), 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* Pixel(int x, int y) { return rgba.data() + Offset(width, x, y); }
    const uint8_t* Pixel(int x, int y) const { return rgba.data() + Offset(width, x, y); }

private:
    static std::size_t Offset(int w, int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(x)) *
               4;
    }
};

void PremultiplyAlpha(Bitmap& image);
void FlipVertically(Bitmap& image);

}  // namespace eng
