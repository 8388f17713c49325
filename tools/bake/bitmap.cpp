/*
 * Moves pictures between files and RGBA8 bitmaps: SVG comes in through SDL_image, PNG goes out
 * through libpng and JPEG through SDL_image. SvgSize reads only the text of the root element, so a
 * caller can work out a pixel size before RasteriseSvg draws the picture at it. The functions
 * share no state, and failures reported by the libraries become a std::runtime_error with the path
 * in front.
 */
#include "tools/bake/bitmap.h"

#include <png.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace bake {

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "256", "256px" or "256.5" -> the number; units other than px are not used by our art.
bool Length(const std::string& element, const char* attribute, double& out) {
    // The whitespace demanded before the name keeps stroke-width from passing as width. A value
    // such as "100%" or "10mm" does not match, so SvgSize goes on to the viewBox.
    std::regex re(std::string("\\s") + attribute + "\\s*=\\s*\"\\s*([0-9.]+)\\s*(px)?\\s*\"");
    std::smatch m;
    if (!std::regex_search(element, m, re)) return false;
    out = std::stod(m[1].str());
    return out > 0;
}
}  // namespace

void SvgSize(const std::string& path, double& width, double& height) {
    std::string text = ReadAll(path);
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("<svg[^>]*>")))
        throw std::runtime_error(path + ": no <svg> element");
    std::string root = m[0].str();
    // Both must be usable: when only the width is, the viewBox replaces it too, so the pair comes
    // from one source. A viewBox of "0 0 512 256" gives 512 by 256.
    if (Length(root, "width", width) && Length(root, "height", height)) return;
    std::smatch vb;
    if (std::regex_search(root, vb,
                          std::regex("viewBox\\s*=\\s*\"\\s*[-0-9.]+[\\s,]+[-0-9.]+[\\s,]+([0-9.]+)"
                                     "[\\s,]+([0-9.]+)\\s*\""))) {
        width = std::stod(vb[1].str());
        height = std::stod(vb[2].str());
        if (width > 0 && height > 0) return;
    }
    throw std::runtime_error(path +
                             ": the <svg> element gives no width and height (nor a viewBox)");
}

Bitmap RasteriseSvg(const std::string& path, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) throw std::runtime_error(path + ": cannot read: " + SDL_GetError());
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here for success and failure
    // alike.
    SDL_RWclose(rw);
    if (!s) throw std::runtime_error(path + ": cannot rasterise: " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) throw std::runtime_error(path + ": cannot convert: " + SDL_GetError());
    Bitmap b(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because SDL may pad its rows: the pitch can exceed the width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(b.Pixel(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return b;
}

void WritePng(const std::string& path, const Bitmap& b) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error(path + ": cannot write");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so one block cleans up after a failed
    // setup and after errors in the png_ calls below. Create no object with a destructor between
    // here and the last of them: the jump would skip it.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error(path + ": cannot write the PNG");
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(b.width), static_cast<png_uint_32>(b.height),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The game decodes these at every start: Up and Sub rows decode about twice as fast as the
    // default choice (mostly Paeth), and at the highest level the files come out no larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP | PNG_FILTER_SUB);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < b.height; ++y) png_write_row(png, const_cast<uint8_t*>(b.Pixel(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here first.
    if (std::fclose(file) != 0) throw std::runtime_error(path + ": cannot write");
}

void WriteJpeg(const std::string& path, const Bitmap& b, int quality) {
    // The surface borrows the bitmap's pixels without copying them, so the bitmap must outlive it;
    // SDL_FreeSurface leaves borrowed pixels alone.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(b.rgba.data()), b.width, b.height,
                                           32, b.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(path + ": " + SDL_GetError());
    int rc = IMG_SaveJPG(s, path.c_str(), quality);
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error(path + ": cannot write: " + IMG_GetError());
}

}  // namespace bake
