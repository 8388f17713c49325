#pragma once
// The lobby's head-up display: level bar and number, balance, the countdown to the next deal, and
// the level, settings and shop buttons. Pull-based like the slot screen: the player state calls
// Refresh after its changes. When the countdown runs out a deal is ready for the shop to give, and
// the countdown starts again. A ready deal shows a badge on the shop button, and the lobby opens
// with the big-deal window while one waits.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/player/slot_player.h"
#include "game/screens/coin_offers.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace Sorvo {

class GlobalTimer;

class LobbyMenuController : public eng::Component {
public:
    eng::Ref<eng::Image> levelSlider;  // fill = progress / 100
    eng::Ref<eng::Text> LevelNumberText;
    eng::Ref<eng::Text> BalanceSumText;
    eng::Ref<eng::Text> DealTimeText;
    bool enableTimer = false;
    bool createNewTimer = false;  // discard a stored countdown when the lobby starts
    int dealTimerDays = 0;
    int dealTimerHours = 3;
    int dealTimerMinutes = 0;
    int dealTimerSeconds = 0;
    std::string dealTimerName = kDealTimerName;
    eng::Ref<eng::GameObject> shopBadge;  // shown while a deal is ready

    static eng::Ref<LobbyMenuController> Instance;
    std::vector<eng::Ref<eng::Button>> buttons;  // every button below this one, collected at start
    PlayerListener player;                       // redraws after each change of the player's values
    std::unique_ptr<GlobalTimer> gT;

    template <class F>
    void Fields(F& f) {
        f("levelSlider", levelSlider);
        f("LevelNumberText", LevelNumberText);
        f("BalanceSumText", BalanceSumText);
        f("DealTimeText", DealTimeText);
        f("enableTimer", enableTimer);
        f("createNewTimer", createNewTimer);
        f("dealTimerDays", dealTimerDays);
        f("dealTimerHours", dealTimerHours);
        f("dealTimerMinutes", dealTimerMinutes);
        f("dealTimerSeconds", dealTimerSeconds);
        f("dealTimerName", dealTimerName);
        f("shopBadge", shopBadge);
    }

    LobbyMenuController();
    ~LobbyMenuController() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Refresh();
    void RefreshLevel();
    void RefreshBalance();
    void RefreshDealBadge();
    void SetControlActivity(bool activity);
    void Level_Click();
    void Settings_Click();
    void Shop_Click();
    void Deal_Click(int level) {}

    // "hh:mm:ss" of a remaining time; days are not shown.
    static std::string FormatDealTime(int hours, int minutes, float seconds);

private:
    // The big-deal window, when a deal is ready as the lobby opens; its yes opens the shop.
    void OfferReadyDeal();

    bool dealOffered_ = false;  // the lobby's first frame has looked for a ready deal
};

}  // namespace Sorvo
