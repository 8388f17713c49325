#pragma once
// Puts the text label (or any renderer) on its own object in front of the pay lines.
#include "engine/core/object.h"

namespace Sorvo {

class SpriteText : public eng::Component {
public:
    template <class F>
    void Fields(F&) {}

    void Start() override;
};

}  // namespace Sorvo
