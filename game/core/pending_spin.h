#pragma once
// A spin whose bet (or free spin) was taken and whose wins are not all credited yet, kept in the
// settings store from the moment the reels start until the cycle ends. A game killed in between
// finds it at the next start of that machine and credits what was missing, once.
//
// Each credit step writes the record before the balance, so a kill between the two writes leaves
// a record that says the step was made while the balance lacks it; the settling start sees that
// the balance is short by exactly that step's coins and credits them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/spin_result.h"

namespace Sorvo {

struct PendingSpin {
    std::vector<int> stops;
    bool freeSpin = false;     // paid with a free spin rather than coins
    int balanceBeforeBet = 0;  // kept before the bet is taken: a balance still there means the
                               // bet never landed and the spin is void
    int64_t coins = 0;         // everything the spin credits, times the line bet when so configured
    int freeSpins = 0;         // free spins it wins
    int winningLines = 0;      // each credited line also raises the level progress by 2
    bool scatterWin = false;
    int64_t creditedCoins = 0;
    int creditedSpins = 0;
    int creditedLines = 0;
    bool scatterCredited = false;
    int64_t lastCredit = 0;    // coins of the last step recorded
    int balanceAfterLast = 0;  // the balance that step leaves

    bool AnyWin() const { return winningLines > 0 || scatterWin; }

    static PendingSpin FromResult(const SpinResult& result);
    std::string ToText() const;
    // Nullopt, with *error saying why, for a text that is not a record.
    static std::optional<PendingSpin> FromText(const std::string& text, std::string* error);
};

// The settings key of machine's record ("sv_slot_pending_spin_" + machine).
std::string PendingSpinKey(const std::string& machine);
void StorePendingSpin(const std::string& machine, const PendingSpin& spin);
void ClearPendingSpin(const std::string& machine);
// The stored record; a broken one is logged, moved aside under its key + "_corrupt" and ignored.
std::optional<PendingSpin> LoadPendingSpin(const std::string& machine);

}  // namespace Sorvo
