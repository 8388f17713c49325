/*
 * Sets the renderer's order once, at Start, to 17, above the lines at 13; without a renderer
 * nothing happens.
 */
#include "game/visuals/sprite_text.h"

#include "engine/content/registry.h"
#include "engine/render/renderer_component.h"
#include "game/visuals/sorting_order.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SpriteText)

void SpriteText::Start() {
    if (auto* renderer = gameObject().GetComponent<eng::RendererComponent>())
        renderer->sortingOrder = SortingOrder::LinesButton;
}

}  // namespace Sorvo
