#pragma once
// A spin whose bet (or free spin) was taken and whose wins are not all credited yet, kept in the
// settings store from the moment its bet is taken (in the same change) until it is settled. It
// holds what decides the outcome, never the outcome: a game killed in between evaluates the stops
// again at the next start of that machine and credits what the record says is still owed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sorvo {

struct PendingSpin {
    std::vector<int> stops;  // drawn stop position per reel
    std::vector<int> lines;  // the selected pay lines (indices in line order), ascending
    int lineBet = 1;         // bet per line when the spin started
    bool freeSpin = false;   // paid with a free spin rather than coins
    bool roundSpin = false;  // a spin of a free-spin round, played at its multiplier
    int64_t bet = 0;         // coins it took
    int creditedLines = 0;   // line wins credited so far, in line order
    bool scatterCredited = false;

    std::string ToText() const;
    // Nullopt, with *error saying why, for a text that is not a record.
    static std::optional<PendingSpin> FromText(const std::string& text, std::string* error);
};

// The settings key of a machine's record ("sv_slot_pending_spin_" + machine).
std::string PendingSpinKey(const std::string& machine);

}  // namespace Sorvo
