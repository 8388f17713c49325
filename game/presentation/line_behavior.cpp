#include "game/presentation/line_behavior.h"

#include "engine/content/registry.h"
#include "game/core/ray_caster.h"
#include "game/presentation/slot_symbol.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::LineBehavior)

std::vector<SlotSymbol*> LineBehavior::ReadCells() const {
    std::vector<SlotSymbol*> cells;
    cells.reserve(rayCasters.size());
    for (const auto& rc : rayCasters) cells.push_back(rc ? rc->GetSymbol() : nullptr);
    return cells;
}

std::optional<WinData> LineBehavior::MatchCells(const PayLine& payLine,
                                                const std::vector<SlotSymbol*>& cells) {
    if (payLine.line.size() != cells.size()) return std::nullopt;
    size_t named = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        int cell = payLine.line[i];
        if (cell < 0) continue;  // "any": the reel is not looked at
        if (!cells[i] || cells[i]->iconID != cell) return std::nullopt;
        ++named;
    }
    // Only a match pays for its tile list.
    std::vector<eng::Ref<SlotSymbol>> symbols;
    symbols.reserve(named);
    for (size_t i = 0; i < cells.size(); ++i)
        if (payLine.line[i] >= 0) symbols.emplace_back(cells[i]);
    return WinData(std::move(symbols), payLine.freeSpins, payLine.pay);
}

std::optional<WinData> LineBehavior::GetPayLineWin(const PayLine* payLine) const {
    if (!payLine || payLine->line.size() != rayCasters.size()) return std::nullopt;
    std::vector<SlotSymbol*> cells(rayCasters.size(), nullptr);
    // Read up to the first mismatching named cell, as a lone entry needs no more.
    for (size_t i = 0; i < rayCasters.size(); ++i) {
        int cell = payLine->line[i];
        if (cell < 0) continue;
        cells[i] = rayCasters[i] ? rayCasters[i]->GetSymbol() : nullptr;
        if (!cells[i] || cells[i]->iconID != cell) return std::nullopt;
    }
    return MatchCells(*payLine, cells);
}

void LineBehavior::FindWin(const std::vector<PayLine>& payTable) {
    win.reset();
    // The tiles are at rest while a spin is evaluated, so one read per reel serves every entry.
    const std::vector<SlotSymbol*> cells = ReadCells();
    for (const PayLine& entry : payTable) {
        std::optional<WinData> w = MatchCells(entry, cells);
        if (!w) continue;
        if (!win || WinReplaces(win->Pay(), win->FreeSpins(), w->Pay(), w->FreeSpins()))
            win = std::move(w);
    }
}

}  // namespace Sorvo
