#include "engine/render/bitmap.h"

#include <algorithm>

namespace eng {

void PremultiplyAlpha(Bitmap& image) {
    uint8_t* p = image.rgba.data();
    for (size_t i = 0, n = image.rgba.size(); i + 3 < n; i += 4) {
        unsigned a = p[i + 3];
        if (a == 255) continue;
        // Rounded x * a / 255 without a division.
        for (int c = 0; c < 3; ++c) {
            unsigned t = p[i + c] * a + 128;
            p[i + c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

void FlipVertically(Bitmap& image) {
    size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.Pixel(0, y), image.Pixel(0, y) + row,
                         image.Pixel(0, image.height - 1 - y));
}

}  // namespace eng
