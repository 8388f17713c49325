#pragma once
// Packing bitmaps into atlas pages: each page the smallest power-of-two size (up to the limit) that
// holds its share, entries padded apart and their edges extruded so that filtering never reaches a
// neighbour. Pages without mipmaps need no power-of-two size: they are cut to what they hold.
#include <string>
#include <vector>

#include "tools/bake/bitmap.h"

namespace bake {

struct AtlasEntry {
    std::string name;
    Bitmap image;
    int extrude = 1;  // edge pixels repeated outwards
};

struct Placement {
    int page = 0;
    int x = 0, y = 0;  // the image's top-left corner in its page (inside the extruded border)
};

// Placements come back in the order of entries. Throws when an entry is larger than a page.
std::vector<Bitmap> PackAtlas(const std::vector<AtlasEntry>& entries, int maxSize, int padding,
                              std::vector<Placement>& placements, bool powerOfTwoPages = true);

}  // namespace bake
