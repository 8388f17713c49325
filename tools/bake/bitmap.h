#pragma once
// The file operations the baker needs on straight-alpha RGBA8 bitmaps, top row first. The bitmap
// is the engine's own (a header-only struct), so the baker still links no engine library.
#include <string>

#include "engine/render/bitmap.h"

namespace bake {

using eng::Bitmap;

// Rasterises an SVG file; a zero width or height follows the picture's aspect. Throws on failure.
Bitmap RasteriseSvg(const std::string& path, int width, int height);
// The SVG's own size from its root element (width/height, else the viewBox). Throws when absent.
void SvgSize(const std::string& path, double& width, double& height);
// Throws on failure.
void WritePng(const std::string& path, const Bitmap& bitmap);
// Drops alpha; quality 1-100.
void WriteJpeg(const std::string& path, const Bitmap& bitmap, int quality);

}  // namespace bake
