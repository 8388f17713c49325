/*
 * Passes each load, check and save call on to the one codec held by RegisterImageCodec; until one
 * is registered, all three fail with the message NoCodec writes.
 */
#include "engine/render/image_io.h"

#include <optional>

namespace eng {

namespace {
// The static sits inside the function so that it is built on first use, which lets a static
// initializer in another source file register a codec whatever order those initializers run in.
std::optional<ImageCodec>& Registered() {
    static std::optional<ImageCodec> codec;
    return codec;
}
bool NoCodec(const std::string& path, std::string* error) {
    if (error) *error = "cannot read or write " + path + ": this build has no image codec";
    return false;
}
}  // namespace

void RegisterImageCodec(const ImageCodec& codec) {
    Registered() = codec;
}

bool HasImageCodec() {
    return Registered().has_value();
}

bool LoadImageFile(const std::string& path, Bitmap& out, std::string* error) {
    return Registered() ? Registered()->load(path, out, error) : NoCodec(path, error);
}

bool CheckImageFile(const std::string& path, int& width, int& height, std::string* error) {
    return Registered() ? Registered()->check(path, width, height, error) : NoCodec(path, error);
}

bool SavePng(const std::string& path, const Bitmap& image, std::string* error) {
    return Registered() ? Registered()->savePng(path, image, error) : NoCodec(path, error);
}

}  // namespace eng
