/*
 * Each call works from the unscaled width, so repeated fits settle on the same scale.
 */
#include "engine/ui/fit_width.h"

#include <algorithm>

#include "engine/content/registry.h"
#include "engine/ui/rect_transform.h"

namespace eng {

SORVO_COMPONENT(eng::FitWidth)

void FitWidth::Fit() {
    auto* rect = gameObject().GetComponent<RectTransform>();
    RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (!rect || !parent) return;
    const float width = rect->size().x;
    if (width <= 0) return;
    const float room = parent->size().x - 2 * margin;
    // Parent 800, margin 20, width 950: 760 / 950 = 0.8. The lower bound keeps the scale positive
    // when the margins leave no room.
    const float s = std::clamp(room / width, 0.01f, 1.0f);
    // Only on change: every set invalidates the world matrices below.
    if (!(transform().localScale() == Vec3{s, s, 1})) transform().SetLocalScale({s, s, 1});
}

}  // namespace eng
