// Pictures in the browser: the page decodes every PNG and JPEG of the content package while it
// loads (emscripten's preload plugins), so loading one here is a copy of its decoded pixels.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/image_io.h"

namespace eng {

bool LoadImageFile(const std::string& path, Bitmap& out, std::string* error) {
    int w = 0, h = 0;
    char* pixels = emscripten_get_preloaded_image_data(path.c_str(), &w, &h);
    if (!pixels) {
        if (error)
            *error = "cannot read image " + path + ": the page did not decode it (is it packaged?)";
        return false;
    }
    out = Bitmap(w, h);
    std::memcpy(out.rgba.data(), pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::free(pixels);
    return true;
}

bool SavePng(const std::string& path, const Bitmap& image, std::string* error) {
    if (error) *error = "cannot write " + path + ": the browser build writes no picture files";
    return false;
}

}  // namespace eng
