/*
 * Builds one textured quad from the sprite's rectangle, applies the flips, orders the corners for
 * the transform's facing and adds it to the draw list.
 */
#include "engine/render/sprite_renderer.h"

#include <utility>

#include "engine/content/registry.h"

namespace eng {

SORVO_COMPONENT(eng::SpriteRenderer)

void SpriteRenderer::Draw(DrawList& list) {
    if (!sprite || color.a <= 0) return;
    LocalQuad q;
    q.min = sprite->localMin();
    q.max = sprite->localMax();
    q.uvMin = sprite->uvBottomLeft();
    q.uvMax = sprite->uvTopRight();
    // Negation reverses the edges, so they are swapped back into order: -0.2 to 0.8 becomes -0.8
    // to 0.2. Swapping u as well is what mirrors the picture.
    if (flipX) {
        q.min.x = -q.min.x;
        q.max.x = -q.max.x;
        std::swap(q.min.x, q.max.x);
        std::swap(q.uvMin.x, q.uvMax.x);
    }
    if (flipY) {
        q.min.y = -q.min.y;
        q.max.y = -q.max.y;
        std::swap(q.min.y, q.max.y);
        std::swap(q.uvMin.y, q.uvMax.y);
    }
    const Mat4& world = transform().LocalToWorld();
    // Under a mirroring transform the sprite's front is its other side: walk the corners the other
    // way.
    if (Mirrors(world)) {
        std::swap(q.min.x, q.max.x);
        std::swap(q.uvMin.x, q.uvMax.x);
    }
    q.color = PackColor(color);
    DrawState s = BaseState(list);
    s.texture = sprite->texture.get();
    list.AddQuad(s, world, q);
}

}  // namespace eng
