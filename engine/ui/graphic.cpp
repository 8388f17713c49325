/*
 * Gives a graphic access to its rectangle and root canvas, both looked up on each call rather than
 * stored.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Graphic::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

// Adds a missing component even on this const path, so a caller still gets a valid reference.
RectTransform& Graphic::rectTransform() const {
    auto* r = gameObject().GetComponent<RectTransform>();
    return r ? *r : gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    Canvas* c = gameObject().GetComponentInParent<Canvas>();
    return c ? &c->rootCanvas() : nullptr;
}

bool Graphic::Contains(Vec2 screenPoint) const {
    return rectTransform().ContainsWorldPoint(screenPoint);
}

}  // namespace eng
