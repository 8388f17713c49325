#pragma once
// Where a scene's reels and pay lines meet the machine's model: the strip position a stop shows in
// each row, the selected lines and the rows each line reads.
#include <vector>

#include "engine/core/handle.h"

namespace Sorvo {

class PayLineView;
class SlotController;
class SlotGroupBehavior;

// The strip position a reel stopped at stop shows in row (0 top, 1 middle, 2 bottom).
int StripPositionAt(int stop, int row, int stripLength);

// The pay lines selected now, as indices in line order.
std::vector<int> SelectedLines(const SlotController& controller);

// The row each pay line reads on every reel (-1 where its read point is none of the reel's), in
// the order of lines.
std::vector<std::vector<int>> LineRows(const std::vector<eng::Ref<SlotGroupBehavior>>& reels,
                                       const std::vector<PayLineView*>& lines);

}  // namespace Sorvo
