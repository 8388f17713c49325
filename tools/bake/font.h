#pragma once
// Baking a font into a signed-distance-field glyph atlas plus its metrics, so that text stays sharp
// at every size. FreeType renders the distance fields (its "sdf" renderer, the one SDL2_ttf uses)
// directly, because only FreeType reports where each field's bitmap sits, margin included.
//
// Output: OUT/fonts/NAME.png (distance in alpha: 0.5 on the outline, larger inside; white colour)
// and OUT/fonts/NAME.json:
//   { "texture": "fonts/NAME.png", "size": 56, "spread": 8,
//     "ascent": 45.0, "descent": -11.0, "lineHeight": 67.0,
//     "glyphs": [ { "code": 65, "advance": 34.5, "rect": [x, y, w, h], "offset": [left, top] }, ...
//     ], "kerning": [ [65, 86, -3.2], ... ] }
// All lengths in pixels at "size" (the em size baked); "offset" places the bitmap's top-left corner
// relative to the pen on the baseline (x right, y up); "spread" is the field's reach in pixels on
// either side of the outline. Glyphs: Latin-1 (32-126, 160-255) that the font has.
#include <string>

namespace bake {

struct FontJob {
    std::string fontFile;
    std::string name;
    int size = 56;
    int spread = 8;
    std::string outDir;
};

// Throws std::runtime_error on failure.
void BakeFont(const FontJob& job);

}  // namespace bake
