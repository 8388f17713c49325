#pragma once
// Slides its own UI graphic with the image's fill amount: full fill at x = 0, empty fill one width
// to the left (a bar that appears to grow under a mask).
#include "engine/core/object.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

class LevelFiller : public eng::Component {
public:
    eng::Ref<eng::Image> image;
    eng::Ref<eng::RectTransform> rt;

    template <class F>
    void Fields(F&) {}

    void Start() override;
    void Update() override;
};
