/*
 * Moves a row of banners along a list of shared places, by timer or on request. Start builds one
 * place more than there are banners and gives each Slide the same list with its own index. Update
 * counts up to changeTime and calls the animated MoveLeft, which starts all slides as one group
 * and refuses further animated moves until the group completes. SetNavi derives the lit dot from
 * the number of moves made.
 */
#include "game/screens/gui_slider.h"

#include "engine/content/registry.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/tween/parallel_tween.h"
#include "game/tween/simple_tween.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::GuiSlider)

Slide::Slide(eng::Ref<eng::RectTransform> rT_, int position_,
             std::shared_ptr<const std::vector<eng::Vec2>> positions_)
    : rT(rT_), position(position_), positions(std::move(positions_)) {
    if (rT) rT->SetAnchoredPosition((*positions)[position]);
}

void Slide::MoveLeft() {
    // Three banners have places 0 to 3. A banner in place 0 goes to 2, the same place the animated
    // move reaches after entering from 3.
    if (--position < 0) position = static_cast<int>(positions->size()) - 2;
    if (rT) rT->SetAnchoredPosition((*positions)[position]);
}

void Slide::MoveLeft(float time, std::function<void()> completeCallBack) {
    const std::vector<eng::Vec2>& places = *positions;
    const float y = places[position].y;
    float startX = places[position].x;
    if (--position < 0) {
        // A banner in the hidden left place is first put at the far right, then slides one place
        // in. With four places it jumps from 0 to 3 and ends in 2.
        position = static_cast<int>(places.size()) - 1;
        startX = places[position].x;
        if (rT) rT->SetAnchoredPosition({startX, y});
        --position;
    }
    const float targetX = places[position].x;
    eng::Ref<eng::RectTransform> banner = rT;
    eng::Ref<eng::GameObject> object = banner ? &banner->gameObject() : nullptr;
    SimpleTween::Value(object, startX, targetX, time)
        .SetOnUpdate([banner, y](float x) {
            // The banner may be destroyed while the tween still runs.
            if (banner) banner->SetAnchoredPosition({x, y});
        })
        .AddCompleteCallBack(std::move(completeCallBack));
}

void GuiSlider::Start() {
    parent = gameObject().GetComponent<eng::RectTransform>();
    length = static_cast<int>(sliderTransforms.size());
    // A single banner has nothing to change with, so the timer stays off.
    sliderOn = length > 1;
    const float width = parent ? parent->sizeDelta.x : 0.0f;
    const eng::Vec2 first =
        length > 0 && sliderTransforms[0] ? sliderTransforms[0]->anchoredPosition() : eng::Vec2{};
    sliderPositions = std::make_shared<std::vector<eng::Vec2>>();
    // Place 0 lies one width left of the first banner. With first.x at 0, a width of 800 and three
    // banners, the places are -800, 0, 800 and 1600; banner i starts in place i + 1, so the first
    // stays where it was.
    for (int i = 0; i <= length; ++i)
        sliderPositions->push_back({first.x + width * static_cast<float>(i - 1), first.y});
    slides.clear();
    for (int i = 0; i < length; ++i)
        slides.emplace_back(sliderTransforms[i], i + 1, sliderPositions);
    SetNavi();
}

void GuiSlider::Update() {
    if (!sliderOn) return;
    dTime += eng::Time::deltaTime();
    if (dTime >= changeTime) {
        dTime = 0;
        MoveLeft(0.2f, [] {});
    }
}

void GuiSlider::MoveLeft() {
    ++current;
    for (Slide& slide : slides) slide.MoveLeft();
    SetNavi();
}

void GuiSlider::MoveLeft(float time, std::function<void()> completeCallBack) {
    if (moving) return;
    // Counted before the animation, so the dot changes as the slide begins, not when it ends.
    ++current;
    SetNavi();
    if (slides.empty()) {
        if (completeCallBack) completeCallBack();
        return;
    }
    moving = true;
    ParallelTween group;
    // Each step refers to an element of slides, so that vector must not be rebuilt or resized
    // while a step can still be called.
    for (Slide& slide : slides)
        group.Add(
            [&slide, time](std::function<void()> done) { slide.MoveLeft(time, std::move(done)); });
    eng::Ref<GuiSlider> self = this;
    group.Start([self, completeCallBack = std::move(completeCallBack)] {
        if (self) self->moving = false;
        if (completeCallBack) completeCallBack();
    });
}

void GuiSlider::SetNavi() {
    if (navs.empty()) return;
    // The modulo is by dots, not banners: after 4 moves with three dots, dot 1 is lit. The early
    // return above also keeps it from dividing by zero.
    const int shown = current % static_cast<int>(navs.size());
    for (size_t i = 0; i < navs.size(); ++i)
        if (navs[i]) navs[i]->sprite = static_cast<int>(i) == shown ? fullNav : emptyNav;
}

}  // namespace Sorvo
