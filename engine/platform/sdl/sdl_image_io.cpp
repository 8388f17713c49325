/*
 * Reads pictures and writes PNG files through SDL2_image. Loading converts what IMG_Load returns
 * to RGBA and copies it into a Bitmap; saving lends the bitmap's pixels to a temporary surface. A
 * static initialiser registers the functions.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/platform/image_io.h"

namespace eng {

namespace {

bool SdlLoadImage(const std::string& path, Bitmap& out, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = "cannot read image " + path + ": " + IMG_GetError();
        return false;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any CPU, whatever format the file had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = "cannot convert image " + path + ": " + SDL_GetError();
        return false;
    }
    out = Bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    size_t row = static_cast<size_t>(rgba->w) * 4;
    // Rows are copied singly because the surface may pad them: reading advances by pitch, while
    // only width * 4 bytes are taken.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.Pixel(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlSavePng(const std::string& path, const Bitmap& image, std::string* error) {
    if (image.empty()) {
        if (error) *error = "cannot write " + path + ": the image is empty";
        return false;
    }
    // The surface borrows the bitmap's memory, so freeing it leaves the pixels alone. SDL asks for
    // a non-const pointer, though saving only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

const bool kRegistered = [] {
    RegisterImageCodec({SdlLoadImage, SdlSavePng});
    return true;
}();

}  // namespace

}  // namespace eng
