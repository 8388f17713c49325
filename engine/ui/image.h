#pragma once
// A UI image: a sprite (or a plain colour when there is none) stretched over its rectangle, or only
// part of it when fillAmount is below 1: a bar growing from one edge, or a pie growing around the
// centre. fillOrigin is the edge the fill starts from: Horizontal 0 = left, 1 = right; Vertical
// 0 = bottom, 1 = top; Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
// A Sliced image keeps the sprite's borders (its corners and edges) at their pixel size in canvas
// units and stretches only the middle, so one framed sprite serves panels of any size (below a full
// fillAmount it fills like a simple one).
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class ImageType { Simple = 0, Sliced = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Content outside these values is rejected.
constexpr int EnumValueCount(ImageType) {
    return 2;
}
constexpr int EnumValueCount(FillMethod) {
    return 3;
}

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType imageType =
        ImageType::Simple;  // named so because content files use "type" for the kind
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;         // 0 ... 1
    bool fillClockwise = true;    // Radial360
    bool preserveAspect = false;  // fit the sprite into the rectangle without stretching it

    // Drawn instead of sprite while set; a button's sprite swap uses it.
    std::shared_ptr<Sprite> overrideSprite;

    template <class F>
    void Fields(F& f) {
        f("sprite", sprite);
        GraphicFields(f);
        f("imageType", imageType);
        f("fillMethod", fillMethod);
        f("fillOrigin", fillOrigin);
        f("fillAmount", fillAmount);
        f("fillClockwise", fillClockwise);
        f("preserveAspect", preserveAspect);
    }

    const Sprite* activeSprite() const {
        return overrideSprite ? overrideSprite.get() : sprite.get();
    }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Populate(UiMesh& mesh, uint32_t packedColor) const override;
    const Texture* mainTexture() const override;
};

}  // namespace eng
