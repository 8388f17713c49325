#pragma once
// The player's state: balance, free spins, level and progress, bet per line and selected lines. It
// turns bets and wins into balance changes, raises the level at 100 % progress, keeps balance,
// level and progress in the settings store while saveData is on, and asks the screens to redraw
// after every change (they read the values back).
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace Sorvo {

class LineBehavior;
class LineButtonBehavior;

class SlotPlayer : public eng::Component {
public:
    // Configuration, in declaration order (defaults are the component's own).
    int defCoinsCount = 14000;  // balance of a new player, and of every start while saving is off
    int defFreeSpin = 0;        // free spins at start while saving is off
    int facebookCoins = 100;    // one-time bonus of AddFbCoins
    int minBigWinCoins = 500;   // a win of at least this shows the big-win message
    bool saveData = false;      // balance, level and progress live in the settings store
    std::string saveCoinsKey = "sv_slot_coins";
    std::string saveFbCoinsKey = "sv_slot_coinsfb";
    std::string saveLevelKey = "sv_slot_level";
    std::string saveLevelProgressKey = "sv_slot_level_progress";

    // State; read and written through the properties below.
    int coins = 0;
    int freeSpins = 0;  // never stored
    int level = 0;
    float levelProgress = 0;  // percent, below 100 after every write
    int lineBet = 1;          // never stored
    int selLinesCount = 0;    // never stored

    static eng::Ref<SlotPlayer> Instance;
    std::vector<eng::Ref<LineButtonBehavior>> lineButtons;  // sorted by number

    template <class F>
    void Fields(F& f) {
        f("defCoinsCount", defCoinsCount);
        f("defFreeSpin", defFreeSpin);
        f("facebookCoins", facebookCoins);
        f("minBigWinCoins", minBigWinCoins);
        f("saveData", saveData);
        f("saveCoinsKey", saveCoinsKey);
        f("saveFbCoinsKey", saveFbCoinsKey);
        f("saveLevelKey", saveLevelKey);
        f("saveLevelProgressKey", saveLevelProgressKey);
    }

    void Awake() override;
    void Start() override;

    // Properties. While saving is on, every read reloads its value from the store.
    int Coins();
    void SetCoins(int value);  // below 0 becomes 0
    int FreeSpins() const { return freeSpins; }
    void SetFreeSpins(int value);  // below 0 becomes 0
    int Level();
    void SetLevel(int value);
    float LevelProgress();
    // 100 or more raises the level (with its reward) and leaves the progress at 0.
    void SetLevelProgress(float value);
    int LineBet() const { return lineBet; }
    void SetLineBet(int value);  // clamped to 1 ... the machine's maxLineBet
    int TotalBet() const;        // lineBet x selLinesCount, saturated
    int SelectedLinesCount() const { return selLinesCount; }
    bool AnyLineSelected() const { return selLinesCount > 0; }
    bool HasFreeSpin() const { return freeSpins > 0; }
    bool HasMoneyForBet() { return Coins() >= TotalBet(); }
    bool SaveData() const { return saveData; }

    // Takes the total bet; false, changing nothing, when the balance does not cover it.
    bool ApplyBet();
    // Takes one free spin; false when none is left.
    bool ApllyFreeSpin();
    void IncSelectedLines();
    void DecSelectedLines();
    void SelectAllLines();
    void SetMaxBet();
    void SetLineButtons();
    void ResetPrevSession();
    void SetStartSettings();
    void AddFbCoins();
    void RefReshGui();
    void RefReshGui(bool refreshLevel, bool refreshBalance, bool refreshBetLines,
                    bool refreshSpins);

private:
    // A scene without line buttons (a bare machine) uses its pay lines as the toggles instead.
    void SelectLine(LineBehavior& line, bool selected);
    std::vector<eng::Ref<LineBehavior>> payLines_;
};

}  // namespace Sorvo
