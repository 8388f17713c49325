#pragma once
// A sprite: a rectangle of a texture (usually of an atlas) with its size in world units and a pivot.
// Loaded by name through eng::Assets ("symbol_cherry"); the texture's pixels may be absent in
// headless runs, where only the metrics matter.
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eng {

class Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;  // may be null without a renderer
    Vec2 uvMin{0, 0};                  // texture coordinates, v = 0 at the top row
    Vec2 uvMax{1, 1};
    Vec2 pixelSize{0, 0};              // size of the rectangle in texture pixels
    Vec2 pivot{0.5f, 0.5f};            // 0..1 from the bottom left
    float pixelsPerUnit = 100;

    Vec2 worldSize() const { return {pixelSize.x / pixelsPerUnit, pixelSize.y / pixelsPerUnit}; }
};

}  // namespace eng
