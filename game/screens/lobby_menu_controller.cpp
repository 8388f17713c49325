/*
 * Keeps the lobby's display in step with the player's state and runs the deal countdown. Awake
 * settles which controller is the shared Instance, Start subscribes to the player, builds the
 * timer and draws once, and Update advances the timer and looks a single time for a waiting deal.
 * The redraw methods read current values afresh, so their order does not matter. Whether a deal is
 * ready is not stored here: the badge and the offer both ask DealReady().
 */
#include "game/screens/lobby_menu_controller.h"

#include <cmath>
#include <cstdio>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scene_event.h"
#include "engine/ui/text.h"
#include "game/common/instance.h"
#include "game/player/global_timer.h"
#include "game/player/ledger.h"
#include "game/player/slot_player.h"
#include "game/windows/gui_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::LobbyMenuController)
SORVO_METHOD(Sorvo::LobbyMenuController, Level_Click)
SORVO_METHOD(Sorvo::LobbyMenuController, Settings_Click)
SORVO_METHOD(Sorvo::LobbyMenuController, Shop_Click)

eng::Ref<LobbyMenuController> LobbyMenuController::Instance;

LobbyMenuController::LobbyMenuController() = default;
LobbyMenuController::~LobbyMenuController() = default;

// Seconds are rounded to a whole number, not cut: 2, 5 and 7.6 give "02:05:08".
std::string LobbyMenuController::FormatDealTime(int hours, int minutes, float seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes,
                  static_cast<int>(std::nearbyint(seconds)));
    return text;
}

void LobbyMenuController::Awake() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void LobbyMenuController::Start() {
    // A duplicate that Awake turned away stops here, so it neither listens to the player nor makes
    // a timer.
    if (Instance.Get() != this) return;
    player.Listen([this](const PlayerChange& c) {
        if (c.level) RefreshLevel();
        if (c.balance) RefreshBalance();
        RefreshDealBadge();
    });
    buttons.clear();
    for (eng::Button* b : gameObject().GetComponentsInChildren<eng::Button>(true))
        buttons.emplace_back(b);
    gT = std::make_unique<GlobalTimer>(
        dealTimerName, static_cast<float>(dealTimerDays), static_cast<float>(dealTimerHours),
        static_cast<float>(dealTimerMinutes), static_cast<float>(dealTimerSeconds), createNewTimer);
    // The tick callback captures its own reference to the text rather than this, and tests it on
    // each tick.
    eng::Ref<eng::Text> text = DealTimeText;
    gT->OnTickRestDaysHourMinSec = [text](int, int hours, int minutes, float seconds) {
        if (text) text->text = FormatDealTime(hours, minutes, seconds);
    };
    // The listener only reacts to changes, so the starting values are drawn here.
    RefreshLevel();
    RefreshBalance();
    RefreshDealBadge();
}

void LobbyMenuController::Update() {
    if (enableTimer && gT) {
        gT->Update();
        if (gT->IsTimePassed()) {
            // The mark must come before the badge redraw, which reads it; the restart begins the
            // next countdown in the same frame.
            MarkDealReady();
            gT->Restart();
            RefreshDealBadge();
        }
    }
    // After the countdown's first look, which finds a deal that came due while the lobby was shut.
    if (!dealOffered_) {
        // Set whether or not a deal is ready: one that comes due later in the same lobby shows the
        // badge but opens no window.
        dealOffered_ = true;
        OfferReadyDeal();
    }
}

void LobbyMenuController::OfferReadyDeal() {
    if (!DealReady()) return;
    WithInstance<GuiController>([](GuiController& gui) {
        // The yes action looks the GuiController up again when it runs, so it keeps no reference
        // to gui.
        gui.ShowMessageBigDeal(
            "FREE", "Your free coins are ready!",
            [] { WithInstance<GuiController>([](GuiController& g) { g.ShowShop(); }); }, [] {},
            nullptr);
    });
}

void LobbyMenuController::Refresh() {
    RefreshLevel();
    RefreshBalance();
    RefreshDealBadge();
}

void LobbyMenuController::RefreshDealBadge() {
    if (eng::GameObject* badge = shopBadge.Get()) badge->SetActive(DealReady());
}

void LobbyMenuController::RefreshLevel() {
    // Inside the lambda, player is the SlotPlayer argument and hides the listener member of the
    // same name.
    WithInstance<SlotPlayer>([this](SlotPlayer& player) {
        const Ledger::Values now = player.ledger().Read();  // one read of the store for both
        if (levelSlider) levelSlider->fillAmount = now.progress / 100.0f;
        if (LevelNumberText) LevelNumberText->text = std::to_string(now.level);
    });
}

void LobbyMenuController::RefreshBalance() {
    WithInstance<SlotPlayer>([this](SlotPlayer& player) {
        if (BalanceSumText) BalanceSumText->text = std::to_string(player.Coins());
    });
}

void LobbyMenuController::SetControlActivity(bool activity) {
    for (auto& b : buttons)
        if (b) b->SetInteractable(activity);
}

void LobbyMenuController::Level_Click() {
    if (!SlotPlayer::Instance) return;
    const float progress = SlotPlayer::Instance->LevelProgress();
    WithInstance<GuiController>([progress](GuiController& gui) { gui.ShowLevelXP(progress); });
}

void LobbyMenuController::Settings_Click() {
    WithInstance<GuiController>([](GuiController& gui) { gui.ShowSettings(); });
}

void LobbyMenuController::Shop_Click() {
    WithInstance<GuiController>([](GuiController& gui) { gui.ShowShop(); });
}

}  // namespace Sorvo
