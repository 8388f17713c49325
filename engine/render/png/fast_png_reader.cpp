/*
 * Reads the whole file into memory, walks its chunks and joins the IDAT payloads into one zlib
 * stream, then inflates that stream and strips the row filters in the same buffer.
 * ReadRgbaPngLayout does the walk alone; ReadRgbaPng runs it first and goes on only when it
 * returns Decoded. NotHandled leaves the file to another decoder, while Broken ends the attempt
 * with a message. The bitmap is built in a local and moved to the caller last, so a failure at any
 * step leaves the caller's bitmap as it was.
 */
#include "engine/render/png/fast_png_reader.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace eng::png {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Bounds the memory a header can ask for: at 16384 by 16384 the raw size is 16384 * 65537 bytes,
// just over 1 GiB. It also keeps the casts of width and height to int in range.
constexpr uint32_t kMaxSide = 16384;

// Each byte is widened before the shift, since a byte of 0x80 or more moved up by 24 bits would
// not fit a signed int.
uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Picks whichever of left (a), above (b) and corner (c) lies nearest to a + b - c. For 10, 20, 12
// the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then b; the PNG
// format fixes that order, so changing it would corrupt pixels.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Rows of 1 + stride bytes (the filter type first) become rows of stride bytes, in place: each
// row moves down by its number, and a byte is always read before anything is written over it.
bool Unfilter(uint8_t* data, size_t stride, size_t rows) {
    // Bytes in one RGBA pixel, so i - bpp is the same channel of the pixel to the left.
    constexpr size_t bpp = 4;
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* src = data + y * (stride + 1);
        // Taken out before the row is written, because row 0 stores its first pixel byte over its
        // own filter byte.
        const uint8_t type = src[0];
        ++src;
        // With a stride of 8, row 2 has its pixels at offset 19 and writes them from 16. The gap
        // is y + 1 bytes, so the loops below must run forwards. The row above is already
        // unfiltered, as the filters require.
        uint8_t* dst = data + y * stride;
        const uint8_t* up = y ? data + (y - 1) * stride : nullptr;
        switch (type) {
            case 0:
                for (size_t i = 0; i < stride; ++i) dst[i] = src[i];
                break;
            case 1:
                for (size_t i = 0; i < stride; ++i)
                    dst[i] = static_cast<uint8_t>(src[i] + (i >= bpp ? dst[i - bpp] : 0));
                break;
            case 2:
                for (size_t i = 0; i < stride; ++i)
                    dst[i] = static_cast<uint8_t>(src[i] + (up ? up[i] : 0));
                break;
            case 3:
                for (size_t i = 0; i < stride; ++i) {
                    const int left = i >= bpp ? dst[i - bpp] : 0, above = up ? up[i] : 0;
                    // The sum is taken in int, so it can reach 510 before it is halved; only the
                    // final result wraps to a byte.
                    dst[i] = static_cast<uint8_t>(src[i] + ((left + above) >> 1));
                }
                break;
            case 4:
                for (size_t i = 0; i < stride; ++i) {
                    const int left = i >= bpp ? dst[i - bpp] : 0, above = up ? up[i] : 0;
                    const int corner = up && i >= bpp ? up[i - bpp] : 0;
                    dst[i] = static_cast<uint8_t>(src[i] + Paeth(left, above, corner));
                }
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

FastRead ReadRgbaPngLayout(const std::string& path, RgbaPngLayout& layout, std::string* error) {
    auto broken = [&](const std::string& what) {
        if (error) *error = "cannot read image " + path + ": " + what;
        return FastRead::Broken;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return FastRead::NotHandled;  // libpng says why
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    const size_t size = file.size();
    // 8 bytes of signature plus 25 for the IHDR chunk: length, type, 13 bytes of data and CRC.
    if (size < 8 + 25 || !std::equal(kSignature, kSignature + 8, bytes))
        return FastRead::NotHandled;

    bool sawHeader = false, sawEnd = false;
    layout.compressed.clear();
    for (size_t at = 8; at < size && !sawEnd;) {
        // 12 is what a chunk takes besides its data: length, type and CRC, 4 bytes each. Passing
        // this test also keeps the subtraction in the next one from wrapping.
        if (size - at < 12) return broken("a chunk is cut short");
        const uint32_t length = BigEndian(bytes + at);
        if (length > size - at - 12) return broken("a chunk is longer than the file");
        const unsigned char* type = bytes + at + 4;
        const unsigned char* data = type + 4;
        const uint32_t crc = BigEndian(data + length);
        // The CRC covers the type and the data but not the length field, hence length + 4.
        if (libdeflate_crc32(0, type, length + 4) != crc) return broken("a chunk fails its CRC");
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (!sawHeader) {
            if (name != "IHDR" || length != 13) return broken("the header chunk is missing");
            layout.width = BigEndian(data);
            layout.height = BigEndian(data + 4);
            // 8-bit RGBA, deflate, standard filters, not interlaced: anything else goes to libpng.
            if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return FastRead::NotHandled;
            if (layout.width == 0 || layout.height == 0) return broken("the image has no pixels");
            if (layout.width > kMaxSide || layout.height > kMaxSide) return FastRead::NotHandled;
            sawHeader = true;
        } else if (name == "IDAT") {
            layout.compressed.append(reinterpret_cast<const char*>(data), length);
        } else if (name == "IEND") {
            sawEnd = true;
        } else if (!(type[0] & 0x20)) {
            // Bit 0x20 of the first letter marks lower case, which means a chunk may be skipped:
            // tEXt is passed over, PLTE ends up here. So does a second IHDR.
            return FastRead::NotHandled;  // a critical chunk this reader does not know
        }
        at += 12 + size_t(length);
    }
    if (!sawEnd) return broken("the file ends before its end chunk");
    return FastRead::Decoded;
}

FastRead ReadRgbaPng(const std::string& path, Bitmap& out, std::string* error) {
    RgbaPngLayout layout;
    const FastRead read = ReadRgbaPngLayout(path, layout, error);
    if (read != FastRead::Decoded) return read;
    auto broken = [&](const std::string& what) {
        if (error) *error = "cannot read image " + path + ": " + what;
        return FastRead::Broken;
    };
    const size_t stride = size_t(layout.width) * 4;
    // Each row carries one extra filter byte: a 2 by 3 image has a stride of 8 and inflates to 27
    // bytes, of which 24 remain after unfiltering.
    const size_t raw = size_t(layout.height) * (stride + 1);
    Bitmap image;
    image.width = static_cast<int>(layout.width);
    image.height = static_cast<int>(layout.height);
    image.rgba.resize(raw);  // room for the filter bytes; trimmed below
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater) return broken("out of memory");
    size_t produced = 0;
    // Too much data fails for lack of room, but too little still counts as success when the
    // produced size is asked for, so that size is compared as well.
    if (libdeflate_zlib_decompress(inflater.get(), layout.compressed.data(),
                                   layout.compressed.size(), image.rgba.data(), raw,
                                   &produced) != LIBDEFLATE_SUCCESS ||
        produced != raw)
        return broken("the image data is corrupt or of the wrong size");
    if (!Unfilter(image.rgba.data(), stride, layout.height))
        return broken("a row has an unknown filter");
    image.rgba.resize(size_t(layout.height) * stride);
    out = std::move(image);
    return FastRead::Decoded;
}

}  // namespace eng::png
