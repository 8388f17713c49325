#pragma once
// A quick path for the PNGs the baker writes (8-bit RGBA, not interlaced): libdeflate inflates the
// image data into the bitmap's own buffer and the rows are unfiltered in place. Every other kind
// of PNG is left to libpng.
#include <cstdint>
#include <string>

#include "engine/render/bitmap.h"

namespace eng::png {

enum class FastRead { Decoded, NotHandled, Broken };

// Broken sets *error naming the file and what is wrong; NotHandled leaves `out` alone.
FastRead ReadRgbaPng(const std::string& path, Bitmap& out, std::string* error);

// The file's size and image data, every chunk's CRC checked, without inflating anything.
struct RgbaPngLayout {
    uint32_t width = 0, height = 0;
    std::string compressed;
};
FastRead ReadRgbaPngLayout(const std::string& path, RgbaPngLayout& layout, std::string* error);

}  // namespace eng::png
