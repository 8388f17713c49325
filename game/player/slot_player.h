#pragma once
// The player's state: balance, free spins, level and progress, bet per line and selected lines.
// Every movement of value goes through its ledger (game/player/ledger.h), which keeps balance,
// level, progress, the pending level reward and the machine's free spins in the settings store
// while saveData is on; after each movement the screens hear one `changed` event and read the
// values back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/player/ledger.h"

namespace Sorvo {

class LineBehavior;
class LineButtonBehavior;

// What a change touched, for the screens to redraw.
struct PlayerChange {
    bool level = true;
    bool balance = true;
    bool betLines = true;
    bool spins = true;
};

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
    int64_t coins = 0;
    int freeSpins = 0;  // stored per machine
    int level = 0;
    float levelProgress = 0;    // percent, below 100 after every write
    int lineBet = 1;            // never stored
    int selLinesCount = 0;      // never stored
    int64_t pendingReward = 0;  // level-up coins not yet confirmed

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

    Ledger& ledger() { return ledger_; }
    // After every movement, once: what it touched.
    eng::Event<const PlayerChange&> changed;

    // Properties. While saving is on, every read reloads its value from the store.
    int64_t Coins();
    void SetCoins(int64_t value);  // below 0 becomes 0
    int FreeSpins() const { return freeSpins; }
    void SetFreeSpins(int value);  // below 0 becomes 0
    int Level();
    void SetLevel(int value);
    float LevelProgress();
    // 100 or more raises the level (with its reward) and leaves the progress at 0.
    void SetLevelProgress(float value);
    int LineBet() const { return lineBet; }
    void SetLineBet(int value);  // clamped to 1 ... the machine's maxLineBet
    int64_t TotalBet() const;    // lineBet x selLinesCount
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
    // Every pressed line button of the scene gets a press without an input event, which releases
    // just that button (and its line).
    void ReleaseLineButtons();
    void ResetPrevSession();
    void SetStartSettings();
    void AddFbCoins();
    void RefReshGui();
    void RefReshGui(bool refreshLevel, bool refreshBalance, bool refreshBetLines,
                    bool refreshSpins);

    // Opens the congratulation box for a level reward; its yes credits the reward, once.
    void OfferReward(int64_t reward, int newLevel);

private:
    // A frame after the scene starts, when its windows exist: offers the rewards a player left
    // unconfirmed, and says when progress is not being saved.
    eng::Coroutine OfferWhatWasLeft();
    Ledger ledger_{*this};
    int64_t offered_ = 0;  // rewards in open boxes

    // A scene without line buttons (a bare machine) uses its pay lines as the toggles instead.
    void SelectLine(LineBehavior& line, bool selected);
    std::vector<eng::Ref<LineBehavior>> payLines_;
};

// A screen's listening to the live player's `changed`, ended when the screen goes.
class PlayerListener {
public:
    PlayerListener() = default;
    PlayerListener(const PlayerListener&) = delete;
    PlayerListener& operator=(const PlayerListener&) = delete;
    ~PlayerListener() { Stop(); }
    // Listens to SlotPlayer::Instance, if there is one (replacing an earlier listening).
    void Listen(std::function<void(const PlayerChange&)> onChange);
    void Stop();
    bool Listening() const { return bool(player_); }

private:
    eng::Ref<SlotPlayer> player_;
    int id_ = 0;
};

}  // namespace Sorvo
