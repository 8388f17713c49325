#pragma once
// An RGBA8 bitmap in memory, top row first. Straight alpha unless a function says otherwise.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace eng {

// Pixel memory: large blocks come straight from the system in huge pages where it has them, so
// that first touching a 16 MB atlas costs a few faults instead of four thousand.
void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* p, std::size_t bytes) noexcept;

// Leaves bytes that a resize adds uninitialised: decoders write every one, and zeroing a 16 MB
// atlas first costs about as much as decoding it.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixelMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreePixelMemory(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
};

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> rgba;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(Offset(w, 0, h), 0) {}  // transparent black
    // Every byte to be written by the caller.
    static Bitmap Uninitialised(int w, int h) {
        Bitmap b;
        b.width = w;
        b.height = h;
        b.rgba.resize(Offset(w, 0, h));
        return b;
    }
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
// Half the size (rounded down, at least 1), each pixel the mean of the 2x2 (or 2x1) it covers: the
// next level of a mipmap chain. Premultiplied input gives premultiplied output.
Bitmap HalveSize(const Bitmap& image);
// The image resampled to a smaller (or equal) size, each pixel the area-weighted mean of the pixels
// it covers; premultiplied input gives premultiplied output. Sizes are clamped to 1 ... the
// input's.
Bitmap ScaleDown(const Bitmap& image, int width, int height);
void FlipVertically(Bitmap& image);
// 16-bit colour (red in the top five bits) with a 4x4 ordered dither, so that gradients keep no
// visible bands; alpha is dropped.
std::vector<uint16_t> ToDitheredRgb565(const Bitmap& image);

}  // namespace eng
