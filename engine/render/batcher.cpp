#include "engine/render/batcher.h"

#include <algorithm>

namespace eng {

namespace {
bool SameState(const Batch& b, const DrawList& list, const DrawItem& item) {
    if (b.texture != item.texture || b.material != item.material) return false;
    const ScissorRect* s = list.ScissorOf(item);
    if ((b.scissor == nullptr) != (s == nullptr) || (s && !(*s == *b.scissor))) return false;
    auto p = list.PropertiesOf(item);
    if (p.data() == b.properties.data() && p.size() == b.properties.size()) return true;
    return std::equal(p.begin(), p.end(), b.properties.begin(), b.properties.end());
}

// How many batches back an item may move to join one of its kind.
constexpr size_t kLookBack = 16;
}  // namespace

void Batcher::Bounds::Add(const Bounds& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

Batcher::Bounds Batcher::BoundsOf(const DrawList& list, const DrawItem& item) {
    Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const DrawVertex& v : list.vertices().subspan(item.firstVertex, item.vertexCount))
        b.Add({v.x, v.y, v.x, v.y});
    if (const ScissorRect* s = list.ScissorOf(item)) {
        b.x0 = std::max(b.x0, s->x0), b.y0 = std::max(b.y0, s->y0);
        b.x1 = std::min(b.x1, s->x1), b.y1 = std::min(b.y1, s->y1);
    }
    return b;
}

void Batcher::Build(const DrawList& list) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    // Items join the latest batch of their state that no batch after it overlaps: drawn earlier,
    // they still cover and are covered by exactly what they were (the reels' tiles, sorted row by
    // row across the columns' clips, make one batch per column instead of one each).
    size_t used = 0;  // groups_ keeps its entries (and their item lists' memory) across frames
    for (uint32_t i : list.SortedOrder()) {
        const DrawItem& item = list.items()[i];
        const Bounds bounds = BoundsOf(list, item);
        Group* into = nullptr;
        for (size_t k = used, looked = 0; k-- > 0 && looked < kLookBack; ++looked) {
            Group& g = groups_[k];
            if (SameState(g.batch, list, item) && g.vertexCount + item.vertexCount <= 65536) {
                into = &g;
                break;
            }
            if (g.bounds.Overlaps(bounds)) break;
        }
        if (!into) {
            if (used == groups_.size()) groups_.emplace_back();
            into = &groups_[used++];
            into->batch = {
                item.texture, item.material, list.PropertiesOf(item), list.ScissorOf(item), 0, 0, 0,
                true};
            into->bounds = bounds;
            into->vertexCount = 0;
            into->items.clear();
        }
        into->bounds.Add(bounds);
        into->vertexCount += item.vertexCount;
        into->items.push_back(i);
    }

    auto srcVertices = list.vertices();
    auto srcIndices = list.indices();
    uint32_t segmentStart = 0;
    for (size_t n = 0; n < used; ++n) {
        const Group& g = groups_[n];
        auto base = static_cast<uint32_t>(vertices_.size());
        if (base + g.vertexCount - segmentStart > 65536) segmentStart = base;
        Batch b = g.batch;
        b.baseVertex = segmentStart;
        b.firstIndex = static_cast<uint32_t>(indices_.size());
        for (uint32_t i : g.items) {
            const DrawItem& item = list.items()[i];
            auto offset = static_cast<uint16_t>(vertices_.size() - segmentStart);
            vertices_.insert(vertices_.end(), srcVertices.begin() + item.firstVertex,
                             srcVertices.begin() + item.firstVertex + item.vertexCount);
            for (uint32_t k = 0; k < item.vertexCount; ++k)
                if (srcVertices[item.firstVertex + k].color >> 24 != 255) b.opaqueColours = false;
            for (uint32_t k = 0; k < item.indexCount; ++k)
                indices_.push_back(static_cast<uint16_t>(srcIndices[item.firstIndex + k] + offset));
            b.indexCount += item.indexCount;
        }
        batches_.push_back(b);
    }
}

}  // namespace eng
