// An offer view shows its data, hides a missing label, and its buy button runs only its own
// actions.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/shop_window_controller.h"

namespace {

// Fills an offer view from a ShopThingData and checks what each part then shows. The data mixes
// present and absent values: a sprite but no label, a new amount but no former one, and a price of
// zero. A listener is put on the buy button before SetData, so the final click proves that the
// offer's actions replace earlier ones instead of joining them.
TEST(ShopThingHelperTest, ShowsAnOfferAndReplacesTheBuyActions) {
    eng::World world;
    // The return type is spelled out because a lambda would otherwise deduce a value and try to
    // copy the object.
    auto make = [&](const char* name) -> eng::GameObject& {
        eng::GameObject& g = world.CreateObject(name);
        g.AddComponent<eng::RectTransform>();
        return g;
    };
    auto& view = make("Offer").AddComponent<Sorvo::ShopThingHelper>();
    view.thingImage = &make("Image").AddComponent<eng::Image>();
    view.thingLabelImage = &make("Label").AddComponent<eng::Image>();
    view.thingTextCount = &make("Count").AddComponent<eng::Text>();
    view.thingTextCountOld = &make("Old").AddComponent<eng::Text>();
    view.thingTextPrice = &make("Price").AddComponent<eng::Text>();
    view.thingBuyButton = &make("Buy").AddComponent<eng::Button>();
    int earlier = 0, bought = 0;
    view.thingBuyButton->onClick.AddListener([&] { ++earlier; });

    Sorvo::ShopThingData data;
    data.thingImage = std::make_shared<eng::Sprite>();
    // A size unlike the default shows that the image's rectangle is set from the sprite.
    data.thingImage->pixelSize = {120, 80};
    data.thingCount = 5000;
    data.thingCountOld = 0;
    // Zero means different things here: a price of 0 is still written as "$0", while a former
    // amount of 0 leaves its text empty.
    data.thingPrice = 0;
    data.currency = "$";
    data.clickEvent.push_back([&] { ++bought; });
    view.SetData(data);

    EXPECT_EQ(view.thingTextCount->text, "5000");
    EXPECT_EQ(view.thingTextCountOld->text, "");  // no former amount
    EXPECT_EQ(view.thingTextPrice->text, "$0");
    EXPECT_EQ(view.thingImage->gameObject().GetComponent<eng::RectTransform>()->sizeDelta,
              (eng::Vec2{120, 80}));
    // The data never sets a label sprite, so the label's whole object is switched off.
    EXPECT_FALSE(view.thingLabelImage->gameObject().activeSelf());
    view.thingBuyButton->onClick.Invoke();
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(bought, 1);
}

}  // namespace
