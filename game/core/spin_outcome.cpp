/*
 * Translates scene objects into the plain indices of strip positions, lines and rows. Lines and
 * reels are matched by their place in the lists, so LineRows fills in for an entry it cannot
 * resolve instead of shifting those after it.
 */
#include "game/core/spin_outcome.h"

#include "game/core/pay_line_view.h"
#include "game/core/ray_caster.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/win_controller.h"

namespace Sorvo {

int StripPositionAt(int stop, int row, int stripLength) {
    // Avoids a modulo by zero on an empty strip. Otherwise adding the length brings a negative
    // remainder back into range: stop 0, row 2, length 10 gives -1, then 9.
    if (stripLength <= 0) return -1;
    // The next strip position stands above the front one.
    return ((stop + 1 - row) % stripLength + stripLength) % stripLength;
}

namespace {

// The row (0 ... 2) of reel's read point rc, or -1 when rc is none of that reel's.
int RowOf(const SlotGroupBehavior& reel, const RayCaster* rc) {
    if (!rc) return -1;
    if (rc == reel.topRayCaster.Get()) return 0;
    if (rc == reel.middleRayCaster.Get()) return 1;
    if (rc == reel.bottomRayCaster.Get()) return 2;
    return -1;
}

}  // namespace

std::vector<int> SelectedLines(const SlotController& sc) {
    std::vector<int> lines;
    if (!sc.winController) return lines;
    const auto& all = sc.winController->lineBehL;
    // Null entries are passed over but still counted, so each result remains an index into
    // lineBehL.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] && all[i]->IsSelected()) lines.push_back(static_cast<int>(i));
    return lines;
}

std::vector<std::vector<int>> LineRows(const std::vector<eng::Ref<SlotGroupBehavior>>& reels,
                                       const std::vector<PayLineView*>& lines) {
    std::vector<std::vector<int>> rows;
    for (const PayLineView* line : lines) {
        std::vector<int> pattern;
        if (line)
            for (size_t reel = 0; reel < line->rayCasters.size(); ++reel) {
                const SlotGroupBehavior* g = reel < reels.size() ? reels[reel].Get() : nullptr;
                pattern.push_back(g ? RowOf(*g, line->rayCasters[reel].Get()) : -1);
            }
        // A null line adds an empty pattern, which keeps rows parallel to lines.
        rows.push_back(std::move(pattern));
    }
    return rows;
}

}  // namespace Sorvo
