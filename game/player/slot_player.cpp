/*
 * Holds the single live player: Awake makes the first one Instance and destroys any later one.
 * Amounts of value are read and written through ledger_, while bet and line changes stay in plain
 * fields and reach the screens through `changed`. The line methods work on a scene's line buttons
 * if it has some, and on its pay lines otherwise. SetLineButtons must have collected these first,
 * and because it adds to selLinesCount without clearing it, ResetPrevSession belongs before it
 * when the machine changes.
 */
#include "game/player/slot_player.h"

#include <algorithm>
#include <string>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "game/common/instance.h"
#include "game/core/slot_controller.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/line_button_behavior.h"
#include "game/windows/gui_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SlotPlayer)

eng::Ref<SlotPlayer> SlotPlayer::Instance;

void SlotPlayer::Awake() {
    // The first player keeps its state across scenes, and a player that comes with a later scene
    // removes itself. If the earlier one is gone, Instance tests false and the newcomer takes its
    // place.
    if (Instance && Instance.Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void SlotPlayer::Start() {
    // A duplicate that still gets its Start must not reset balances or open a second reward box.
    if (Instance.Get() != this) return;
    // Without saving, each start begins from the configured defaults. With saving, writing them
    // here would overwrite the stored balance.
    if (!saveData) SetStartSettings();
    RefReshGui();
    if (saveData) StartCoroutine(OfferWhatWasLeft());
}

eng::Coroutine SlotPlayer::OfferWhatWasLeft() {
    co_await eng::NextFrame{};
    // Said once a session: every scene would otherwise repeat it.
    static std::string told;
    // The text is compared with the last one told, so the same problem stays quiet in later scenes
    // but a different one is still reported.
    const std::string problem = eng::Settings().Problem();
    if (!problem.empty() && problem != told) {
        told = problem;
        eng::LogWarning("Progress will not be saved: " + problem);
        WithInstance<GuiController>([&](GuiController& gui) {
            gui.ShowMessageWithCloseButton("Not saving", "Progress will not be saved: " + problem,
                                           nullptr);
        });
    }
    const Ledger::Values v = ledger_.Read();
    // Only the part not already in an open box is offered: with 300 pending and 100 in a box, the
    // new box asks for 200. When nothing is left the difference is 0 and OfferReward returns at
    // once.
    if (v.reward > offered_) OfferReward(v.reward - offered_, v.level);
}

// Opening the box credits nothing; the ledger confirms the reward only in the yes callback. Until
// then offered_ holds the amount, so that OfferWhatWasLeft does not offer it again.
void SlotPlayer::OfferReward(int64_t reward, int newLevel) {
    if (reward < 1) return;
    // The box may outlive the player, so its callback holds a Ref it can test instead of a bare
    // this.
    eng::Ref<SlotPlayer> self(this);
    const bool shown = WithInstance<GuiController>(
        [&](GuiController& gui) {
            return gui.ShowMessageLevelUpCongratulation(
                       std::to_string(reward), std::to_string(newLevel),
                       [self, reward] {
                           if (!self) return;
                           self->offered_ -= reward;
                           self->ledger_.ConfirmReward(reward);
                       },
                       nullptr, nullptr) != nullptr;
        },
        false);
    // Without a window to ask in, the reward stays pending for the next scene's offer.
    if (shown) offered_ += reward;
}

// The ledger reads the store while saving is on, and these fields otherwise.
int64_t SlotPlayer::Coins() {
    return ledger_.Read().coins;
}

void SlotPlayer::SetCoins(int64_t value) {
    ledger_.SetCoins(value);
}

void SlotPlayer::SetFreeSpins(int value) {
    ledger_.SetFreeSpins(value);
}

int SlotPlayer::Level() {
    return ledger_.Read().level;
}

void SlotPlayer::SetLevel(int value) {
    ledger_.SetLevel(value);
}

float SlotPlayer::LevelProgress() {
    return ledger_.Read().progress;
}

void SlotPlayer::SetLevelProgress(float value) {
    ledger_.SetProgress(value);
}

// Without a slot controller the limit is the value itself, so only the lower bound applies. With a
// maxLineBet of 5, a value of 7 becomes 5 and 0 becomes 1.
void SlotPlayer::SetLineBet(int value) {
    const int maxLineBet = WithInstance<SlotController>(
        [](SlotController& sc) { return sc.maxLineBet; }, std::max(1, value));
    // The inner max keeps the upper bound from falling below 1, since std::clamp is undefined when
    // its bounds cross.
    lineBet = std::clamp(value, 1, std::max(1, maxLineBet));
    RefReshGui(false, false, true, false);
}

// Without a slot controller the cost is the plain product, 2 a line on 9 lines making 18, widened
// to 64 bits before multiplying so that it can't overflow int.
int64_t SlotPlayer::TotalBet() const {
    // A ways machine plays no lines: its spin costs its ways cost per unit of bet.
    return WithInstance<SlotController>(
        [&](SlotController& sc) { return sc.Model().TotalBet(lineBet, selLinesCount); },
        static_cast<int64_t>(lineBet) * selLinesCount);
}

bool SlotPlayer::ApplyBet() {
    const int64_t balance = Coins();
    const int64_t bet = TotalBet();
    // A balance equal to the bet is enough: 20 against 20 goes through and leaves 0.
    if (balance < bet) return false;
    SetCoins(balance - bet);
    return true;
}

bool SlotPlayer::ApllyFreeSpin() {
    if (freeSpins <= 0) return false;
    SetFreeSpins(freeSpins - 1);
    return true;
}

void SlotPlayer::SelectLine(LineBehavior& line, bool selected) {
    // Selecting a line twice must not count it twice, so an unchanged state leaves selLinesCount
    // alone.
    if (line.IsSelected() == selected) return;
    line.SetSelected(selected);
    selLinesCount += selected ? 1 : -1;
    RefReshGui();
}

// Takes the first line not yet selected, buttons in number order. For a button, the press raises
// the event whose handler from SetLineButtons changes the count, so the count must not be touched
// here as well.
void SlotPlayer::IncSelectedLines() {
    eng::Log("inc");
    if (!lineButtons.empty()) {
        for (auto& button : lineButtons)
            if (button && !button->Pressed()) {
                button->PointerDown(nullptr);
                return;
            }
        return;
    }
    for (auto& line : payLines_)
        if (line && !line->IsSelected()) {
            SelectLine(*line, true);
            return;
        }
}

// Walks backwards, so the last selected line goes first. The last remaining one can go too,
// leaving a count of 0.
void SlotPlayer::DecSelectedLines() {
    if (!lineButtons.empty()) {
        for (auto it = lineButtons.rbegin(); it != lineButtons.rend(); ++it)
            if (*it && (*it)->Pressed()) {
                (*it)->PointerDown(nullptr);
                return;
            }
        return;
    }
    for (auto it = payLines_.rbegin(); it != payLines_.rend(); ++it)
        if (*it && (*it)->IsSelected()) {
            SelectLine(**it, false);
            return;
        }
}

void SlotPlayer::SelectAllLines() {
    if (!lineButtons.empty()) {
        for (auto& button : lineButtons)
            if (button && !button->Pressed()) button->PointerDown(nullptr);
        return;
    }
    for (auto& line : payLines_)
        if (line) SelectLine(*line, true);
}

void SlotPlayer::SetMaxBet() {
    RefReshGui();
    // Without a slot controller the bet per line falls to 1.
    SetLineBet(WithInstance<SlotController>([](SlotController& sc) { return sc.maxLineBet; }, 1));
    SelectAllLines();
}

// Searches the scene afresh instead of using lineButtons, so it also reaches buttons that
// SetLineButtons has not collected.
void SlotPlayer::ReleaseLineButtons() {
    for (LineButtonBehavior* button : world().FindObjectsOfType<LineButtonBehavior>())
        if (button->Pressed()) button->PointerDown(nullptr);
}

// Call this once for a given set of buttons: each call adds handlers, and two on the same button
// would count one press twice.
void SlotPlayer::SetLineButtons() {
    lineButtons.clear();
    payLines_.clear();
    eng::Ref<SlotPlayer> self(this);
    for (LineButtonBehavior* button : world().FindObjectsOfType<LineButtonBehavior>()) {
        lineButtons.emplace_back(button);
        // The count follows the buttons' own events, whoever toggles them.
        button->PressButtonDelegate.Add([self] {
            if (!self) return;
            ++self->selLinesCount;
            self->RefReshGui();
        });
        button->UnPressButtonDelegate.Add([self] {
            if (!self) return;
            --self->selLinesCount;
            self->RefReshGui();
        });
    }
    // Buttons that no longer exist sort first, as equals.
    std::stable_sort(
        lineButtons.begin(), lineButtons.end(),
        [](const eng::Ref<LineButtonBehavior>& a, const eng::Ref<LineButtonBehavior>& b) {
            // Two missing buttons must compare false both ways, as std::stable_sort needs a strict
            // weak ordering. This line also keeps the next from reading through an empty Ref.
            if (!a || !b) return !a && b;
            return a->number < b->number;
        });
    // Pay lines are collected only when there are no buttons; otherwise a line could be counted
    // both by its button and by itself.
    if (!lineButtons.empty()) return;
    for (LineBehavior* line : world().FindObjectsOfType<LineBehavior>()) {
        payLines_.emplace_back(line);
        if (line->IsSelected()) ++selLinesCount;  // a line the scene file selected counts
    }
}

void SlotPlayer::ResetPrevSession() {
    // Writes the fields directly, so the ledger is not told and no `changed` event goes out. The
    // bet per line carries over.
    selLinesCount = 0;
    freeSpins = 0;  // the machine's own come back when it opens
}

void SlotPlayer::SetStartSettings() {
    SetCoins(defCoinsCount);
    SetFreeSpins(std::max(0, defFreeSpin));
}

void SlotPlayer::AddFbCoins() {
    ledger_.Credit(facebookCoins, saveFbCoinsKey);
}

void PlayerListener::Listen(std::function<void(const PlayerChange&)> onChange) {
    // The earlier listening has to end first, while player_ and id_ still name it.
    Stop();
    player_ = SlotPlayer::Instance;
    // With no live player the callback is dropped; a player that appears later is heard only after
    // another Listen.
    if (player_) id_ = player_->changed.Add(std::move(onChange));
}

void PlayerListener::Stop() {
    // If the player went first there is no event left to leave. Clearing player_ below lets Stop
    // run again without effect, as the destructor may do.
    if (player_) player_->changed.Remove(id_);
    player_ = nullptr;
    id_ = 0;
}

void SlotPlayer::RefReshGui() {
    // A default PlayerChange has all its flags on, so every part is redrawn.
    changed.Invoke(PlayerChange{});
}

void SlotPlayer::RefReshGui(bool refreshLevel, bool refreshBalance, bool refreshBetLines,
                            bool refreshSpins) {
    if (!refreshLevel && !refreshBalance && !refreshBetLines && !refreshSpins) return;
    changed.Invoke(PlayerChange{refreshLevel, refreshBalance, refreshBetLines, refreshSpins});
}

}  // namespace Sorvo
