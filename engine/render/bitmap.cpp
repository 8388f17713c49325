#include "engine/render/bitmap.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace eng {

namespace {
[[maybe_unused]] constexpr std::size_t kHugeBlock = std::size_t(2) << 20;
}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kHugeBlock) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        madvise(p, bytes, MADV_HUGEPAGE);  // a hint: ignored where huge pages are off
        return p;
    }
#endif
    return ::operator new(bytes);
}

void FreePixelMemory(void* p, std::size_t bytes) noexcept {
#if defined(__linux__)
    if (bytes >= kHugeBlock) {
        munmap(p, bytes);
        return;
    }
#endif
    ::operator delete(p);
}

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

Bitmap HalveSize(const Bitmap& image) {
    const int w = std::max(1, image.width / 2), h = std::max(1, image.height / 2);
    Bitmap out = Bitmap::Uninitialised(w, h);
    // Odd or unit sizes: the last column or row is averaged with itself.
    const int dx = image.width > 1 ? 1 : 0, dy = image.height > 1 ? 1 : 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* r0 = image.Pixel(0, std::min(image.height - 1, 2 * y));
        const uint8_t* r1 = image.Pixel(0, std::min(image.height - 1, 2 * y + dy));
        uint8_t* o = out.Pixel(0, y);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(image.width - 1, 2 * x) * 4;
            const int x1 = std::min(image.width - 1, 2 * x + dx) * 4;
            for (int c = 0; c < 4; ++c)
                o[x * 4 + c] = static_cast<uint8_t>(
                    (r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) >> 2);
        }
    }
    return out;
}

void FlipVertically(Bitmap& image) {
    size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.Pixel(0, y), image.Pixel(0, y) + row,
                         image.Pixel(0, image.height - 1 - y));
}

}  // namespace eng
