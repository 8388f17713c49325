#pragma once
// What a spin to given stops will win, read from the strips rather than from the reels on screen:
// known the moment the stops are drawn, so a spin's outcome can be kept before its reels stop. It
// applies the same rules the win controller applies to the tiles (PayLine::Matches, WinReplaces,
// the scatter on every reel), to the same selected lines.
#include <vector>

#include "game/core/spin_result.h"

namespace Sorvo {

class SlotController;

// The strip position a reel stopped at stop shows in row (0 top, 1 middle, 2 bottom).
int StripPositionAt(int stop, int row, int stripLength);

// The pay lines selected now, as indices in line order.
std::vector<int> SelectedLines(const SlotController& controller);

// The record the controller will publish for a spin to stops, without spin number, bet or credit,
// over the lines selected now or over `selectedLines` (indices in line order, ascending).
SpinResult PredictSpin(const SlotController& controller, const std::vector<int>& stops);
SpinResult PredictSpin(const SlotController& controller, const std::vector<int>& stops,
                       const std::vector<int>& selectedLines);

}  // namespace Sorvo
