/*
 * Keeps the player's numbers in fields and passes changes on to the slot and lobby menus. Setters
 * of stored values write the settings store first, then the field, then redraw, because the menus
 * read back through getters that reload from the store. Reaching full progress runs from
 * SetLevelProgress through SetLevel to a message whose callback pays the reward with SetCoins. The
 * selected-line count is fed either by button events or by SelectLine, depending on what
 * SetLineButtons found in the scene. SetLineButtons adds to that count without clearing it, so
 * ResetPrevSession has to come before it, not after.
 */
#include "game/player/slot_player.h"

#include <algorithm>
#include <string>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "game/common/instance.h"
#include "game/common/saturate.h"
#include "game/core/slot_controller.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/line_button_behavior.h"
#include "game/screens/lobby_menu_controller.h"
#include "game/screens/slot_menu_controller.h"
#include "game/windows/gui_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SlotPlayer)

eng::Ref<SlotPlayer> SlotPlayer::Instance;

void SlotPlayer::Awake() {
    // The first live component keeps the role; a later one removes its whole game object, not just
    // itself.
    if (Instance && Instance.Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void SlotPlayer::Start() {
    // Keeps a component that lost out in Awake from resetting the balance, should its Start still
    // run.
    if (Instance.Get() != this) return;
    if (!saveData) SetStartSettings();
    RefReshGui();
}

int SlotPlayer::Coins() {
    if (!saveData) return coins;
    eng::SettingsStore& store = eng::Settings();
    if (store.HasKey(saveCoinsKey)) {
        coins = store.GetInt(saveCoinsKey, coins);
    } else {
        // The first read without a stored balance creates one. It writes directly instead of
        // calling SetCoins, which would redraw the menus in the middle of a read that may come
        // from them.
        store.SetInt(saveCoinsKey, defCoinsCount);
        coins = defCoinsCount;
    }
    return coins;
}

void SlotPlayer::SetCoins(int value) {
    value = std::max(0, value);
    // Has to precede the redraw: Coins() reloads from the store, so a menu would otherwise show
    // the old balance.
    if (saveData) eng::Settings().SetInt(saveCoinsKey, value);
    coins = value;
    RefReshGui(false, true, false, false);
}

void SlotPlayer::SetFreeSpins(int value) {
    freeSpins = std::max(0, value);
    RefReshGui(false, false, false, true);
}

int SlotPlayer::Level() {
    // Unlike Coins(), a missing key is not created here; the field's present value is returned.
    if (saveData && eng::Settings().HasKey(saveLevelKey))
        level = eng::Settings().GetInt(saveLevelKey, level);
    return level;
}

void SlotPlayer::SetLevel(int value) {
    if (saveData) eng::Settings().SetInt(saveLevelKey, value);
    level = value;
    RefReshGui(true, false, false, false);
}

float SlotPlayer::LevelProgress() {
    if (saveData && eng::Settings().HasKey(saveLevelProgressKey))
        levelProgress = eng::Settings().GetFloat(saveLevelProgressKey, levelProgress);
    return levelProgress;
}

void SlotPlayer::SetLevelProgress(float value) {
    // At level 4, a value of 130 stores level 5 and then progress 0; the extra 30 is dropped and
    // one call raises at most one level.
    if (value >= 100) {
        const int newLevel = SaturatingAdd(Level(), 1);
        // This redraws the level while the old progress is still in place; the redraw at the end
        // of the method shows the final pair.
        SetLevel(newLevel);
        // Without a SlotController the reward is 0, so the level still rises but no message
        // appears.
        const int reward =
            WithInstance<SlotController>([](SlotController& sc) { return sc.levelUpReward; }, 0);
        value = 0;  // whatever the excess above 100 was
        if (reward >= 1) {
            // The player's yes credits the reward captured now.
            eng::Ref<SlotPlayer> self(this);
            WithInstance<GuiController>([&](GuiController& gui) {
                gui.ShowMessageLevelUpCongratulation(
                    std::to_string(reward), std::to_string(newLevel),
                    [self, reward] {
                        // The balance is read when the callback runs, not when the message opens,
                        // so coins won or spent in between are kept.
                        if (self) self->SetCoins(SaturatingAdd(self->Coins(), reward));
                    },
                    nullptr, nullptr);
            });
        }
    }
    if (saveData) eng::Settings().SetFloat(saveLevelProgressKey, value);
    levelProgress = value;
    RefReshGui(true, false, false, false);
}

void SlotPlayer::SetLineBet(int value) {
    // Without a SlotController the upper limit becomes the requested value itself, so only the
    // lower limit of 1 has an effect.
    const int maxLineBet = WithInstance<SlotController>(
        [](SlotController& sc) { return sc.maxLineBet; }, std::max(1, value));
    // std::clamp requires its low bound not to exceed its high one; the inner max ensures that
    // even for a maxLineBet of 0, where the result is 1.
    lineBet = std::clamp(value, 1, std::max(1, maxLineBet));
    RefReshGui(false, false, true, false);
}

int SlotPlayer::TotalBet() const {
    return SaturatingMul(lineBet, selLinesCount);
}

bool SlotPlayer::ApplyBet() {
    const int balance = Coins();
    const int bet = TotalBet();
    // With no line selected the bet is 0, which a balance of 0 covers, so this method then
    // succeeds; AnyLineSelected has to be asked separately.
    if (balance < bet) return false;
    SetCoins(balance - bet);
    RefReshGui();
    return true;
}

bool SlotPlayer::ApllyFreeSpin() {
    if (freeSpins <= 0) return false;
    --freeSpins;
    RefReshGui(false, false, false, true);
    return true;
}

void SlotPlayer::SelectLine(LineBehavior& line, bool selected) {
    // Setting a line to the state it already has must not move the count, or TotalBet would charge
    // for lines that are not played.
    if (line.IsSelected() == selected) return;
    line.SetSelected(selected);
    selLinesCount += selected ? 1 : -1;
    RefReshGui();
}

void SlotPlayer::IncSelectedLines() {
    eng::Log("inc");
    if (!lineButtons.empty()) {
        for (auto& button : lineButtons)
            if (button && !button->Pressed()) {
                // selLinesCount is not touched here: the press handler added in SetLineButtons
                // raises it. The buttons are sorted, so the lowest unpressed number goes first.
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

void SlotPlayer::DecSelectedLines() {
    if (!lineButtons.empty()) {
        // Walks backwards, so that lines are given up from the highest number down, the reverse of
        // IncSelectedLines.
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
    // The bet per line falls back to 1 when there is no SlotController to ask.
    SetLineBet(WithInstance<SlotController>([](SlotController& sc) { return sc.maxLineBet; }, 1));
    SelectAllLines();
}

// Collects the toggles of the current scene. Each call adds a further pair of handlers to the
// buttons it finds, so it must run once per set of buttons; a second run would count each press
// twice.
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
            // Gone against live gives true, live against gone and gone against gone give false.
            // That is the strict ordering the sort needs, and number is read only when both
            // buttons exist.
            if (!a || !b) return !a && b;
            return a->number < b->number;
        });
    // Pay lines are gathered only in a scene without buttons, so the two lists are never both
    // filled and a line cannot be counted through both routes.
    if (!lineButtons.empty()) return;
    for (LineBehavior* line : world().FindObjectsOfType<LineBehavior>()) {
        payLines_.emplace_back(line);
        if (line->IsSelected()) ++selLinesCount;  // a line the scene file selected counts
    }
}

void SlotPlayer::ResetPrevSession() {
    // Clears the numbers without a redraw; the menus show the change at their next refresh.
    selLinesCount = 0;
    freeSpins = 0;
}

void SlotPlayer::SetStartSettings() {
    // Goes through SetCoins and would therefore overwrite a stored balance if called while
    // saveData is on; Start calls it only while saving is off.
    SetCoins(defCoinsCount);
    freeSpins = std::max(0, defFreeSpin);
    RefReshGui(false, false, false, true);
}

void SlotPlayer::AddFbCoins() {
    eng::SettingsStore& store = eng::Settings();
    // A stored value other than 0 marks the bonus as taken. The mark is written even while
    // saveData is off, when the coins themselves are not stored.
    if (store.HasKey(saveFbCoinsKey) && store.GetInt(saveFbCoinsKey, 0) != 0) return;
    store.SetInt(saveFbCoinsKey, 1);
    SetCoins(SaturatingAdd(Coins(), facebookCoins));
}

void SlotPlayer::RefReshGui() {
    WithInstance<SlotMenuController>([](SlotMenuController& menu) { menu.Refresh(); });
    WithInstance<LobbyMenuController>([](LobbyMenuController& lobby) { lobby.Refresh(); });
}

void SlotPlayer::RefReshGui(bool refreshLevel, bool refreshBalance, bool refreshBetLines,
                            bool refreshSpins) {
    WithInstance<SlotMenuController>([&](SlotMenuController& menu) {
        if (refreshLevel) menu.RefreshLevel();
        if (refreshBalance) menu.RefreshBalance();
        if (refreshBetLines) menu.RefreshBetLines();
        if (refreshSpins) menu.RefreshSpins();
    });
    // The flags select parts of the slot menu only; the lobby is refreshed as a whole whatever
    // they say.
    WithInstance<LobbyMenuController>([](LobbyMenuController& lobby) { lobby.Refresh(); });
}

}  // namespace Sorvo
