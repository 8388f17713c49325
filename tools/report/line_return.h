#pragma once
// The exact return of one pay line, which the pay-table report's sum overstates: that sum adds
// every entry on its own, while a line is paid for its best matching entry only. Stop positions are
// uniform and independent per reel, so every row of a reel shows each symbol with the reel's hit
// probability, and every line has the same return.
#include <vector>

#include "game/core/pay_line.h"

namespace report {

struct LineReturn {
    double payPercent = 0;        // expected coins per line spin, in percent of the line bet
    double freeSpinsPerSpin = 0;  // expected free spins won per line spin
    double hitRate = 0;           // probability that a line wins anything
};

// reelProbabilities[i][id]: hit probability of symbol id on reel i. Each combination of symbols is
// paid for its best entry of payTableFull under the evaluation's own rule (Sorvo::WinReplaces).
LineReturn ComputeLineReturn(const std::vector<std::vector<float>>& reelProbabilities,
                             const std::vector<Sorvo::PayLine>& payTableFull);

}  // namespace report
