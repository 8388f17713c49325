#pragma once
// A straight-alpha RGBA8 bitmap, top row first, and the file operations the baker needs.
#include <cstdint>
#include <string>
#include <vector>

namespace bake {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    uint8_t* At(int x, int y) {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
    const uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

// Rasterises an SVG file; a zero width or height follows the picture's aspect. Throws on failure.
Bitmap RasteriseSvg(const std::string& path, int width, int height);
// The SVG's own size from its root element (width/height, else the viewBox). Throws when absent.
void SvgSize(const std::string& path, double& width, double& height);
// Throws on failure.
void WritePng(const std::string& path, const Bitmap& bitmap);

}  // namespace bake
