// The banner carousel: places, automatic moves with wrap-around, dots, and the one-banner case.
#include "game/screens/gui_slider.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

// Builds a slider from bare objects and steps the world in fixed frames, so that its timed moves
// can be checked without a real clock. Slider() fills the banners, dots and sprites before any
// step runs, because the slider lays out its places once the world steps. After that a test lets
// time pass with Seconds() and reads the outcome back with Shown() and FullDot(), which look at
// banner positions and dot sprites rather than the slider's own index.
class GuiSliderTest : public ::testing::Test {
protected:
    Sorvo::GuiSlider& Slider(int banners, int dots) {
        eng::GameObject& root = world.CreateObject("Slider");
        root.AddComponent<eng::RectTransform>().sizeDelta = {600, 200};
        auto& slider = root.AddComponent<Sorvo::GuiSlider>();
        for (int i = 0; i < banners; ++i) {
            auto& rt = world.CreateObject("Banner").AddComponent<eng::RectTransform>();
            // An offset other than zero proves that places are counted from the banner's own
            // position, not from the origin.
            rt.SetAnchoredPosition({10, 20});
            slider.sliderTransforms.emplace_back(&rt);
        }
        for (int i = 0; i < dots; ++i)
            slider.navs.emplace_back(&world.CreateObject("Dot").AddComponent<eng::Image>());
        slider.emptyNav = empty;
        slider.fullNav = full;
        return slider;
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 3.25 s gives 195 frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.Step(1.0f / 60);
    }
    // Index of the banner at the shown place (x = 10).
    static int Shown(const Sorvo::GuiSlider& slider) {
        // The match on x is exact, so a banner still in mid-slide does not count, and -1 means
        // that none has landed.
        int shown = -1;
        for (size_t i = 0; i < slider.sliderTransforms.size(); ++i)
            if (slider.sliderTransforms[i]->anchoredPosition().x == 10) shown = static_cast<int>(i);
        return shown;
    }
    static int FullDot(const Sorvo::GuiSlider& slider) {
        int full = -1;
        for (size_t i = 0; i < slider.navs.size(); ++i)
            if (slider.navs[i]->sprite == slider.fullNav) full = static_cast<int>(i);
        return full;
    }

    eng::World world;
    // Two separate sprites, since FullDot() tells a full dot from an empty one by pointer.
    std::shared_ptr<eng::Sprite> empty = std::make_shared<eng::Sprite>();
    std::shared_ptr<eng::Sprite> full = std::make_shared<eng::Sprite>();
};

TEST_F(GuiSliderTest, ThreeBannersCycleWithTheirDots) {
    Sorvo::GuiSlider& slider = Slider(3, 3);
    world.Step(1.0f / 60);
    // Three banners get four places one slider width (600) apart: x = -590, 10, 610 and 1210. The
    // extra one lies left of the shown place.
    ASSERT_EQ(slider.sliderPositions->size(), 4u);
    EXPECT_EQ((*slider.sliderPositions)[0].x, 10 - 600);
    EXPECT_EQ(slider.sliderTransforms[2]->anchoredPosition().x, 10 + 1200);
    EXPECT_EQ(Shown(slider), 0);
    EXPECT_EQ(FullDot(slider), 0);

    const int expected[] = {1, 2, 0, 1};
    for (int shown : expected) {
        Seconds(3.25f);  // a move every 3 s, each a 0.2 s slide
        EXPECT_FALSE(slider.moving);
        EXPECT_EQ(Shown(slider), shown);
        EXPECT_EQ(FullDot(slider), shown);
        EXPECT_EQ(slider.sliderTransforms[shown]->anchoredPosition().y, 20);
    }
}

TEST_F(GuiSliderTest, AMoveRequestedWhileMovingIsDropped) {
    Sorvo::GuiSlider& slider = Slider(3, 3);
    world.Step(1.0f / 60);
    int completed = 0;
    slider.MoveLeft(0.2f, [&] { ++completed; });
    // No frame runs between the two calls, so the first slide is still under way; the dropped call
    // must not run its callback either.
    slider.MoveLeft(0.2f, [&] { ++completed; });
    // 18 frames outlast the 0.2 s slide but end well before the first automatic move at 3 s.
    Seconds(0.3f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(slider.current, 1);
    EXPECT_EQ(Shown(slider), 1);
}

TEST_F(GuiSliderTest, OneBannerNeverMoves) {
    Sorvo::GuiSlider& slider = Slider(1, 1);
    // Long enough for three automatic moves, had there been a second banner.
    Seconds(10);
    EXPECT_FALSE(slider.sliderOn);
    EXPECT_EQ(slider.current, 0);
    EXPECT_EQ(Shown(slider), 0);
    EXPECT_EQ(FullDot(slider), 0);
}

}  // namespace
