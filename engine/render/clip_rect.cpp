#include "engine/render/clip_rect.h"

#include <algorithm>

#include "engine/content/registry.h"
#include "engine/core/world.h"

namespace eng {

SORVO_COMPONENT(eng::ClipRect)

namespace {
struct EnabledClips {
    int count = 0;
};
}  // namespace

void ClipRect::OnEnable() { ++world().Service<EnabledClips>().count; }
void ClipRect::OnDisable() { --world().Service<EnabledClips>().count; }

ScissorRect ClipRect::Project(const DrawList& list) const {
    const Mat4& m = transform().LocalToWorld();
    Vec3 a = m.TransformPoint({offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, 0});
    Vec3 b = m.TransformPoint({offset.x + size.x * 0.5f, offset.y + size.y * 0.5f, 0});
    return list.ProjectRect({std::min(a.x, b.x), std::min(a.y, b.y), a.z},
                            {std::max(a.x, b.x), std::max(a.y, b.y), b.z});
}

const ClipRect* ClipRect::Enclosing(const Component& c) {
    if (c.world().Service<EnabledClips>().count <= 0) return nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (ClipRect* clip : t->gameObject().GetComponents<ClipRect>())
            if (clip->isActiveAndEnabled()) return clip;
    return nullptr;
}

}  // namespace eng
