#pragma once
// Reading and writing picture files (PNG) through the codec of the platform the program links
// (desktop: SDL2_image). A build without one knows textures by their size only.
#include <string>

#include "engine/render/bitmap.h"

namespace eng {

// Straight-alpha RGBA8, top row first. False with *error naming the file on failure.
bool LoadImageFile(const std::string& path, Bitmap& out, std::string* error);
bool SavePng(const std::string& path, const Bitmap& image, std::string* error);
bool CheckImageFile(const std::string& path, int& width, int& height, std::string* error);

struct ImageCodec {
    bool (*load)(const std::string& path, Bitmap& out, std::string* error);
    bool (*savePng)(const std::string& path, const Bitmap& image, std::string* error);
    // The image's size, its file checked as far as it can be without decoding the pixels.
    bool (*check)(const std::string& path, int& width, int& height, std::string* error);
};
void RegisterImageCodec(const ImageCodec& codec);
bool HasImageCodec();

}  // namespace eng
