#include "game/screens/shop_window_controller.h"

#include <sstream>

#include "engine/content/content_loader.h"
#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_event.h"
#include "engine/ui/text.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::ShopThingHelper)
SORVO_COMPONENT(Sorvo::ShopWindowController)
SORVO_METHOD(Sorvo::ShopWindowController, Cancel_Click)

namespace {

void ShowSprite(eng::Image& image, std::shared_ptr<eng::Sprite> sprite) {
    // SetNativeSize comes second so that it works on the new sprite.
    image.sprite = std::move(sprite);
    image.SetNativeSize();
}

std::string Amount(int count) {
    // Zero or less shows as empty, so an offer without a former amount has no "0" beside it.
    return count > 0 ? std::to_string(count) : "";
}

}  // namespace

void ShopThingHelper::SetData(const ShopThingData& shopThing) {
    if (thingImage) ShowSprite(*thingImage, shopThing.thingImage);
    if (thingTextCount) thingTextCount->text = Amount(shopThing.thingCount);
    if (thingTextCountOld) thingTextCountOld->text = Amount(shopThing.thingCountOld);
    if (thingTextPrice) {
        std::ostringstream price;
        // The stream drops trailing zeros: "$" and 4.5 give "$4.5", where std::to_string would
        // write the price as "4.500000".
        price << shopThing.currency << shopThing.thingPrice;
        thingTextPrice->text = price.str();
    }
    if (thingLabelImage) {
        if (shopThing.thingLabelImage)
            ShowSprite(*thingLabelImage, shopThing.thingLabelImage);
        else
            thingLabelImage->gameObject().SetActive(false);
    }
    if (thingBuyButton) {
        // Emptied before the new actions go in, so filling a view again does not leave a former
        // offer's actions on the button.
        thingBuyButton->onClick.RemoveAllListeners();
        thingBuyButton->onClick.calls.clear();
        for (const auto& action : shopThing.clickEvent) thingBuyButton->onClick.AddListener(action);
    }
}

void ShopWindowController::Start() {
    CreateThingTab();
}

void ShopWindowController::CreateThingTab() {
    if (!ThingsParent) return;
    for (ShopThingHelper* thing :
         ThingsParent->gameObject().GetComponentsInChildren<ShopThingHelper>(true))
        world().DestroyImmediate(&thing->gameObject());
}

ShopThingHelper* ShopWindowController::CreateThing(const std::shared_ptr<eng::Prefab>& t,
                                                   eng::RectTransform* p, const ShopThingData& d) {
    if (!t || !p) return nullptr;
    // The view takes p's world scale and goes under p keeping it, which leaves it at scale 1 in p
    // and in p's layout: p's world scale set as a local scale under p counts the canvas twice.
    eng::GameObject& view = eng::Instantiate(*t, &p->gameObject().transform());
    view.transform().SetLocalScale({1, 1, 1});
    ShopThingHelper* helper = view.GetComponent<ShopThingHelper>();
    if (helper) helper->SetData(d);
    return helper;
}

void ShopWindowController::Cancel_Click() {
    // The sound master's click (SoundPlayClick) plays here once it is in the scenes.
    CloseButton_click();
}

}  // namespace Sorvo
