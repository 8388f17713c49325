/*
 * Ties drawable components to their world's FrameRenderer while they are enabled, and builds the
 * draw state their items share.
 */
#include "engine/render/renderer_component.h"

#include "engine/render/clip_rect.h"

#include "engine/core/world.h"
#include "engine/render/frame_renderer.h"

namespace eng {

// An override must call this version, or the component is never registered for drawing.
void RendererComponent::OnEnable() {
    FrameRenderer::Of(world()).Register(*this);
}
void RendererComponent::OnDisable() {
    FrameRenderer::Of(world()).Unregister(*this);
}

DrawState RendererComponent::BaseState(const DrawList& list, const Material* fallback) const {
    DrawState s;
    // The clip keeps its rectangle for the whole build; the list copies it when an item is added.
    if (const ClipRect* clip = ClipRect::Enclosing(*this)) s.scissor = &clip->Project(list);
    s.material = material ? material.get() : fallback;
    // This is a view into block_, which must stay unchanged while the state is in use.
    s.properties = block_.values();
    s.sortingLayer = sortingLayer;
    s.sortingOrder = sortingOrder;
    return s;
}

bool RendererComponent::Mirrors(const Mat4& m) {
    // Translation plays no part: scale (-1, 1, 1) gives -1 and mirrors, while two flipped axes
    // give 1 and do not.
    float det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
                m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
                m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
    return det < 0;
}

}  // namespace eng
