#pragma once
// Lines up the active children of a UI element in one centred row, spacing units apart, so a row
// of buttons stays centred whichever of them are shown.
#include "engine/core/object.h"

namespace eng {

class RowLayout : public Component {
public:
    float spacing = 40;

    template <class F>
    void Fields(F& f) {
        f("spacing", spacing);
    }

    void Start() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace eng
