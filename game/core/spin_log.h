#pragma once
// One text line per spin for auditing a run against the machine's strips with one's own
// evaluator:
//   spin 7 | stops 3 11 0 | symbols lemon/cherry/plum bell/bar/bar ... | bet 20 at 1 per line |
//   line 4 cherry cherry: 3 coins 0 free spins; ... | scatter none | credited 60 | balance 13940
// A ways win reads "ways fish x4 on 6 ways"; feature effects follow the scatter ("wild fills reel
// 2", "scatter pays 120", "free-spin round +10", "round x3"). Symbols are listed per reel, top row
// first. A line's coins are the pay table's; credited is what the player received for the spin's
// lines (times the line bet when the machine says so).
#include <string>
#include <vector>

#include "game/core/slot_icon.h"
#include "game/core/spin_result.h"

namespace Sorvo {

// The symbol's name: its reel sprite's name without the "symbol_" prefix, else its id.
std::string SymbolName(const std::vector<SlotIcon>& icons, int id);

std::string SpinLogLine(const SpinResult& spin, const std::vector<SlotIcon>& icons,
                        long long balance);

}  // namespace Sorvo
