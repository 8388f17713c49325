#include "game/core/pay_line_view.h"

#include "game/core/ray_caster.h"
#include "game/core/reel_tile.h"

namespace Sorvo {

WinData PayLineView::WinOf(const PayLine& payLine, const std::vector<ReelTile*>& cells) {
    std::vector<eng::Ref<ReelTile>> symbols;
    for (size_t i = 0; i < cells.size(); ++i)
        if (payLine.line[i] >= 0) symbols.emplace_back(cells[i]);
    return WinData(std::move(symbols), payLine.freeSpins, payLine.pay);
}

std::optional<WinData> PayLineView::GetPayLineWin(const PayLine* payLine) const {
    if (!payLine || payLine->line.size() != rayCasters.size()) return std::nullopt;
    std::vector<ReelTile*> cells(rayCasters.size(), nullptr);
    // Read up to the first mismatching named cell, as a lone entry needs no more.
    for (size_t i = 0; i < rayCasters.size(); ++i) {
        int cell = payLine->line[i];
        if (cell < 0) continue;
        cells[i] = rayCasters[i] ? rayCasters[i]->GetSymbol() : nullptr;
        if (!cells[i] || cells[i]->iconID != cell) return std::nullopt;
    }
    return WinOf(*payLine, cells);
}

void PayLineView::FindWin(const std::vector<PayLine>& payTable) {
    win.reset();
    // The tiles are at rest while a spin is checked, so one read per reel serves every entry.
    std::vector<ReelTile*> cells;
    std::vector<int> shown;  // symbol ids under the read points; -1 where no tile lies
    cells.reserve(rayCasters.size());
    shown.reserve(rayCasters.size());
    for (const auto& rc : rayCasters) {
        cells.push_back(rc ? rc->GetSymbol() : nullptr);
        shown.push_back(cells.back() ? cells.back()->iconID : -1);
    }
    if (const PayLine* entry = BestEntry(payTable, shown)) win = WinOf(*entry, cells);
}

}  // namespace Sorvo
