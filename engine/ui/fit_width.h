#pragma once
// Shrinks a UI element evenly when its parent is too narrow for it: the element keeps its own size
// and scale 1 while parent width >= its width + 2 * margin, and is scaled down to that fit below,
// never up. A row of controls laid out for wide screens thus stays whole on a 4:3 one.
#include "engine/core/object.h"

namespace eng {

class FitWidth : public Component {
public:
    float margin = 20;  // kept free at each side, parent units

    template <class F>
    void Fields(F& f) {
        f("margin", margin);
    }

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

}  // namespace eng
