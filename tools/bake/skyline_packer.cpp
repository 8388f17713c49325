/*
 * Places rectangles one by one on a skyline: a left-to-right list of segments that together span
 * the width, each holding the y up to which its columns are taken. Insert tries the left edge of
 * every segment through RestingY, takes the position whose top ends lowest and raises the skyline
 * there. Gaps closed in under a raised segment are not used again.
 */
#include "tools/bake/skyline_packer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace bake {

int SkylinePacker::RestingY(size_t i, int w, int h) const {
    int x = sky_[i].x;
    if (x + w > width_) return -1;
    int y = 0;
    // The rectangle rests on the highest segment it spans, even if it only touches part of it.
    for (int left = w; left > 0; ++i) {
        if (i >= sky_.size()) return -1;
        y = std::max(y, sky_[i].y);
        left -= sky_[i].w;
    }
    return y + h > height_ ? -1 : y;
}

bool SkylinePacker::Insert(int w, int h, int& outX, int& outY) {
    if (w <= 0 || h <= 0) return false;
    size_t best = SIZE_MAX;
    int bestTop = INT_MAX, bestY = 0;
    for (size_t i = 0; i < sky_.size(); ++i) {
        int y = RestingY(i, w, h);
        // The strict comparison leaves ties to the leftmost position.
        if (y >= 0 && y + h < bestTop) {
            best = i;
            bestTop = y + h;
            bestY = y;
        }
    }
    if (best == SIZE_MAX) return false;
    outX = sky_[best].x;
    outY = bestY;

    // The new segment covers [x, x + w); shorten or drop the ones it shadows.
    sky_.insert(sky_.begin() + static_cast<long>(best), {outX, bestTop, w});
    for (size_t i = best + 1; i < sky_.size();) {
        int end = outX + w;
        if (sky_[i].x >= end) break;
        int overlap = end - sky_[i].x;
        if (overlap >= sky_[i].w) {
            sky_.erase(sky_.begin() + static_cast<long>(i));
        } else {
            sky_[i].x += overlap;
            sky_[i].w -= overlap;
            break;
        }
    }
    // Joins neighbours of equal height: two 30 by 20 rectangles in a width of 100 leave one
    // segment of 60 at y 20 and one of 40 at 0.
    for (size_t i = 0; i + 1 < sky_.size();) {
        if (sky_[i].y == sky_[i + 1].y) {
            sky_[i].w += sky_[i + 1].w;
            sky_.erase(sky_.begin() + static_cast<long>(i) + 1);
        } else {
            ++i;
        }
    }
    return true;
}

}  // namespace bake
