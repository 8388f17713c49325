#include "game/screens/coin_offers.h"

#include <string>

#include "engine/content/registry.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/instance.h"
#include "game/player/ledger.h"
#include "game/player/slot_player.h"
#include "game/screens/shop_window_controller.h"
#include "game/windows/gui_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::CoinOffers)

void MarkDealReady() {
    eng::Settings().SetInt(kDealReadyKey, 1);
}

bool DealReady() {
    return eng::Settings().GetInt(kDealReadyKey, 0) != 0;
}

void CoinOffers::Start() {
    auto* shop = gameObject().GetComponent<ShopWindowController>();
    if (!shop || !shop->shopThingTemplate || !shop->ThingsParent) return;
    shop->CreateThingTab();
    const int64_t balance =
        WithInstance<SlotPlayer>([](SlotPlayer& p) { return p.Coins(); }, int64_t{0});

    struct Offer {
        std::shared_ptr<eng::Sprite> sprite;
        int coins;
        bool available;
        std::string unavailable;  // the price text while it cannot be taken
        bool deal;
    };
    const Offer offers[] = {
        {dealSprite, dealCoins, DealReady(), "NEXT DEAL", true},
        {refillSprite, refillCoins, balance < refillBelow, "UNDER " + std::to_string(refillBelow),
         false},
    };
    eng::Ref<CoinOffers> self = this;
    for (const Offer& offer : offers) {
        ShopThingData data;
        data.thingImage = offer.sprite;
        data.thingLabelImage = offer.available ? freeLabel : nullptr;
        data.thingCount = offer.coins;
        const int coins = offer.coins;
        const bool deal = offer.deal;
        data.clickEvent.push_back([self, deal] {
            if (self) self->Take(deal);
        });
        ShopThingHelper* view =
            shop->CreateThing(shop->shopThingTemplate, shop->ThingsParent.Get(), data);
        if (!view) continue;
        if (view->thingTextPrice)
            view->thingTextPrice->text = offer.available ? "FREE" : offer.unavailable;
    }
}

void CoinOffers::Take(bool deal) {
    // Decided at the tap, whatever the window showed when it opened.
    std::string why = "The shop is closed.";
    const bool taken = WithInstance<SlotPlayer>(
        [&](SlotPlayer& p) {
            return deal ? p.ledger().TakeDeal(dealCoins, &why)
                        : p.ledger().TakeTopUp(refillBelow, refillCoins, &why);
        },
        false);
    if (!taken) {
        eng::Log("shop: " + why);
        WithInstance<GuiController>([&](GuiController& gui) {
            gui.StartCoroutine(gui.ShowMessageC("", why, 1.5f, nullptr));
        });
        return;
    }
    eng::Log("shop: " + std::to_string(deal ? dealCoins : refillCoins) + " free coins taken");
    if (auto* shop = gameObject().GetComponent<ShopWindowController>()) shop->CloseButton_click();
}

}  // namespace Sorvo
