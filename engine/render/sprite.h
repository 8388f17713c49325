#pragma once
// A sprite: a rectangle of a texture (usually of an atlas) with its size in world units and a
// pivot. Loaded by name through eng::Assets ("symbol_cherry") from the baked sprites.json; the
// texture's pixels may be absent in headless runs, where only the metrics matter.
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eng {

class Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;  // may be null without a renderer
    Vec2 uvMin{0, 0};        // texture coordinates of the top-left corner (v = 0 is the top row)
    Vec2 uvMax{1, 1};        // and of the bottom-right corner
    Vec2 pixelSize{0, 0};    // size of the rectangle in texture pixels
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom left
    float pixelsPerUnit = 100;
    Vec4 border{};  // left, bottom, right, top in pixels, for sliced drawing

    Vec2 worldSize() const { return {pixelSize.x / pixelsPerUnit, pixelSize.y / pixelsPerUnit}; }
    // The sprite's rectangle in its own local units, the pivot at the origin.
    Vec2 localMin() const { return {-pivot.x * worldSize().x, -pivot.y * worldSize().y}; }
    Vec2 localMax() const { return localMin() + worldSize(); }
    // Texture coordinates at the picture's bottom-left and top-right corners, for quads that are
    // built up from the bottom left while textures count rows from the top.
    Vec2 uvBottomLeft() const { return {uvMin.x, uvMax.y}; }
    Vec2 uvTopRight() const { return {uvMax.x, uvMin.y}; }
};

}  // namespace eng
