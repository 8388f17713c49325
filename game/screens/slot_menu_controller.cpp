/*
 * Shows the player's level, balance, bet and free spins on the slot screen and turns its button
 * clicks into calls on the player, the slot machine, the scene loader or the windows. Control runs
 * one way: a click handler changes the player, the listener registered in Start receives the
 * change flags, and the matching refresh methods read the values back into the labels. The win
 * amount is the exception, as it is kept here and set through SetWinInfo. The other objects are
 * looked up through WithInstance at each use, so no pointers to them are kept.
 */
#include "game/screens/slot_menu_controller.h"

#include <string>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scene_event.h"
#include "engine/ui/text.h"
#include "game/common/instance.h"
#include "game/core/slot_controller.h"
#include "game/input/touch_manager.h"
#include "game/player/ledger.h"
#include "game/player/slot_player.h"
#include "game/scenes/scene_loader.h"
#include "game/screens/start_button_behavior.h"
#include "game/windows/gui_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SlotMenuController)
SORVO_METHOD(Sorvo::SlotMenuController, LinesPlus_Click)
SORVO_METHOD(Sorvo::SlotMenuController, LinesMinus_Click)
SORVO_METHOD(Sorvo::SlotMenuController, LineBetPlus_Click)
SORVO_METHOD(Sorvo::SlotMenuController, LineBetMinus_Click)
SORVO_METHOD(Sorvo::SlotMenuController, MaxBet_Click)
SORVO_METHOD(Sorvo::SlotMenuController, Lobby_Click)
SORVO_METHOD(Sorvo::SlotMenuController, Level_Click)
SORVO_METHOD(Sorvo::SlotMenuController, Shop_Click)
SORVO_METHOD(Sorvo::SlotMenuController, GameInfo_Click3x3)
SORVO_METHOD(Sorvo::SlotMenuController, GameInfo_Click3x5)

eng::Ref<SlotMenuController> SlotMenuController::Instance;

namespace {

void SetText(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void SlotMenuController::Awake() {
    // The first controller to wake keeps the shared reference; a later one destroys its whole game
    // object, not just this component.
    if (Instance && Instance.Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void SlotMenuController::Start() {
    // A duplicate must stop here, or it would register a second listener and replace the spin
    // button's delegates.
    if (Instance.Get() != this) return;
    // Ways to win: every spin plays the whole window, so there are no lines to choose.
    if (WithInstance<SlotController>([](SlotController& sc) { return sc.features.ways; }, false)) {
        if (LinesControls) LinesControls->SetActive(false);
        SetText(LineBetCaption, "BET");
    }
    player.Listen([this](const PlayerChange& c) {
        if (c.level) RefreshLevel();
        if (c.balance) RefreshBalance();
        if (c.betLines) RefreshBetLines();
        if (c.spins) RefreshSpins();
        // The hint depends on the total bet, so a bet or line change has to redraw it as well as
        // the bet labels.
        if (c.betLines) RefreshInfo();
    });
    if (spinButton) {
        if (auto* start = spinButton->gameObject().GetComponent<StartButtonBehavior>()) {
            // Neither delegate captures this menu; each finds the slot controller when it fires.
            start->ClickDelegate = [] {
                WithInstance<SlotController>([](SlotController& sc) { sc.SpinPress(); });
            };
            start->ChangeStateDelegate = [](bool autoPlay) {
                WithInstance<SlotController>([&](SlotController& sc) { sc.SetAutoPlay(autoPlay); });
            };
        }
    }
    buttons.clear();
    for (eng::Button* b : gameObject().GetComponentsInChildren<eng::Button>())
        buttons.emplace_back(b);
}

void SlotMenuController::Refresh() {
    RefreshLevel();
    RefreshBalance();
    RefreshBetLines();
    RefreshSpins();
    RefreshInfo();
}

void SlotMenuController::RefreshLevel() {
    WithInstance<SlotPlayer>([&](SlotPlayer& p) {
        const Ledger::Values now = p.ledger().Read();  // one read of the store for both
        // Progress counts in percent while the image fill is a fraction: 45 gives 0.45.
        if (levelSlider) levelSlider->fillAmount = now.progress / 100.0f;
        SetText(LevelNumberText, std::to_string(now.level));
    });
}

void SlotMenuController::RefreshBalance() {
    WithInstance<SlotPlayer>(
        [&](SlotPlayer& p) { SetText(BalanceSumText, std::to_string(p.Coins())); });
}

void SlotMenuController::RefreshBetLines() {
    WithInstance<SlotPlayer>([&](SlotPlayer& p) {
        SetText(LineBetSumText, std::to_string(p.LineBet()));
        SetText(TotalBetSumText, std::to_string(p.TotalBet()));
        SetText(LinesCountText, std::to_string(p.SelectedLinesCount()));
    });
}

void SlotMenuController::RefreshSpins() {
    WithInstance<SlotPlayer>([&](SlotPlayer& p) {
        const int spins = p.FreeSpins();
        if (FreeSpinText) FreeSpinText->gameObject().SetActive(spins > 0);
        // At zero the count is blanked as well, because only FreeSpinText's object is hidden.
        SetText(FreeSpinCountText, spins > 0 ? std::to_string(spins) : "");
    });
}

void SlotMenuController::RefreshInfo() {
    WithInstance<SlotPlayer>([&](SlotPlayer& p) {
        // A win takes precedence over the hint: with winCoins at 250 the text is "250" at size 90
        // with the caption "win", and a bet change does not replace it. Once winCoins is 0, the
        // hint returns at size 60 and the caption is cleared.
        if (winCoins != 0) {
            if (InfoText) {
                InfoText->fontSize = kWinFontSize;
                InfoText->text = std::to_string(winCoins);
            }
            SetText(WinText, "win");
            return;
        }
        if (InfoText) {
            InfoText->fontSize = kHintFontSize;
            // A finger taps where a mouse clicks.
            const char* spin = TouchManager::IsMobileDevice() ? "Tap to Spin!" : "Click to Spin!";
            InfoText->text = p.TotalBet() > 0 ? spin : "Select any line!";
        }
        SetText(WinText, "");
    });
}

void SlotMenuController::SetWinInfo(int64_t coins) {
    // Stored before the redraw because RefreshInfo reads the field; passing 0 brings the hint
    // back.
    winCoins = coins;
    RefreshInfo();
}

void SlotMenuController::SetControlActivity(bool activity) {
    for (auto& b : buttons)
        if (b) b->SetInteractable(activity);
}

void SlotMenuController::SetControlActivity(bool activity, bool startButtonAcivity) {
    // The order matters: the collected buttons may include the spin button, so its own state is
    // applied last to override the general one.
    SetControlActivity(activity);
    if (spinButton) spinButton->SetInteractable(startButtonAcivity);
}

void SlotMenuController::ResetAuto() {
    if (!spinButton) return;
    if (auto* start = spinButton->gameObject().GetComponent<StartButtonBehavior>())
        start->ResetAuto();
}

// Zero and negative counts also give the singular: 0 and 1 return "coin", 2 returns "coins".
std::string SlotMenuController::GetMoneyName(int count) {
    return count > 1 ? "coins" : "coin";
}

// Like the other bet handlers, this touches no label; the redraw comes through the player
// listener.
void SlotMenuController::LinesPlus_Click() {
    WithInstance<SlotPlayer>([](SlotPlayer& p) { p.IncSelectedLines(); });
}

void SlotMenuController::LinesMinus_Click() {
    WithInstance<SlotPlayer>([](SlotPlayer& p) { p.DecSelectedLines(); });
}

void SlotMenuController::LineBetPlus_Click() {
    WithInstance<SlotPlayer>([](SlotPlayer& p) { p.SetLineBet(p.LineBet() + 1); });
}

void SlotMenuController::LineBetMinus_Click() {
    // No limit is applied here: at a line bet of 1 this requests 0.
    WithInstance<SlotPlayer>([](SlotPlayer& p) { p.SetLineBet(p.LineBet() - 1); });
}

void SlotMenuController::MaxBet_Click() {
    WithInstance<SlotPlayer>([](SlotPlayer& p) { p.SetMaxBet(); });
}

void SlotMenuController::Lobby_Click() {
    // The coroutine is started on the loader, not on this menu.
    WithInstance<SceneLoader>(
        [](SceneLoader& loader) { loader.StartCoroutine(loader.AsyncLoadBeatyByName("Lobby")); });
}

void SlotMenuController::Level_Click() {
    WithInstance<SlotPlayer>([](SlotPlayer& p) {
        // Progress is read first and captured by value, so the window call needs nothing more from
        // the player; without a player no window opens.
        const float progress = p.LevelProgress();
        WithInstance<GuiController>([progress](GuiController& gui) { gui.ShowLevelXP(progress); });
    });
}

void SlotMenuController::Shop_Click() {
    WithInstance<GuiController>([](GuiController& gui) { gui.ShowShop(); });
}

void SlotMenuController::GameInfo_Click3x3() {
    WithInstance<GuiController>([](GuiController& gui) { gui.ShowGameInfo3x3(); });
}

void SlotMenuController::GameInfo_Click3x5() {
    WithInstance<GuiController>([](GuiController& gui) { gui.ShowGameInfo3x5(); });
}

}  // namespace Sorvo
