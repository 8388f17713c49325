/*
 * Keeps the bar's value in the image's fill amount alone; without an image it reads 0 and writes
 * are dropped.
 */
#include "game/scenes/simple_slider.h"

#include <algorithm>

#include "engine/content/registry.h"
#include "engine/ui/image.h"

SORVO_COMPONENT(Sorvo::SimpleSlider)

namespace Sorvo {

float SimpleSlider::value() const {
    return fillImage ? fillImage->fillAmount : 0;
}

void SimpleSlider::SetValue(float v) {
    if (eng::Image* image = fillImage.Get()) image->fillAmount = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace Sorvo
