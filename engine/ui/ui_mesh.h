#pragma once
// The triangles of one UI graphic in its element's local space, ready for DrawList::AddMesh.
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

struct UiMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }

    // An axis-aligned rectangle; uvMin and uvMax are the texture coordinates at its bottom-left and
    // top-right corners.
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, uint32_t color) {
        auto base = static_cast<uint16_t>(vertices.size());
        vertices.push_back({{min.x, min.y, 0}, {uvMin.x, uvMin.y}, color});
        vertices.push_back({{max.x, min.y, 0}, {uvMax.x, uvMin.y}, color});
        vertices.push_back({{max.x, max.y, 0}, {uvMax.x, uvMax.y}, color});
        vertices.push_back({{min.x, max.y, 0}, {uvMin.x, uvMax.y}, color});
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
    }
    uint16_t AddVertex(Vec2 p, Vec2 uv, uint32_t color) {
        vertices.push_back({{p.x, p.y, 0}, uv, color});
        return static_cast<uint16_t>(vertices.size() - 1);
    }
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
};

}  // namespace eng
