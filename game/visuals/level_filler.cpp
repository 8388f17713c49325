/*
 * Sets x from the fill amount in each Update and keeps y: width 200 at fill 0.25 gives x = -150.
 */
#include "game/visuals/level_filler.h"

#include "engine/content/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

SORVO_COMPONENT(LevelFiller)

void LevelFiller::Start() {
    image = gameObject().GetComponent<eng::Image>();
    rt = gameObject().GetComponent<eng::RectTransform>();
}

void LevelFiller::Update() {
    if (!image || !rt) return;
    eng::Vec2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({(image->fillAmount - 1) * rt->rect().width, p.y});
}
