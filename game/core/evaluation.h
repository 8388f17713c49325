#pragma once
// The one evaluation of a spin: the stops of every reel, the selected lines and the bet in; the
// spin's record out, with every win, the tiles it is made of, the feature effects and the totals.
// The reels on screen are checked against it; the ledger credits it; the win show presents it; the
// par sheet and the simulator count it.
#include <vector>

#include "game/core/machine_model.h"
#include "game/core/spin_result.h"

namespace Sorvo {

struct SpinRequest {
    std::vector<int> stops;  // one per reel
    std::vector<int> lines;  // selected lines, ascending indices (ignored on a ways machine)
    int lineBet = 1;
    int roundMultiplier = 1;  // inside a free-spin round: the round's multiplier
};

SpinResult Evaluate(const MachineModel& machine, const SpinRequest& request);

// The entry a symbol pays by on `run` leading reels of a ways machine: the longest run of it in the
// pay table that the reels reach (its first cells the symbol, the rest "any"), the earliest such
// entry on a tie of length unless a later one pays more or gives more free spins; nullptr (length
// 0) when none does.
const PayLine* WaysEntry(const MachineModel& machine, int symbol, size_t run, size_t* length);

}  // namespace Sorvo
