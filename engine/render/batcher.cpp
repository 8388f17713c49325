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
}  // namespace

void Batcher::Build(const DrawList& list) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    auto srcVertices = list.vertices();
    auto srcIndices = list.indices();
    uint32_t segmentStart = 0;
    for (uint32_t i : list.SortedOrder()) {
        const DrawItem& item = list.items()[i];
        auto base = static_cast<uint32_t>(vertices_.size());
        bool newSegment = base + item.vertexCount - segmentStart > 65536;
        if (newSegment) segmentStart = base;
        if (batches_.empty() || newSegment || !SameState(batches_.back(), list, item)) {
            batches_.push_back({item.texture, item.material, list.PropertiesOf(item),
                                list.ScissorOf(item), segmentStart,
                                static_cast<uint32_t>(indices_.size()), 0, true});
        }
        vertices_.insert(vertices_.end(), srcVertices.begin() + item.firstVertex,
                         srcVertices.begin() + item.firstVertex + item.vertexCount);
        for (uint32_t k = 0; k < item.vertexCount; ++k)
            if (srcVertices[item.firstVertex + k].color >> 24 != 255)
                batches_.back().opaqueColours = false;
        auto offset = static_cast<uint16_t>(base - segmentStart);
        for (uint32_t k = 0; k < item.indexCount; ++k)
            indices_.push_back(static_cast<uint16_t>(srcIndices[item.firstIndex + k] + offset));
        batches_.back().indexCount += item.indexCount;
    }
}

}  // namespace eng
