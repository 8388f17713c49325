#pragma once
// The loading bar: an image whose fill amount is the value.
#include "engine/core/object.h"

namespace eng {
class Image;
}

namespace Sorvo {

class SimpleSlider : public eng::Component {
public:
    eng::Ref<eng::Image> fillImage;

    template <class F>
    void Fields(F& f) {
        f("fillImage", fillImage);
    }

    float value() const;
    // Clamped to 0 ... 1.
    void SetValue(float v);
};

}  // namespace Sorvo
