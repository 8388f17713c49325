/*
 * Batches the draw list and records item, batch and triangle counts without drawing any of it.
 */
#include "engine/render/null/null_renderer.h"

namespace eng {

void NullRenderer::Render(const DrawList& list, const RenderParams&) {
    batcher_.Build(list);
    stats_ = {static_cast<int>(list.size()), static_cast<int>(batcher_.batches().size()),
              static_cast<int>(batcher_.triangleCount())};
}

}  // namespace eng
