// Pictures in the browser: the page decodes every PNG and JPEG of a content package before the
// game asks for it (as its bytes arrive, else while installing the package), so loading one here
// is a copy of its decoded pixels.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/image_io.h"

namespace eng {

namespace {

// clang-format off
// The decoded picture's size; 0 when the page holds no picture at `path`.
EM_JS(int, sorvo_preloaded_size, (const char* path, int* width, int* height), {
    var images = Module["preloadedImages"] || {};
    var canvas = images[UTF8ToString(path)];  // content paths are absolute: "/content/..."
    if (!canvas) return 0;
    HEAP32[width >> 2] = canvas.width;
    HEAP32[height >> 2] = canvas.height;
    return 1;
});
// clang-format on

std::string NotDecoded(const std::string& path) {
    return "cannot read image " + path + ": the page did not decode it (is it packaged?)";
}

bool LoadDecoded(const std::string& path, Bitmap& out, std::string* error) {
    int w = 0, h = 0;
    char* pixels = emscripten_get_preloaded_image_data(path.c_str(), &w, &h);
    if (!pixels) {
        if (error) *error = NotDecoded(path);
        return false;
    }
    out = Bitmap::Uninitialised(w, h);  // every byte copied below
    std::memcpy(out.rgba.data(), pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::free(pixels);
    return true;
}

bool CheckDecoded(const std::string& path, int& width, int& height, std::string* error) {
    if (sorvo_preloaded_size(path.c_str(), &width, &height)) return true;
    if (error) *error = NotDecoded(path);
    return false;
}

bool RefuseToWrite(const std::string& path, const Bitmap&, std::string* error) {
    if (error) *error = "cannot write " + path + ": the browser build writes no picture files";
    return false;
}

const bool kRegistered = [] {
    RegisterImageCodec({LoadDecoded, RefuseToWrite, CheckDecoded});
    return true;
}();

}  // namespace

}  // namespace eng
