#pragma once
// One symbol of a machine: the picture on a reel tile and the picture of its win light.
#include <memory>

#include "engine/render/sprite.h"

namespace Sorvo {

struct SlotIcon {
    std::shared_ptr<eng::Sprite> iconSprite;
    std::shared_ptr<eng::Sprite> addIconSprite;

    template <class F>
    void Fields(F& f) {
        f("iconSprite", iconSprite);
        f("addIconSprite", addIconSprite);
    }
};

}  // namespace Sorvo
