#pragma once
// Turns a draw list into the vertex and index streams a GPU draws and the batches over them: items
// (in drawing order) with the same texture, material, overrides and scissor, an item joining an
// earlier batch of its kind when nothing drawn between them overlaps it.
// Shared by every renderer backend, so that the null renderer reports the same batches as GLES2.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

struct Batch {
    const Texture* texture;
    const Material* material;
    std::span<const PropertyValue> properties;  // the overrides every item of the batch shares
    const ScissorRect* scissor;
    uint32_t baseVertex;  // 16-bit indices count from here (GLES2 has no wider ones by default)
    uint32_t firstIndex, indexCount;
    bool opaqueColours;  // no vertex of the batch is translucent
};

class Batcher {
public:
    void Build(const DrawList& list);

    std::span<const DrawVertex> vertices() const { return vertices_; }
    std::span<const uint16_t> indices() const { return indices_; }
    std::span<const Batch> batches() const { return batches_; }
    size_t triangleCount() const { return indices_.size() / 3; }

private:
    // What items cover on the target (NDC), cut to their scissor.
    struct Bounds {
        float x0, y0, x1, y1;
        bool Overlaps(const Bounds& o) const {
            return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
        void Add(const Bounds& o);
    };
    static Bounds BoundsOf(const DrawList& list, const DrawItem& item);
    // A batch being gathered: the items that join it, in drawing order, and what they cover.
    struct Group {
        Batch batch;
        Bounds bounds;
        uint32_t vertexCount;
        std::vector<uint32_t> items;
    };
    std::vector<Group> groups_;  // kept for their memory
    std::vector<DrawVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Batch> batches_;
};

}  // namespace eng
