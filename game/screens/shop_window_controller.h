#pragma once
// The shop window: a list of offers, each shown by a ShopThingHelper from a ShopThingData. The
// window itself holds no offers and never touches the balance; each offer's clickEvent does what
// buying it means.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/scene_event.h"
#include "game/windows/pop_ups_controller.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
struct Prefab;
struct Sprite;
}  // namespace eng

namespace Sorvo {

struct ShopThingData {
    std::shared_ptr<eng::Sprite> thingImage;
    std::shared_ptr<eng::Sprite> thingLabelImage;  // may be none
    int thingCount = 0;                            // the amount offered
    int thingCountOld = 0;                         // the former amount, shown beside it
    float thingPrice = 0;
    std::string currency;
    std::vector<std::function<void()>> clickEvent;  // what the buy button runs
};

class ShopThingHelper : public eng::Component {
public:
    eng::Ref<eng::Image> thingImage;
    eng::Ref<eng::Image> thingLabelImage;
    eng::Ref<eng::Text> thingTextCount;
    eng::Ref<eng::Text> thingTextCountOld;
    eng::Ref<eng::Text> thingTextPrice;
    eng::Ref<eng::Button> thingBuyButton;

    template <class F>
    void Fields(F& f) {
        f("thingImage", thingImage);
        f("thingLabelImage", thingLabelImage);
        f("thingTextCount", thingTextCount);
        f("thingTextCountOld", thingTextCountOld);
        f("thingTextPrice", thingTextPrice);
        f("thingBuyButton", thingBuyButton);
    }

    void SetData(const ShopThingData& shopThing);
};

class ShopWindowController : public PopUpsController {
public:
    std::shared_ptr<eng::Prefab> shopThingTemplate;
    eng::Ref<eng::RectTransform> ThingsParent;
    std::vector<eng::Ref<ShopThingHelper>> shopThings;  // declared; nothing fills it

    template <class F>
    void Fields(F& f) {
        f("shopThingTemplate", shopThingTemplate);
        f("ThingsParent", ThingsParent);
    }

    void Start() override;

    // Destroys every offer view below ThingsParent at once.
    void CreateThingTab();
    ShopThingHelper* CreateThing(const std::shared_ptr<eng::Prefab>& t, eng::RectTransform* p,
                                 const ShopThingData& d);
    void Cancel_Click();
};

}  // namespace Sorvo
