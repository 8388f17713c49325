#pragma once
// Draws a sprite in the world: its rectangle around the pivot, in world units, tinted by `color`.
#include <memory>

#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteRenderer : public RendererComponent {
public:
    std::shared_ptr<Sprite> sprite;  // none draws nothing
    Color color = Color::White();
    bool flipX = false;  // mirrored about the pivot
    bool flipY = false;

    template <class F>
    void Fields(F& f) {
        f("sprite", sprite);
        f("color", color);
        RendererFields(f);
        f("flipX", flipX);
        f("flipY", flipY);
    }

    void Draw(DrawList& list) override;
};

}  // namespace eng
