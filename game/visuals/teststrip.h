#pragma once
// Keeps a light marker at the growing end of a filled score strip, stopping short of its very end.
#include "engine/core/object.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace Sorvo {

class teststrip : public eng::Component {
public:
    eng::Ref<eng::Image> ScoreStrip;           // the own image when not set
    eng::Ref<eng::RectTransform> yellowLight;  // the marker

    template <class F>
    void Fields(F& f) {
        f("ScoreStrip", ScoreStrip);
        f("yellowLight", yellowLight);
    }

    void Update() override;
};

}  // namespace Sorvo
