/*
 * Places the marker at strip width times fill in each Update, keeping its y.
 */
#include "game/visuals/teststrip.h"

#include <algorithm>

#include "engine/content/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::teststrip)

void teststrip::Update() {
    if (!ScoreStrip) ScoreStrip = gameObject().GetComponent<eng::Image>();
    if (!ScoreStrip || !yellowLight) return;
    auto* stripRect = ScoreStrip->gameObject().GetComponent<eng::RectTransform>();
    float w = stripRect ? stripRect->size().x : 0;
    eng::Vec2 p = yellowLight->anchoredPosition();
    // The cap holds the marker at 92.5% of the width: a strip 400 wide stops it at 370, even when
    // full.
    yellowLight->SetAnchoredPosition({w * std::min(ScoreStrip->fillAmount, 0.925f), p.y});
}

}  // namespace Sorvo
