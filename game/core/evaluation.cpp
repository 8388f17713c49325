/*
 * Turns one spin request into its full result without touching anything but its arguments. The
 * stops become a window of symbol ids, scatters are counted on it, wilds may then expand in it,
 * and the changed window goes to either the ways or the line evaluation. Those two append their
 * win records and add to the coin and free-spin sums of the same result, from which the totals are
 * worked out last. The order matters, because expansion overwrites cells that scatters need.
 */
#include "game/core/evaluation.h"

#include <algorithm>

namespace Sorvo {

namespace {

using Window = std::vector<std::vector<int>>;  // [reel][row]

Window WindowAt(const MachineModel& m, const std::vector<int>& stops) {
    // Cells start as -1, so a reel with no stop in the request shows no symbol instead of reading
    // past the list.
    Window w(m.Reels(), std::vector<int>(MachineModel::kRows, -1));
    for (size_t reel = 0; reel < m.Reels() && reel < stops.size(); ++reel)
        for (int row = 0; row < MachineModel::kRows; ++row)
            w[reel][row] = m.Cell(reel, stops[reel], row);
    return w;
}

// The wilds' multiplier of a win over `cells`: each wild standing in for the entry's symbol
// multiplies; an entry of wilds alone is not multiplied by itself.
int WildFactor(const MachineModel& m, const PayLine& entry, const std::vector<int>& shown) {
    // A factor of 1 means no boost. Testing the first cell is enough to recognise an entry that
    // pays for the wild itself.
    if (m.features.wildMultiplier <= 1 || m.wild < 0 || entry.line.empty() ||
        entry.line[0] == m.wild)
        return 1;
    // With a multiplier of 2, two wilds give 4. A wild on an "any" cell is not counted. The
    // product is formed in 64 bits and capped at 1048576 each step, so the final cast to int fits.
    int64_t factor = 1;
    for (size_t reel = 0; reel < shown.size(); ++reel)
        if (entry.line[reel] >= 0 && shown[reel] == m.wild)
            factor = std::min<int64_t>(factor * m.features.wildMultiplier, 1 << 20);
    return static_cast<int>(factor);
}

void LineWins(const MachineModel& m, const Window& w, const SpinRequest& q, SpinResult& r) {
    for (const int index : q.lines) {
        // An index outside the machine's lines is skipped, though it still counts in the line
        // total used for the bet.
        if (index < 0 || static_cast<size_t>(index) >= m.lineRows.size()) continue;
        const std::vector<int>& rows = m.lineRows[static_cast<size_t>(index)];
        std::vector<int> shown;
        for (size_t reel = 0; reel < rows.size(); ++reel) {
            const int row = rows[reel];
            shown.push_back(reel < w.size() && row >= 0 && row < MachineModel::kRows ? w[reel][row]
                                                                                     : -1);
        }
        // The loops below index the entry by reel, so a matching entry must be as long as the
        // line's row list.
        const PayLine* best = BestEntry(m.payTableFull, shown);
        if (!best) continue;
        LineWinRecord win;
        win.line = index;
        for (size_t reel = 0; reel < shown.size(); ++reel)
            if (best->line[reel] >= 0) {
                win.symbols.push_back(shown[reel]);
                win.cells.push_back({static_cast<int>(reel), rows[reel]});
            }
        win.multiplier = WildFactor(m, *best, shown);
        win.coins = best->pay * win.multiplier;
        win.freeSpins = best->freeSpins;
        r.lineCoins += win.coins;
        r.freeSpins += win.freeSpins;
        r.lineWins.push_back(std::move(win));
    }
}

void WaysWins(const MachineModel& m, const Window& w, SpinResult& r) {
    for (int symbol = 0; symbol < m.symbolCount; ++symbol) {
        // Scatters pay by count elsewhere, and a wild only stands in for other symbols here.
        if (symbol == m.scatter || symbol == m.wild) continue;
        size_t run = 0;
        while (run < w.size()) {
            const auto& column = w[run];
            // The first reel must show the symbol itself; from the second reel on a wild will do
            // as well.
            const bool here =
                std::count(column.begin(), column.end(), symbol) > 0 ||
                (run > 0 && m.wild >= 0 && std::count(column.begin(), column.end(), m.wild) > 0);
            if (!here) break;
            ++run;
        }
        size_t length = 0;
        const PayLine* entry = run > 0 ? WaysEntry(m, symbol, run, &length) : nullptr;
        if (!entry) continue;
        LineWinRecord win;
        win.line = -1;
        // With a wild multiplier of 2, reels showing 2 plain, then 1 plain and 1 wild, then 1
        // plain give 2 * 2 * 1 = 4 ways but a weight of 2 * 3 * 1 = 6. A pay of 5 then brings 30
        // coins.
        int64_t ways = 1, weighted = 1;
        for (size_t reel = 0; reel < length; ++reel) {
            int plain = 0, wilds = 0;
            for (int row = 0; row < MachineModel::kRows; ++row) {
                const int id = w[reel][static_cast<size_t>(row)];
                const bool wild = reel > 0 && id == m.wild;
                if (id != symbol && !wild) continue;
                (wild ? wilds : plain) += 1;
                win.symbols.push_back(id);
                win.cells.push_back({static_cast<int>(reel), row});
            }
            ways *= plain + wilds;
            weighted *= plain + wilds * std::max(1, m.features.wildMultiplier);
        }
        win.ways = static_cast<int>(ways);
        win.coins = static_cast<int>(std::min<int64_t>(entry->pay * weighted, 1 << 30));
        win.freeSpins = entry->freeSpins;
        r.lineCoins += win.coins;
        r.freeSpins += win.freeSpins;
        r.lineWins.push_back(std::move(win));
    }
}

}  // namespace

// The result points into the machine's pay table, so it holds only while that table is unchanged.
// `length` is written on every call and must not be null.
const PayLine* WaysEntry(const MachineModel& m, int symbol, size_t run, size_t* length) {
    const PayLine* best = nullptr;
    size_t bestLength = 0;
    for (const PayLine& entry : m.payTableFull) {
        if (entry.line.empty() || entry.line[0] != symbol) continue;
        const auto k = static_cast<size_t>(entry.RunLength());
        if (k == 0 || k > run) continue;
        if (!best || k > bestLength ||
            (k == bestLength &&
             WinReplaces(best->pay, best->freeSpins, entry.pay, entry.freeSpins))) {
            best = &entry;
            bestLength = k;
        }
    }
    *length = bestLength;
    return best;
}

SpinResult Evaluate(const MachineModel& m, const SpinRequest& q) {
    SpinResult r;
    r.stops = q.stops;
    r.lineBet = q.lineBet;
    r.roundMultiplier = std::max(1, q.roundMultiplier);
    Window w = WindowAt(m, q.stops);
    // Copied before wilds expand, so the record keeps the tiles as they landed.
    r.visible = w;

    // Scatters count as they land, before a wild covers them.
    if (m.scatter >= 0) {
        bool everyReel = !w.empty();
        for (const auto& column : w) {
            const int here = static_cast<int>(std::count(column.begin(), column.end(), m.scatter));
            everyReel &= here > 0;
            r.scatterCount += here;
        }
        if (everyReel) {
            r.scatterWin = true;
            r.scatterSymbols = r.scatterCount;
        }
    }
    if (m.features.expandingWild && m.wild >= 0)
        for (size_t reel = 0; reel < w.size(); ++reel)
            if (std::count(w[reel].begin(), w[reel].end(), m.wild) > 0) {
                std::fill(w[reel].begin(), w[reel].end(), m.wild);
                r.expandedReels.push_back(static_cast<int>(reel));
            }

    if (m.features.ways)
        WaysWins(m, w, r);
    else
        LineWins(m, w, q, r);

    // Scatter tiers pay on the whole bet. Each tier reached replaces the one before, so with tiers
    // in ascending count the highest one reached stands.
    const int64_t totalBet = m.TotalBet(q.lineBet, q.lines.size());
    for (const ScatterPay& pay : m.features.scatterPays)
        if (r.scatterCount >= pay.count)
            r.scatterCoins = pay.timesBet * totalBet * r.roundMultiplier;
    const FreeSpinRound& round = m.features.freeSpinRound;
    if (round.StartsAt(r.scatterCount)) r.roundSpins = round.spins;

    r.payMultiplier = (m.lineBetMultiplier ? q.lineBet : 1) * r.roundMultiplier;
    // Scatter coins already hold the round multiplier and stay outside the product. Line coins of
    // 40, a multiplying line bet of 2, a round multiplier of 3 and 50 scatter coins credit 40 * 6
    // + 50 = 290.
    r.credit = r.lineCoins * r.payMultiplier + r.scatterCoins;
    return r;
}

}  // namespace Sorvo
