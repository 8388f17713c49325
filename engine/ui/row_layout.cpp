/*
 * Spaces children along x by their widths and leaves their y alone.
 */
#include "engine/ui/row_layout.h"

#include <vector>

#include "engine/content/registry.h"
#include "engine/ui/rect_transform.h"

namespace eng {

SORVO_COMPONENT(eng::RowLayout)

void RowLayout::Arrange() {
    std::vector<RectTransform*> items;
    for (Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* r = child->gameObject().GetComponent<RectTransform>()) items.push_back(r);
    if (items.empty()) return;
    float total = spacing * static_cast<float>(items.size() - 1);
    for (RectTransform* r : items) total += r->size().x;
    // Widths 100 and 200 with spacing 40 total 340, so the row starts at -170 and centred pivots
    // land at -120 and 70.
    float x = -total / 2;
    for (RectTransform* r : items) {
        const float w = r->size().x;
        const Vec2 at = r->anchoredPosition();
        const float centre = x + w * r->pivot.x;
        // A settled row writes nothing.
        if (at.x != centre) r->SetAnchoredPosition({centre, at.y});
        x += w + spacing;
    }
}

}  // namespace eng
