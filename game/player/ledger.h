#pragma once
// Every movement of the player's coins, free spins, level, progress and pending level reward, and
// the record of the spin in progress. Each movement is one change of the settings store that lands
// whole or not at all (the bet with the spin's record, a line's coins with its free spins, its
// progress and the level-up it brings), so a kill at any moment neither pays twice nor loses a
// coin. Values are read back from the store and checked key by key: a value that cannot be right
// is logged, kept aside under its key + "_corrupt", and only that key takes its default. The
// player state (SlotPlayer) holds the values and tells the screens once per movement.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/settings.h"
#include "game/core/machine_model.h"
#include "game/core/pending_spin.h"
#include "game/core/spin_result.h"

namespace Sorvo {

class SlotPlayer;

// Set by the lobby's countdown, cleared by the deal taken.
inline constexpr const char* kDealReadyKey = "sv_deal_ready";
// Coins of level-ups not yet confirmed by the player.
inline constexpr const char* kLevelRewardKey = "sv_slot_level_reward";
// Free spins in hand, per machine ("sv_slot_free_spins_" + machine).
std::string FreeSpinsKey(const std::string& machine);
// A free-spin round in progress: its spins left and the coins it has won so far, per machine.
std::string RoundSpinsKey(const std::string& machine);
std::string RoundTotalKey(const std::string& machine);

class Ledger {
public:
    struct Values {
        int64_t coins = 0;
        int freeSpins = 0;
        int level = 0;
        float progress = 0;      // percent
        int64_t reward = 0;      // pending level reward
        int roundSpins = 0;      // spins left in the machine's free-spin round
        int64_t roundTotal = 0;  // what the round has won so far
    };

    // How a spin ended, for the screens.
    struct SpinEnd {
        bool roundOver = false;  // it was the last spin of a free-spin round
        int64_t roundTotal = 0;  // what that round won
        bool roundStarted = false;
        int roundSpins = 0;  // spins left in the round after it
        // Settling: what the lines it credited won (coins at the spin's multiplier, free spins).
        int64_t settledCoins = 0;
        int settledFreeSpins = 0;
    };

    explicit Ledger(SlotPlayer& player) : player_(player) {}

    // The values now: from the store, checked, while the player saves; else the player's own.
    Values Read();
    // The machine whose free spins and spin record the movements keep (empty in the lobby).
    void OpenMachine(const std::string& machine, const FreeSpinRound& round = {});
    // The next spin is a spin of a free-spin round (played at the round's multiplier, free).
    bool InRound() { return Read().roundSpins > 0; }

    // Takes a spin of the free-spin round, else a free spin, else the record's bet, and keeps the
    // record with its outcome. False, changing nothing, when none can be taken.
    bool StartSpin(PendingSpin record, const SpinResult& outcome);
    const SpinResult* Outcome() const { return spin_ ? &spin_->outcome : nullptr; }
    // Credits the next line win of the spin's outcome: its coins (times the outcome's
    // payMultiplier), its free spins and 2 % progress. False when every line is credited.
    bool CreditLine();
    // Credits the spin's scatter win (100 % progress) and its scatter pay.
    void CreditScatter();
    // Credits what the spin still owes (0.5 % progress when it won nothing; the spins of a round it
    // starts or adds to) and drops its record.
    SpinEnd EndSpin();
    // Credits what an interrupted spin owes, by the outcome evaluated again from its record, in
    // one change that also drops the record.
    SpinEnd Settle(const PendingSpin& record, const SpinResult& outcome);
    // The open machine's stored spin record as the store holds it, if there is one.
    std::optional<eng::SettingValue> StoredRecord() const;
    // Sets a record that cannot be settled aside under its key + "_corrupt".
    void SetRecordAside(const std::string& text, const std::string& why);

    // Credits `coins` of the pending level reward (no more than is pending).
    void ConfirmReward(int64_t coins);

    // The shop's offers, decided now: the top-up only below `below` coins, the deal once per
    // countdown. False with *why (for the player) when the offer cannot be taken.
    bool TakeTopUp(int64_t below, int64_t coins, std::string* why);
    bool TopUpAvailable(int64_t below) { return Read().coins < below; }
    static bool DealReady();
    static void MarkDealReady();  // the deal timer ran out: the free coins may be taken
    bool TakeDeal(int64_t coins, std::string* why);
    // A one-off credit (a bonus); `flagKey`, when given, is set to 1 in the same change and the
    // credit refused when it is already set.
    bool Credit(int64_t coins, const std::string& flagKey = "");

    // Direct writes, clamped at 0 (a debug balance, the start settings, tests); a progress that is
    // no number counts as 0.
    void SetCoins(int64_t coins);
    void SetFreeSpins(int spins);
    void SetLevel(int level);
    // Progress written as it stands: 100 or more raises the level, with its reward.
    void SetProgress(float progress);

private:
    struct Spin {
        PendingSpin record;
        SpinResult outcome;
    };
    struct LevelUp {
        int level = 0;
        int64_t reward = 0;
    };
    // Adds progress, raising the level (and the pending reward) at 100.
    void AddProgress(Values& v, float percent, std::vector<LevelUp>& levelUps) const;
    // Adds one line win of the spin's outcome.
    void AddLine(Values& v, const LineWinRecord& win, int64_t multiplier, bool roundSpin,
                 std::vector<LevelUp>& levelUps) const;
    // Stores what differs from `before`, with `extra`, as one change; then sets the player's
    // fields, offers the new level rewards and refreshes the screens once.
    void Commit(const Values& before, const Values& after, eng::SettingsChange extra,
                const std::vector<LevelUp>& levelUps = {});
    // Adds the outcome's scatter pay (to the round's total on a round spin) and its full level.
    void AddScatter(Values& v, const SpinResult& outcome, bool roundSpin,
                    std::vector<LevelUp>& levelUps) const;
    void KeepRecord(eng::SettingsChange& change) const;
    bool Saving() const;

    SlotPlayer& player_;
    std::string machine_;
    FreeSpinRound round_;
    int roundSpins_ = 0;  // the round's values while not saving
    int64_t roundTotal_ = 0;
    std::optional<Spin> spin_;
};

}  // namespace Sorvo
