// The desktop's image codec: PNG files through libpng (the baked atlases through a quicker path),
// decoded straight into the bitmap.
#include <png.h>

#include <cstdio>
#include <memory>

#include "engine/render/image_io.h"
#include "engine/render/png/fast_png_reader.h"

namespace eng {

namespace {

// Only NotHandled goes on to libpng. A Broken file fails at once and keeps the message the quick
// reader wrote.
bool LoadPng(const std::string& path, Bitmap& out, std::string* error) {
    switch (png::ReadRgbaPng(path, out, error)) {
        case png::FastRead::Decoded:
            return true;
        case png::FastRead::Broken:
            return false;
        case png::FastRead::NotHandled:
            break;
    }
    png_image image{};
    // libpng refuses the struct unless the version is set and the other fields start at zero.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error) *error = "cannot read image " + path + ": " + image.message;
        return false;
    }
    // Set after the header is read, since that call fills in the file's own format; libpng then
    // converts other kinds, such as palette or grey, to 8-bit RGBA while decoding.
    image.format = PNG_FORMAT_RGBA;
    Bitmap decoded =
        Bitmap::Uninitialised(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows, top row first, which is the layout of Bitmap.
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr)) {
        if (error) *error = "cannot read image " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    out = std::move(decoded);
    return true;
}

// How much is checked depends on the path: the quick reader verifies the chunks up to the end
// chunk, while libpng reads only as far as the header. Width and height are written only on
// success.
bool CheckPng(const std::string& path, int& width, int& height, std::string* error) {
    png::RgbaPngLayout layout;
    switch (png::ReadRgbaPngLayout(path, layout, error)) {
        case png::FastRead::Decoded:
            width = static_cast<int>(layout.width);
            height = static_cast<int>(layout.height);
            return true;
        case png::FastRead::Broken:
            return false;
        case png::FastRead::NotHandled:
            break;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error) *error = "cannot read image " + path + ": " + image.message;
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // The read is never finished here, so the state libpng allocated for it has to be released by
    // hand.
    png_image_free(&image);
    return true;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Fast rather than small: screenshots are written once and looked at, not shipped.
bool SavePngFile(const std::string& path, const Bitmap& image, std::string* error) {
    if (image.empty()) {
        if (error) *error = "cannot write " + path + ": the image is empty";
        return false;
    }
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        if (error) *error = "cannot write " + path + ": cannot open the file";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failed allocations, and the destroy call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        if (error) *error = "cannot write " + path + ": out of memory";
        return false;
    }
    // With no error handlers given, libpng reports a fatal error by jumping back here, so this
    // must come before the calls that write. The file is closed by its unique_ptr on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "cannot write " + path + ": libpng failed (disk full?)";
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    // Sub predicts from the pixel to the left alone, so no other filters are tried per row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.Pixel(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes may still sit in the stdio buffer, and FileCloser drops the result of fclose,
    // so a full disk would go unnoticed without this flush.
    if (std::fflush(file.get()) != 0) {
        if (error) *error = "cannot write " + path + ": the disk refused it";
        return false;
    }
    return true;
}

// The constant exists for its initializer, which registers the codec during static initialization.
const bool kRegistered = [] {
    RegisterImageCodec({LoadPng, SavePngFile, CheckPng});
    return true;
}();

}  // namespace

}  // namespace eng
