/*
 * Builds the shop's two free offers and carries out the taps on them. Start reads the availability
 * once, to draw each entry, while Take asks the ledger again at the tap, and that answer decides
 * whether coins are given. An entry that cannot be taken gets an OfferNotReady, which answers taps
 * with a note. The free functions serve other screens from the same ledger and the stored
 * countdown. TopUpAvailable and Take treat a missing SlotPlayer as a refusal.
 */
#include "game/screens/coin_offers.h"

#include <cmath>
#include <string>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/key_focus.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/instance.h"
#include "game/player/global_timer.h"
#include "game/player/ledger.h"
#include "game/player/slot_player.h"
#include "game/screens/lobby_menu_controller.h"
#include "game/screens/shop_window_controller.h"
#include "game/windows/gui_controller.h"
#include "game/windows/warning_mess_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::CoinOffers)

namespace {
constexpr float kNoteTime = 1.5f;         // seconds a "not yet" note stays
const eng::Color kFaded{1, 1, 1, 0.45f};  // the picture and amount of an offer not available
const eng::Color kGreyText{0.78f, 0.78f, 0.8f, 1};
}  // namespace

void MarkDealReady() {
    Ledger::MarkDealReady();
}

bool DealReady() {
    return Ledger::DealReady();
}

bool TopUpAvailable() {
    return WithInstance<SlotPlayer>(
        [](SlotPlayer& p) { return p.ledger().TopUpAvailable(kTopUpBelow); }, false);
}

std::string DealNotReadyText() {
    // Empty when no countdown is stored, which is a different case from one that has run down to
    // zero.
    const std::optional<double> rest = GlobalTimer::StoredRestSeconds(kDealTimerName);
    if (!rest) return "The deal countdown starts in the lobby.";
    // The lobby notices a countdown that ran out while it was not open.
    if (*rest <= 0) return "Your free deal is waiting in the lobby.";
    // Rounded up, so the last fraction of a second reads as 1 and not 0. A rest of 3661.2 seconds
    // becomes 3662, which splits into 1 hour, 1 minute and 2 seconds.
    const long long seconds = std::llround(std::ceil(*rest));
    return "Next free deal in " +
           LobbyMenuController::FormatDealTime(static_cast<int>(seconds / 3600),
                                               static_cast<int>(seconds / 60 % 60),
                                               static_cast<float>(seconds % 60)) +
           ".";
}

std::string TopUpNotReadyText() {
    return "The top-up comes below " + std::to_string(kTopUpBelow) + " coins.";
}

bool OfferShopForNoMoney(const std::string& message) {
    if (!TopUpAvailable()) return false;
    return WithInstance<GuiController>(
        [&](GuiController& gui) {
            WarningMessController* box = gui.ShowMessageWithYesCloseButton(
                "OUT OF COINS", message,
                [] { WithInstance<GuiController>([](GuiController& g) { g.ShowShop(); }); }, [] {});
            // No box came up, so the caller learns that nothing was shown.
            if (!box) return false;
            if (eng::Button* yes = box->yesButton.Get())
                if (auto* label = yes->gameObject().GetComponentInChildren<eng::Text>())
                    label->text = "SHOP";
            return true;
        },
        false);
}

// Needs a ShopWindowController on the same object with its template and parent set; otherwise no
// offers are added.
void CoinOffers::Start() {
    auto* shop = gameObject().GetComponent<ShopWindowController>();
    if (!shop || !shop->shopThingTemplate || !shop->ThingsParent) return;
    shop->CreateThingTab();

    struct Offer {
        std::shared_ptr<eng::Sprite> sprite;
        int coins;
        bool available;
        std::string unavailable;  // the price text while it cannot be taken
        std::string (*note)();    // and what a tap on it says
        bool deal;
    };
    const Offer offers[] = {
        {dealSprite, dealCoins, DealReady(), "NOT READY", DealNotReadyText, true},
        {refillSprite, refillCoins, TopUpAvailable(), "UNDER " + std::to_string(kTopUpBelow),
         TopUpNotReadyText, false},
    };
    // The click handler is stored in the shop's data and may outlast this component, so it holds a
    // Ref and tests it instead of using this.
    eng::Ref<CoinOffers> self = this;
    for (const Offer& offer : offers) {
        ShopThingData data;
        data.thingImage = offer.sprite;
        data.thingLabelImage = offer.available ? freeLabel : nullptr;
        data.thingCount = offer.coins;
        // Copied out because the offers array is gone by the time the button is clicked.
        const bool deal = offer.deal;
        data.clickEvent.push_back([self, deal] {
            if (self) self->Take(deal);
        });
        ShopThingHelper* view =
            shop->CreateThing(shop->shopThingTemplate, shop->ThingsParent.Get(), data);
        if (!view) continue;
        if (view->thingTextPrice)
            view->thingTextPrice->text = offer.available ? "FREE" : offer.unavailable;
        if (view->thingBuyButton) view->thingBuyButton->SetInteractable(offer.available);
        if (offer.available) continue;
        // Not to be mistaken for an offer that can be taken: grey, faded, and a tap says when.
        if (eng::Button* buy = view->thingBuyButton.Get()) {
            auto* image = buy->gameObject().GetComponent<eng::Image>();
            if (image && unavailableButton) image->sprite = unavailableButton;
            // The button is not interactable here, so the tap is handled by this component, which
            // receives the pointer click itself.
            buy->gameObject().AddComponent<OfferNotReady>().note = offer.note;
        }
        if (view->thingImage) view->thingImage->color = kFaded;
        if (view->thingTextCount) view->thingTextCount->color = kGreyText;
    }
}

void CoinOffers::Take(bool deal) {
    // Decided at the tap, whatever the window showed when it opened.
    std::string why = "The shop is closed.";
    // Without a SlotPlayer the lambda does not run: the result is false and why keeps its first
    // text. Otherwise the ledger gets why to fill in its own reason.
    const bool taken = WithInstance<SlotPlayer>(
        [&](SlotPlayer& p) {
            return deal ? p.ledger().TakeDeal(dealCoins, &why)
                        : p.ledger().TakeTopUp(kTopUpBelow, refillCoins, &why);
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
    // Start drew the entries only once, so closing the window avoids leaving a FREE entry on
    // screen for an offer just taken.
    if (auto* shop = gameObject().GetComponent<ShopWindowController>()) shop->CloseButton_click();
}

// Looks upwards from the button for its window, and does nothing without a note or a
// PopUpsController above it.
void OfferNotReady::OnPointerClick(const eng::PointerEventData&) {
    auto* window = gameObject().GetComponentInParent<PopUpsController>();
    if (!note || !window || eng::KeyFocus::Current(world()) != &window->gameObject()) return;
    const std::string text = note();
    WithInstance<GuiController>(
        [&](GuiController& gui) { gui.ShowMessage("", text, kNoteTime, {}); });
}

}  // namespace Sorvo
