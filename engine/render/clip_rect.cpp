/*
 * Finds the clip that applies to a component and where its rectangle falls on screen. Enabled
 * clips register in a list held by their world; Enclosing looks for them along the component's
 * chain of parents, and Project turns a clip into device coordinates for one build of a draw list.
 */
#include "engine/render/clip_rect.h"

#include <algorithm>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/world.h"

namespace eng {

SORVO_COMPONENT(eng::ClipRect)

namespace {
struct EnabledClips {
    std::vector<const ClipRect*> all;
};
}  // namespace

void ClipRect::OnEnable() {
    world().Service<EnabledClips>().all.push_back(this);
}
void ClipRect::OnDisable() {
    auto& all = world().Service<EnabledClips>().all;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const ScissorRect& ClipRect::Project(const DrawList& list) const {
    // The key is the list and its generation only, so the clip's transform and the list's
    // view-projection must be settled before the first call after a Clear.
    if (projectedFor_ == &list && projectedGeneration_ == list.generation()) return projected_;
    projectedFor_ = &list;
    projectedGeneration_ = list.generation();
    const Mat4& m = transform().LocalToWorld();
    Vec3 a = m.TransformPoint({offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, 0});
    Vec3 b = m.TransformPoint({offset.x + size.x * 0.5f, offset.y + size.y * 0.5f, 0});
    // A negative scale swaps the corners, so they are put in order again.
    projected_ = list.ProjectRect({std::min(a.x, b.x), std::min(a.y, b.y), a.z},
                                  {std::max(a.x, b.x), std::max(a.y, b.y), b.z});
    return projected_;
}

const ClipRect* ClipRect::Enclosing(const Component& c) {
    // Clips are few (one per reel window), so walking up once and comparing with each is cheaper
    // than asking every ancestor for its components.
    const auto& all = c.world().Service<EnabledClips>().all;
    if (all.empty()) return nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const ClipRect* clip : all)
            if (&clip->transform() == t) return clip;
    return nullptr;
}

}  // namespace eng
