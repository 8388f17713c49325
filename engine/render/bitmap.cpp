/*
 * Allocates pixel memory and does the processor-side work on RGBA bitmaps with 8 bits per channel:
 * premultiplying, shrinking, reducing to 16-bit colour and flipping. Premultiplying and flipping
 * change the image in place; the others return a new result. The arithmetic is integer with
 * explicit rounding, apart from the scaling weights, which are worked out in floating point and
 * then fixed to 16 bits.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <cmath>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace eng {

namespace {
// 2 MiB. Allocation and release both compare with it to choose between mmap and operator new, so
// they must keep the same test.
[[maybe_unused]] constexpr std::size_t kHugeBlock = std::size_t(2) << 20;

// The input pixels one output pixel covers along an axis, with 16-bit fixed-point weights that sum
// to exactly 1 << 16, so a flat area keeps its value.
struct Taps {
    // Input k of output i is pixel first[i] + k; its weight is found by adding up the counts
    // before i.
    std::vector<int> first, count;
    std::vector<uint32_t> weights;  // count[i] of them for output i, one after another
};

// Needs 1 <= out <= in, which ScaleDown's clamping gives, so each output has at least one tap. For
// 3 pixels to 2 the step is 1.5: output 0 covers 0 to 1.5 with weights 43691 and 21845, output 1
// covers 1.5 to 3 with 21845 and 43691.
Taps AreaTaps(int in, int out) {
    Taps t;
    const double step = static_cast<double>(in) / out;
    for (int i = 0; i < out; ++i) {
        const double from = i * step, to = std::min<double>(in, (i + 1) * step);
        const int a = static_cast<int>(from), b = std::min(in, static_cast<int>(std::ceil(to)));
        t.first.push_back(a);
        t.count.push_back(b - a);
        uint32_t sum = 0;
        for (int k = a; k < b; ++k) {
            const double cover = std::min<double>(k + 1, to) - std::max<double>(k, from);
            const auto w = static_cast<uint32_t>(std::lround(cover / step * 65536.0));
            t.weights.push_back(w);
            sum += w;
        }
        // Unsigned wraparound makes this work in both directions: a sum above 65536 lowers the
        // last weight.
        t.weights.back() += 65536u - sum;  // rounding left-over onto the last tap
    }
    return t;
}
}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kHugeBlock) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // Fails the way operator new does, so callers meet one kind of error.
        if (p == MAP_FAILED) throw std::bad_alloc();
        madvise(p, bytes, MADV_HUGEPAGE);  // a hint: ignored where huge pages are off
        return p;
    }
#endif
    return ::operator new(bytes);
}

void FreePixelMemory(void* p, std::size_t bytes) noexcept {
#if defined(__linux__)
    // The size must be the one given at allocation: it picks the matching release and is the
    // length to unmap.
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
            // For 200 at alpha 128, t = 25600 + 128 = 25728, and (25728 + 100) >> 8 = 100, the
            // rounded value of 100.39.
            unsigned t = p[i + c] * a + 128;
            p[i + c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

Bitmap HalveSize(const Bitmap& image) {
    // A side of 1 stays 1. A width of 5 gives 2 columns, averaged from input columns 0 to 3.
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

Bitmap ScaleDown(const Bitmap& image, int width, int height) {
    // Never enlarges, and a request of zero or less becomes 1.
    width = std::clamp(width, 1, std::max(1, image.width));
    height = std::clamp(height, 1, std::max(1, image.height));
    if (image.empty() || (width == image.width && height == image.height)) return image;
    const Taps rows = AreaTaps(image.height, height), cols = AreaTaps(image.width, width);
    const size_t inRow = static_cast<size_t>(image.width) * 4;
    // Rows first: each output row is a weighted sum of whole input rows, a loop compilers
    // vectorise.
    Bitmap tall = Bitmap::Uninitialised(image.width, height);
    std::vector<uint32_t> sum(inRow);
    // w steps over the weights of finished rows, as they lie one after another.
    for (int y = 0, w = 0; y < height; w += rows.count[y], ++y) {
        // Half of 1 << 16, so the shift below rounds to nearest. The largest sum, 255 * 65536 +
        // 32768, fits easily in 32 bits.
        std::fill(sum.begin(), sum.end(), 32768u);
        for (int k = 0; k < rows.count[y]; ++k) {
            const uint8_t* in = image.Pixel(0, rows.first[y] + k);
            const uint32_t weight = rows.weights[w + k];
            for (size_t i = 0; i < inRow; ++i) sum[i] += weight * in[i];
        }
        uint8_t* o = tall.Pixel(0, y);
        for (size_t i = 0; i < inRow; ++i) o[i] = static_cast<uint8_t>(sum[i] >> 16);
    }
    // Columns come second, so they run over only the rows that are left.
    Bitmap out = Bitmap::Uninitialised(width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = tall.Pixel(0, y);
        uint8_t* o = out.Pixel(0, y);
        for (int x = 0, w = 0; x < width; w += cols.count[x], ++x) {
            uint32_t acc[4] = {32768u, 32768u, 32768u, 32768u};
            for (int k = 0; k < cols.count[x]; ++k) {
                const uint8_t* p = in + static_cast<size_t>(cols.first[x] + k) * 4;
                const uint32_t weight = cols.weights[w + k];
                for (int c = 0; c < 4; ++c) acc[c] += weight * p[c];
            }
            for (int c = 0; c < 4; ++c) o[x * 4 + c] = static_cast<uint8_t>(acc[c] >> 16);
        }
    }
    return out;
}

std::vector<uint16_t> ToDitheredRgb565(const Bitmap& image) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint16_t> out(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* p = image.Pixel(0, y);
        uint16_t* o = out.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        for (int x = 0; x < image.width; ++x, p += 4) {
            // Threshold in 1/16 steps of the lost low bits: 8 levels per step for 5 bits, 4 for 6.
            const int t = kBayer[y & 3][x & 3];
            // The offset stays below one output step: at most 7 of 8 for red and blue, 3 of 4 for
            // green. Red 100 lies halfway between levels 12 and 13, so the 8 cells with t >= 8
            // give 13 and the others 12. The cap keeps bright values from overflowing their field.
            const int r = std::min(255, p[0] + t / 2), g = std::min(255, p[1] + t / 4),
                      b = std::min(255, p[2] + t / 2);
            o[x] = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        }
    }
    return out;
}

void FlipVertically(Bitmap& image) {
    size_t row = static_cast<size_t>(image.width) * 4;
    // Stops at the middle: with 5 rows, 0 and 4 then 1 and 3 trade places and row 2 stays.
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.Pixel(0, y), image.Pixel(0, y) + row,
                         image.Pixel(0, image.height - 1 - y));
}

}  // namespace eng
