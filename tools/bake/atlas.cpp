/*
 * Packs images into as few atlas pages as its greedy order finds and records where each image
 * landed. PackAtlas turns the images into padded slots, sorts them, and for each page looks for
 * the smallest size that takes all remaining slots. If none does, it fills a page of the maximum
 * size and carries the rest over to the next. Fill makes one such attempt and writes placements as
 * it goes; Blit then draws the chosen images with their edges repeated outwards.
 */
#include "tools/bake/atlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <stdexcept>

#include "tools/bake/skyline_packer.h"

namespace bake {

namespace {

// One slot per image that is not empty. The field entry leads back to the caller's list, since
// skipped images make the two numberings differ.
struct Slot {
    size_t entry;
    int w, h;  // with extrusion and padding
};

// Tries to place slots into a page; returns the slots placed, in order.
std::vector<size_t> Fill(const std::vector<Slot>& slots, const std::vector<size_t>& todo, int w,
                         int h, int padding, std::vector<Placement>& placements, int page,
                         bool all) {
    SkylinePacker packer(w - padding,
                         h - padding);  // the padding on the right and bottom comes with each slot
    std::vector<size_t> placed;
    for (size_t s : todo) {
        int x, y;
        if (packer.Insert(slots[s].w, slots[s].h, x, y)) {
            // The slot's own padding lies on its left and top. A 10 pixel image with extrude 1 and
            // padding 2 has a slot of 14: at x = 0 its border starts at 2 and the image at 3. The
            // position stored here is that of the border; PackAtlas adds the extrusion later.
            placements[slots[s].entry] = {page, x + padding, y + padding};
            placed.push_back(s);
        } else if (all) {
            // Placements written before giving up stay behind. That does no harm, because every
            // slot still to be placed is written again by the attempt that finally takes it.
            return {};
        }
    }
    return placed;
}

// Takes the position of the image itself, so the page must have room for the extruded border
// around it. Clamping makes the border repeat the nearest edge pixel: with a width of 10 and
// extrude 1, x = -1 reads column 0 and x = 10 reads column 9.
void Blit(Bitmap& page, const Bitmap& img, int x0, int y0, int extrude) {
    for (int y = -extrude; y < img.height + extrude; ++y) {
        int sy = std::clamp(y, 0, img.height - 1);
        for (int x = -extrude; x < img.width + extrude; ++x) {
            int sx = std::clamp(x, 0, img.width - 1);
            std::memcpy(page.Pixel(x0 + x, y0 + y), img.Pixel(sx, sy), 4);
        }
    }
}

}  // namespace

std::vector<Bitmap> PackAtlas(const std::vector<AtlasEntry>& entries, int maxSize, int padding,
                              std::vector<Placement>& placements, bool powerOfTwoPages) {
    // Placements run parallel to the entries, so an empty image keeps a default one and the
    // indices still match.
    placements.assign(entries.size(), {});
    std::vector<Slot> slots;
    for (size_t i = 0; i < entries.size(); ++i) {
        const AtlasEntry& e = entries[i];
        if (e.image.width <= 0 || e.image.height <= 0) continue;
        Slot s{i, e.image.width + 2 * e.extrude + padding,
               e.image.height + 2 * e.extrude + padding};
        // The extra padding matches the strip that Fill withholds from the packer. The page loop
        // relies on this check: a slot too large for an empty page would never leave the list.
        if (s.w + padding > maxSize || s.h + padding > maxSize)
            throw std::runtime_error(e.name + ": " + std::to_string(e.image.width) + "x" +
                                     std::to_string(e.image.height) +
                                     " does not fit an atlas page of " + std::to_string(maxSize) +
                                     " pixels");
        slots.push_back(s);
    }
    // Tallest first, then widest, then by name, so that the same input always packs the same way.
    std::vector<size_t> todo(slots.size());
    std::iota(todo.begin(), todo.end(), 0);
    std::sort(todo.begin(), todo.end(), [&](size_t a, size_t b) {
        if (slots[a].h != slots[b].h) return slots[a].h > slots[b].h;
        if (slots[a].w != slots[b].w) return slots[a].w > slots[b].w;
        return entries[slots[a].entry].name < entries[slots[b].entry].name;
    });

    // Every power-of-two page size, smallest area first, the squarer of equal areas first.
    std::vector<std::pair<int, int>> sizes;
    // If maxSize is not a power of two, such as 1000, the largest side tried here is 512, and only
    // the fallback below uses the full 1000.
    for (int w = 64; w <= maxSize; w *= 2)
        for (int h = 64; h <= maxSize; h *= 2) sizes.push_back({w, h});
    std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        long areaA = long(a.first) * a.second, areaB = long(b.first) * b.second;
        if (areaA != areaB) return areaA < areaB;
        // 128x128 and 256x64 have equal areas, and the square one comes first. Between 256x64 and
        // 64x256 the wider wins, so no two sizes tie and the order is fixed.
        return std::abs(a.first - a.second) < std::abs(b.first - b.second) ||
               (std::abs(a.first - a.second) == std::abs(b.first - b.second) && a.first > b.first);
    });
    std::vector<Bitmap> pages;
    while (!todo.empty()) {
        int page = static_cast<int>(pages.size());
        std::vector<size_t> placed;
        int pw = maxSize, ph = maxSize;
        for (auto [w, h] : sizes) {
            placed = Fill(slots, todo, w, h, padding, placements, page, true);
            // The list is never empty at this point, so an empty result can only mean that the
            // slots did not all fit.
            if (!placed.empty()) {
                pw = w;
                ph = h;
                break;
            }
        }
        if (placed.empty())
            placed = Fill(slots, todo, maxSize, maxSize, padding, placements, page, false);
        if (!powerOfTwoPages) {
            // Cut to what the page holds, in steps of 4 pixels.
            int usedW = 0, usedH = 0;
            // Must run before the extrusion is added to the placements. The position already
            // includes the left padding and the slot width adds one more, so the sum ends after
            // the right padding: 2 + 14 = 16 stays 16, while 17 would be rounded up to 20.
            for (size_t s : placed) {
                const Placement& p = placements[slots[s].entry];
                usedW = std::max(usedW, p.x + slots[s].w);
                usedH = std::max(usedH, p.y + slots[s].h);
            }
            pw = std::min(pw, (usedW + 3) / 4 * 4);
            ph = std::min(ph, (usedH + 3) / 4 * 4);
        }
        Bitmap bitmap(pw, ph);
        for (size_t s : placed) {
            const AtlasEntry& e = entries[slots[s].entry];
            Placement& p = placements[slots[s].entry];
            p.x += e.extrude;
            p.y += e.extrude;
            Blit(bitmap, e.image, p.x, p.y, e.extrude);
        }
        pages.push_back(std::move(bitmap));
        // Keeps the sorted order, so the next page can be filled without sorting again.
        std::vector<size_t> rest;
        for (size_t s : todo)
            if (std::find(placed.begin(), placed.end(), s) == placed.end()) rest.push_back(s);
        todo = std::move(rest);
    }
    return pages;
}

}  // namespace bake
