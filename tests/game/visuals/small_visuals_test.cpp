// The fill-following bars, the pressed-label font swap and the label in front of the lines.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/text_label.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/visuals/level_filler.h"
#include "game/visuals/menu_button_transition.h"
#include "game/visuals/show_with_text.h"
#include "game/visuals/sorting_order.h"
#include "game/visuals/sprite_text.h"
#include "game/visuals/teststrip.h"

namespace {

// Shared world for components that do their work in the frame update: a test builds the objects,
// calls Step and reads the result.
class SmallVisualsTest : public ::testing::Test {
protected:
    // A UI element of the given size with an image that fills fill of it.
    eng::GameObject& Bar(const char* name, eng::Vec2 size, float fill) {
        eng::GameObject& g = world.CreateObject(name);
        g.AddComponent<eng::RectTransform>().sizeDelta = size;
        g.AddComponent<eng::Image>().fillAmount = fill;
        return g;
    }
    void Step() { world.Step(1.0f / 60); }
    eng::World world;
};

// The bar is moved left by its unfilled part: (0.25 - 1) * 200 = -150, and 0 when full. The y of 7
// is there to show that the vertical position is left as it was.
TEST_F(SmallVisualsTest, LevelFillerSlidesWithTheFill) {
    eng::GameObject& g = Bar("Fill", {200, 20}, 0.25f);
    auto& rt = *g.GetComponent<eng::RectTransform>();
    rt.SetAnchoredPosition({0, 7});
    g.AddComponent<LevelFiller>();
    Step();
    EXPECT_EQ(rt.anchoredPosition(), (eng::Vec2{-150, 7}));
    g.GetComponent<eng::Image>()->fillAmount = 1;
    Step();
    EXPECT_EQ(rt.anchoredPosition(), (eng::Vec2{0, 7}));
}

// The light's x is width times fill, 400 * 0.5 = 200, but the fill counts for no more than 0.925,
// so a full strip puts the light at 370 and not at 400. Its y is kept.
TEST_F(SmallVisualsTest, StripLightFollowsTheFillUpToItsLimit) {
    eng::GameObject& strip = Bar("Strip", {400, 30}, 0.5f);
    eng::GameObject& light = world.CreateObject("Light");
    auto& lightRect = light.AddComponent<eng::RectTransform>();
    lightRect.SetAnchoredPosition({0, 3});
    auto& follower = strip.AddComponent<Sorvo::teststrip>();  // takes the image on its own object
    // The light is a separate object and has to be assigned, unlike ScoreStrip, which the
    // component fills in for itself.
    follower.yellowLight = &lightRect;
    Step();
    EXPECT_EQ(follower.ScoreStrip.Get(), strip.GetComponent<eng::Image>());
    EXPECT_EQ(lightRect.anchoredPosition(), (eng::Vec2{200, 3}));
    strip.GetComponent<eng::Image>()->fillAmount = 1;
    Step();
    EXPECT_FLOAT_EQ(lightRect.anchoredPosition().x, 400 * 0.925f);
}

// The pointer handlers are called directly and no frame is run, so the swap has to happen inside
// the handler. Font and material change together, since a font drawn with the other font's
// material would not match.
TEST_F(SmallVisualsTest, PressedLabelFontOnlyWhileTheButtonIsInteractable) {
    eng::GameObject& g = world.CreateObject("Button");
    g.AddComponent<eng::RectTransform>();
    auto& button = g.AddComponent<eng::Button>();
    auto& label = world.CreateObject("Label").AddComponent<eng::Text>();
    auto& t = g.AddComponent<Sorvo::MenuButtonTransition>();
    t.normalFont = std::make_shared<eng::Font>();
    t.pressedFont = std::make_shared<eng::Font>();
    t.normalFontMat = std::make_shared<eng::Material>();
    t.pressedFontMat = std::make_shared<eng::Material>();
    eng::PointerEventData press;
    t.OnPointerDown(press);  // no label yet: nothing to change
    t.buttonText = &label;
    t.OnPointerDown(press);
    EXPECT_EQ(label.font, t.pressedFont);
    EXPECT_EQ(label.material, t.pressedFontMat);
    t.OnPointerUp(press);
    EXPECT_EQ(label.font, t.normalFont);
    EXPECT_EQ(label.material, t.normalFontMat);
    // The label is already back in its normal font, so a press on the disabled button must leave
    // it there.
    button.SetInteractable(false);
    t.OnPointerDown(press);
    EXPECT_EQ(label.font, t.normalFont);
}

// The label's own sorting order is replaced during the first frame, which is why the test steps
// before reading it.
TEST_F(SmallVisualsTest, SpriteTextDrawsInFrontOfTheLines) {
    eng::GameObject& g = world.CreateObject("Number");
    auto& label = g.AddComponent<eng::TextLabel>();
    g.AddComponent<Sorvo::SpriteText>();
    Step();
    EXPECT_EQ(label.sortingOrder, Sorvo::SortingOrder::LinesButton);
}

}  // namespace

namespace {

// Text, target and ShowWithText sit on three different objects joined by pointers. A new Text is
// empty, so the first frame hides the ribbon, and the frame after the text is set shows it again.
// The state is re-evaluated in the update, so changing the text has no effect until the next Step.
TEST(ShowWithTextTest, TheTargetShowsOnlyWhileTheTextSaysSomething) {
    eng::World world;
    eng::GameObject& ribbon = world.CreateObject("Ribbon");
    eng::GameObject& caption = world.CreateObject("Caption");
    auto& text = caption.AddComponent<eng::Text>();
    auto& show = world.CreateObject("Panel").AddComponent<ShowWithText>();
    show.text = &text;
    show.target = &ribbon;
    world.Step(1.0f / 60);
    EXPECT_FALSE(ribbon.activeSelf());
    text.text = "OUT OF COINS";
    world.Step(1.0f / 60);
    EXPECT_TRUE(ribbon.activeSelf());
}

}  // namespace
