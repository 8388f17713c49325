#include "game/core/spin_outcome.h"

#include "game/core/ray_caster.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/win_controller.h"
#include "game/presentation/line_behavior.h"

namespace Sorvo {

int StripPositionAt(int stop, int row, int stripLength) {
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
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] && all[i]->IsSelected()) lines.push_back(static_cast<int>(i));
    return lines;
}

SpinResult PredictSpin(const SlotController& sc, const std::vector<int>& stops) {
    return PredictSpin(sc, stops, SelectedLines(sc));
}

SpinResult PredictSpin(const SlotController& sc, const std::vector<int>& stops,
                       const std::vector<int>& selectedLines) {
    SpinResult r;
    r.stops = stops;
    const size_t reels = sc.slotGroupsBeh.size();
    for (size_t i = 0; i < reels; ++i) {
        std::vector<int> column(3, -1);
        const SlotGroupBehavior* reel = sc.slotGroupsBeh[i].Get();
        if (reel && i < stops.size())
            for (int row = 0; row < 3; ++row) {
                const int p =
                    StripPositionAt(stops[i], row, static_cast<int>(reel->symbOrder.size()));
                if (p >= 0) column[row] = reel->symbOrder[p];
            }
        r.visible.push_back(std::move(column));
    }
    if (!sc.winController) return r;

    const auto& lines = sc.winController->lineBehL;
    for (const int index : selectedLines) {
        const size_t i = static_cast<size_t>(index);
        const LineBehavior* line = index >= 0 && i < lines.size() ? lines[i].Get() : nullptr;
        if (!line) continue;
        std::vector<int> shown;
        for (size_t reel = 0; reel < line->rayCasters.size(); ++reel) {
            const SlotGroupBehavior* g = reel < reels ? sc.slotGroupsBeh[reel].Get() : nullptr;
            const int row = g ? RowOf(*g, line->rayCasters[reel].Get()) : -1;
            shown.push_back(row >= 0 ? r.visible[reel][row] : -1);
        }
        const PayLine* best = BestEntry(sc.payTableFull, shown);
        if (!best) continue;
        LineWinRecord w;
        w.line = static_cast<int>(i);
        for (size_t reel = 0; reel < shown.size(); ++reel)
            if (best->line[reel] >= 0) w.symbols.push_back(shown[reel]);
        w.coins = best->pay;
        w.freeSpins = best->freeSpins;
        r.lineCoins += w.coins;
        r.freeSpins += w.freeSpins;
        r.lineWins.push_back(std::move(w));
    }
    if (sc.winController->useScatter && reels > 0) {
        int found = 0;
        bool everyReel = true;
        for (const auto& column : r.visible) {
            int here = 0;
            for (int id : column) here += id == sc.scatter_id;
            everyReel &= here > 0;
            found += here;
        }
        if (everyReel) {
            r.scatterWin = true;
            r.scatterSymbols = found;
        }
    }
    return r;
}

}  // namespace Sorvo
