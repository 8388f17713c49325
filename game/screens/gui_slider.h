#pragma once
// A carousel of banners: every changeTime seconds each banner slides one place to the left, the
// one that leaves on the left re-enters from the right, and the dots show which banner is in front.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class Image;
class RectTransform;
struct Sprite;
}  // namespace eng

namespace Sorvo {

// One banner and the index of its place among the slider's shared places.
class Slide {
public:
    eng::Ref<eng::RectTransform> rT;
    int position = 0;
    std::shared_ptr<const std::vector<eng::Vec2>> positions;

    Slide(eng::Ref<eng::RectTransform> rT, int position,
          std::shared_ptr<const std::vector<eng::Vec2>> positions);

    // Jumps one place to the left; the hidden place on the left wraps to the last shown place.
    void MoveLeft();
    // Slides one place to the left over time seconds, entering from the far right after the left
    // end.
    void MoveLeft(float time, std::function<void()> completeCallBack);
};

class GuiSlider : public eng::Component {
public:
    std::vector<eng::Ref<eng::RectTransform>> sliderTransforms;  // the banners, display order
    std::vector<eng::Ref<eng::Image>> navs;                      // the dots
    std::shared_ptr<eng::Sprite> emptyNav;
    std::shared_ptr<eng::Sprite> fullNav;
    float changeTime = 3.0f;  // seconds between automatic moves

    template <class F>
    void Fields(F& f) {
        f("sliderTransforms", sliderTransforms);
        f("navs", navs);
        f("emptyNav", emptyNav);
        f("fullNav", fullNav);
        f("changeTime", changeTime);
    }

    std::vector<Slide> slides;
    eng::Ref<eng::RectTransform> parent;
    std::shared_ptr<std::vector<eng::Vec2>> sliderPositions;
    int current = 0;  // moves made; the shown dot is current mod the number of dots
    int length = 0;
    bool sliderOn = false;
    float dTime = 0;
    bool moving = false;

    void Start() override;
    void Update() override;

    void MoveLeft();
    void MoveLeft(float time, std::function<void()> completeCallBack);
    void SetNavi();
};

}  // namespace Sorvo
