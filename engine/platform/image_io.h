#pragma once
// Reading and writing picture files (PNG); implemented by the platform backend.
#include <string>

#include "engine/render/bitmap.h"

namespace eng {

// Straight-alpha RGBA8, top row first. False with *error naming the file on failure.
bool LoadImageFile(const std::string& path, Bitmap& out, std::string* error);
bool SavePng(const std::string& path, const Bitmap& image, std::string* error);

}  // namespace eng
