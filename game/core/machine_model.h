#pragma once
// A machine as plain data: what a spin's outcome depends on and nothing of the scene. The game, the
// settling of interrupted spins, the par sheet and the simulator all evaluate spins on it
// (game/core/evaluation.h). The optional features are described in game/core/machine_builder.h.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/pay_line.h"

namespace Sorvo {

class SlotController;

// N or more scatters anywhere pay `timesBet` times the spin's total bet.
struct ScatterPay {
    int count = 0;
    int timesBet = 0;
    bool operator==(const ScatterPay&) const = default;
};

// N or more scatters start a round of free spins at the same bet, every win multiplied; the same
// inside the round adds spins, up to the cap of spins left.
struct FreeSpinRound {
    int scatters = 0;  // 0: no round
    int spins = 0;
    int multiplier = 1;
    int cap = 0;  // most spins the round may hold at once
    bool operator==(const FreeSpinRound&) const = default;
    bool On() const { return scatters > 0; }
    // So many scatters in view start the round (or add to it).
    bool StartsAt(int scatterCount) const { return On() && scatterCount >= scatters; }
};

struct MachineFeatures {
    bool ways = false;           // every symbol pays anywhere on consecutive reels instead of lines
    int waysCost = 1;            // coins a ways spin costs per unit of bet
    bool expandingWild = false;  // a wild that lands fills its reel before evaluation
    int wildMultiplier = 1;      // a wild in a win multiplies it (several multiply together)
    std::vector<ScatterPay> scatterPays;  // ascending counts
    FreeSpinRound freeSpinRound;

    bool operator==(const MachineFeatures&) const = default;
    // Any feature is on: every value off is the default.
    bool Any() const { return *this != MachineFeatures{}; }
};

// Per symbol id below symbolCount: its share of the strip's positions; empty without symbols.
std::vector<float> StripShares(const std::vector<int>& strip, int symbolCount);

struct MachineModel {
    static constexpr int kRows = 3;  // top, middle, bottom

    std::vector<std::vector<int>> strips;    // per reel, symbol ids
    std::vector<PayLine> payTableFull;       // entries in order, each with its wild variants
    std::vector<std::vector<int>> lineRows;  // [line][reel] row, 0 top
    int symbolCount = 0;
    std::vector<std::string> symbolNames;  // index = symbol id; for logs and reports
    int wild = -1;                         // -1: none
    int scatter = -1;                      // -1: no scatter rule
    bool lineBetMultiplier = true;         // line wins are multiplied by the line bet
    MachineFeatures features;

    size_t Reels() const { return strips.size(); }
    // The symbol at `row` of `reel` stopped at `stop`: the next strip position stands above.
    int Cell(size_t reel, int stop, int row) const;
    // Per symbol id: its share of reel's strip; empty without symbols.
    std::vector<float> SymbolShares(size_t reel) const;
    // Coins a spin costs at `lineBet` over `lines` selected lines (on a ways machine: the cost).
    int64_t TotalBet(int lineBet, size_t lines) const;

    // The model of a machine's configuration: its strips, full pay table (the designed entries and
    // their wild variants) and specials; `lineRows` as the scene's pay lines run.
    static MachineModel FromController(const SlotController& controller,
                                       std::vector<std::vector<int>> lineRows);
};

}  // namespace Sorvo
