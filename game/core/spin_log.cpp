/*
 * Turns a spin's record into one line of text by appending sections separated by " | ". Stops,
 * symbols, bet, line wins, scatter, credit and balance are written for every spin, while the
 * feature sections appear only when they have something to report. Symbol ids go through
 * SymbolName, which falls back to the number when there is no sprite to name.
 */
#include "game/core/spin_log.h"

namespace Sorvo {

std::string SymbolName(const std::vector<SlotIcon>& icons, int id) {
    if (id < 0 || id >= static_cast<int>(icons.size()) || !icons[id].iconSprite)
        return std::to_string(id);
    const std::string& name = icons[id].iconSprite->name;
    static const std::string kPrefix = "symbol_";
    // With position 0, rfind can match only at the start, so "symbol_lemon" becomes "lemon" and a
    // name with the prefix further in stays whole.
    return name.rfind(kPrefix, 0) == 0 ? name.substr(kPrefix.size()) : name;
}

std::string SpinLogLine(const SpinResult& spin, const std::vector<SlotIcon>& icons,
                        long long balance) {
    std::string s = "spin " + std::to_string(spin.spin) + " | stops";
    for (int stop : spin.stops) s += " " + std::to_string(stop);
    s += " | symbols";
    for (const auto& column : spin.visible) {
        s += ' ';
        for (size_t row = 0; row < column.size(); ++row)
            s += (row ? "/" : "") + SymbolName(icons, column[row]);
    }
    s += spin.freeSpinUsed ? " | free spin" : " | bet " + std::to_string(spin.bet);
    s += " at " + std::to_string(spin.lineBet) + " per line";
    s += " | ";
    if (spin.lineWins.empty()) s += "no line wins";
    for (size_t i = 0; i < spin.lineWins.size(); ++i) {
        const LineWinRecord& w = spin.lineWins[i];
        if (i) s += "; ";
        if (w.line >= 0) {
            s += "line " + std::to_string(w.line + 1);
            for (int id : w.symbols) s += " " + SymbolName(icons, id);
        } else {  // ways: the symbol, its reels and its ways
            // The reel count is the last cell's reel index plus one, so it relies on the cells
            // being in reel order: a last cell on reel 3 prints x4. A win without symbols prints
            // the id -1.
            s += "ways " + SymbolName(icons, w.symbols.empty() ? -1 : w.symbols.front()) + " x" +
                 std::to_string(w.cells.empty() ? 0 : w.cells.back().reel + 1) + " on " +
                 std::to_string(w.ways) + " ways";
        }
        s += ": " + std::to_string(w.coins) + " coins " + std::to_string(w.freeSpins) +
             " free spins";
    }
    s += " | scatter " + (spin.scatterWin ? std::to_string(spin.scatterSymbols) : "none");
    if (!spin.expandedReels.empty()) {
        s += " | wild fills reel";
        for (int reel : spin.expandedReels) s += " " + std::to_string(reel + 1);
    }
    if (spin.scatterCoins > 0) s += " | scatter pays " + std::to_string(spin.scatterCoins);
    if (spin.roundSpins > 0) s += " | free-spin round +" + std::to_string(spin.roundSpins);
    if (spin.roundMultiplier > 1) s += " | round x" + std::to_string(spin.roundMultiplier);
    s += " | credited " + std::to_string(spin.credit);
    s += " | balance " + std::to_string(balance);
    return s;
}

}  // namespace Sorvo
