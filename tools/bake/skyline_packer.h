#pragma once
// Rectangle packing for atlases: the skyline bottom-left heuristic. Each rectangle goes where its
// top edge ends lowest, which keeps similar-sized sprites (symbols, glyphs) in tight rows.
#include <cstddef>
#include <vector>

namespace bake {

class SkylinePacker {
public:
    SkylinePacker(int width, int height) : width_(width), height_(height), sky_{{0, 0, width}} {}

    // False when the rectangle fits nowhere.
    bool Insert(int w, int h, int& x, int& y);

private:
    struct Segment {
        int x, y, w;
    };
    // The y at which a w-wide rectangle rests when its left edge is at segment i; -1 if it cannot.
    int RestingY(std::size_t i, int w, int h) const;

    int width_, height_;
    std::vector<Segment> sky_;
};

}  // namespace bake
