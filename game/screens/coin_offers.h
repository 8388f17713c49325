#pragma once
// What the shop gives; no real payments. Two free offers, so a player is never stuck:
//   - the deal: ready each time the lobby's deal countdown runs out (kept in the settings store
//     under "sv_deal_ready", so it waits while the game is closed), taken once;
//   - the top-up: whenever the balance is below refillBelow coins.
// An offer that is not available shows greyed out with the reason as its price.
#include <memory>

#include "engine/content/field_bounds.h"
#include "engine/core/object.h"

namespace eng {
struct Sprite;
struct Prefab;
}  // namespace eng

namespace Sorvo {

void MarkDealReady();
bool DealReady();

class CoinOffers : public eng::Component {
public:
    int dealCoins = 5000;
    int refillCoins = 14000;
    int refillBelow = 100;  // the top-up is offered below this balance
    std::shared_ptr<eng::Sprite> dealSprite;
    std::shared_ptr<eng::Sprite> refillSprite;
    std::shared_ptr<eng::Sprite> freeLabel;  // the label on an offer that can be taken now

    template <class F>
    void Fields(F& f) {
        f("dealCoins", dealCoins, eng::AtLeast{1});
        f("refillCoins", refillCoins, eng::AtLeast{1});
        f("refillBelow", refillBelow, eng::AtLeast{1});
        f("dealSprite", dealSprite);
        f("refillSprite", refillSprite);
        f("freeLabel", freeLabel);
    }

    // Fills the shop window on this object (after the window has emptied its list).
    void Start() override;

private:
    // Takes the deal or the top-up when the ledger allows it now; says why not otherwise.
    void Take(bool deal);
};

}  // namespace Sorvo
