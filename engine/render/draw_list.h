#pragma once
// The frame's draw list: everything drawn this frame as textured triangles, already projected to
// normalised device coordinates (NDC), with the keys they are sorted by. Builders (sprites, texts,
// particles, UI graphics) add items; one renderer draws the sorted list.
//
// Drawing order: sorting layer, then sorting order, then depth (farther first), then the order in
// which items were added. Faces turned away from the camera (clockwise once projected) are dropped
// when added, as are items wholly outside the view volume.
//
// The view-projection must be affine (an orthographic camera); it can change between items, so
// world-space items and screen-space UI share one list.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace eng {

class Texture;

// Premultiplied RGBA8 with red in the lowest byte, the byte order the GPU reads as r, g, b, a.
uint32_t PackColor(Color c);

// One vertex as the renderer consumes it: NDC position, texture coordinate (v = 0 at the top of the
// image), premultiplied colour.
struct DrawVertex {
    float x, y, z;
    float u, v;
    uint32_t color;
};

// A vertex of a mesh in its object's local space, for AddMesh.
struct MeshVertex {
    Vec3 position;
    Vec2 uv;
    uint32_t color = 0xffffffffu;  // PackColor(...)
};

// An axis-aligned rectangle in an object's local plane (z = 0) with its texture corners.
struct LocalQuad {
    Vec2 min, max;      // bottom-left and top-right corners
    Vec2 uvMin, uvMax;  // texture coordinates at those corners
    uint32_t color = 0xffffffffu;
};

// A clip rectangle in NDC (x0 < x1, y0 < y1), for masks.
struct ScissorRect {
    float x0 = -1, y0 = -1, x1 = 1, y1 = 1;
    bool operator==(const ScissorRect&) const = default;
};

// What an added item shares with its batch neighbours and how it is sorted.
struct DrawState {
    const Texture* texture = nullptr;             // nullptr draws plain colour
    const Material* material = nullptr;           // nullptr is the default "sprite" material
    std::span<const PropertyValue> properties{};  // per-item material overrides; copied
    const ScissorRect* scissor = nullptr;         // clip to this rectangle; copied
    int sortingLayer = 0;                         // layers and orders sort within [-32768, 32767]
    int sortingOrder = 0;
    bool cullBackFaces = true;
};

struct DrawItem {
    const Texture* texture;
    const Material* material;
    uint32_t firstVertex, vertexCount;
    uint32_t firstIndex, indexCount;  // indices count from the item's first vertex
    uint32_t firstProperty, propertyCount;
    int32_t scissor;  // index into the list's scissor rectangles, -1 for none
    int sortingLayer, sortingOrder;
    float depth;  // mean NDC depth of the item's vertices; larger is farther
    uint64_t sortKey;
};

class DrawList {
public:
    // Empties the list and keeps its memory for the next frame.
    void Clear();
    // Rises with every Clear, so that per-build caches (a clip's rectangle) know when to renew.
    uint64_t generation() const { return generation_; }

    void SetViewProjection(const Mat4& viewProjection) { viewProjection_ = viewProjection; }
    const Mat4& viewProjection() const { return viewProjection_; }

    // Adds one quad; false when it was culled. The quad's front faces the camera when its local
    // frame does (x right, y up, seen from -z).
    bool AddQuad(const DrawState& state, const Mat4& localToWorld, const LocalQuad& quad);
    // Corners in world space, counter-clockwise from the bottom left when facing the camera.
    bool AddQuad(const DrawState& state, const Vec3 (&corners)[4], const Vec2 (&uvs)[4],
                 uint32_t color);
    // Triangles (three indices each, counter-clockwise at the front) of local-space vertices. With
    // culling, triangles turned away are dropped one by one; at most 65,536 vertices. Returns the
    // number of triangles kept.
    int AddMesh(const DrawState& state, const Mat4& localToWorld,
                std::span<const MeshVertex> vertices, std::span<const uint16_t> indices);

    // The NDC rectangle covering a world-space rectangle under the current view-projection.
    ScissorRect ProjectRect(Vec3 worldMin, Vec3 worldMax) const;

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::span<const DrawItem> items() const { return items_; }  // in the order they were added
    // Indices into items() in drawing order; sorted on first use after a change.
    std::span<const uint32_t> SortedOrder() const;
    std::span<const DrawVertex> vertices() const { return vertices_; }
    std::span<const uint16_t> indices() const { return indices_; }
    std::span<const PropertyValue> PropertiesOf(const DrawItem& item) const {
        return std::span<const PropertyValue>(properties_)
            .subspan(item.firstProperty, item.propertyCount);
    }
    const ScissorRect* ScissorOf(const DrawItem& item) const {
        return item.scissor < 0 ? nullptr : &scissors_[static_cast<size_t>(item.scissor)];
    }
    size_t culledCount() const { return culled_; }  // items dropped since Clear

    // The same items with the same vertices, states and clips, added in the same order (material
    // values are the caller's to compare).
    bool SameAs(const DrawList& other) const;

private:
    void PushItem(const DrawState& state, uint32_t firstVertex, uint32_t vertexCount,
                  uint32_t firstIndex, uint32_t indexCount, float depth);

    Mat4 viewProjection_;
    std::vector<DrawItem> items_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<PropertyValue> properties_;
    std::vector<ScissorRect> scissors_;
    size_t culled_ = 0;
    uint64_t generation_ = 0;
    mutable std::vector<uint32_t> order_;
    mutable std::vector<uint32_t> sortScratch_;
    mutable bool sorted_ = true;
};

}  // namespace eng
