#pragma once
// What the shop gives; no real payments. Two free offers, so a player is never stuck:
//   - the deal: ready each time the lobby's deal countdown runs out (kept in the settings store
//     under "sv_deal_ready", so it waits while the game is closed), taken once;
//   - the top-up: whenever the balance is below kTopUpBelow coins.
// Whether an offer can be taken now is asked of DealReady and TopUpAvailable alone: the shop, the
// lobby's badge and big-deal window, and the slot screen's "no money" box all agree through them.
// An offer that is not available shows greyed out, and a tap on it says when it will be.
#include <memory>
#include <string>

#include "engine/content/field_bounds.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace eng {
struct Sprite;
struct Prefab;
}  // namespace eng

namespace Sorvo {

inline constexpr int kTopUpBelow = 100;  // the top-up is offered below this balance
inline constexpr const char* kDealTimerName = "dealTimer";  // the lobby's deal countdown

void MarkDealReady();
bool DealReady();
bool TopUpAvailable();

// The short notes a tap on an offer that is not available shows.
std::string DealNotReadyText();
std::string TopUpNotReadyText();

// For the slot screen that cannot pay a bet: when the top-up can be taken, a box with the message
// whose yes opens the shop, and true; otherwise nothing is shown and false.
bool OfferShopForNoMoney(const std::string& message);

class CoinOffers : public eng::Component {
public:
    int dealCoins = 5000;
    int refillCoins = 14000;
    std::shared_ptr<eng::Sprite> dealSprite;
    std::shared_ptr<eng::Sprite> refillSprite;
    std::shared_ptr<eng::Sprite> freeLabel;          // the label on an offer that can be taken now
    std::shared_ptr<eng::Sprite> unavailableButton;  // the buy button of one that cannot

    template <class F>
    void Fields(F& f) {
        f("dealCoins", dealCoins, eng::AtLeast{1});
        f("refillCoins", refillCoins, eng::AtLeast{1});
        f("dealSprite", dealSprite);
        f("refillSprite", refillSprite);
        f("freeLabel", freeLabel);
        f("unavailableButton", unavailableButton);
    }

    // Fills the shop window on this object (after the window has emptied its list).
    void Start() override;

private:
    // Takes the deal or the top-up when the ledger allows it now; says why not otherwise.
    void Take(bool deal);
};

// On the buy button of an offer that is not available: a tap shows when it will be, as a short
// notice over the shop (one at a time: only while the shop is the top window).
class OfferNotReady : public eng::Component, public eng::IPointerClickHandler {
public:
    std::string (*note)() = nullptr;  // the text, made at the tap so that its time is current

    void OnPointerClick(const eng::PointerEventData& data) override;
};

}  // namespace Sorvo
