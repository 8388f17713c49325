#pragma once
// What one spin did, published once by the slot controller after evaluation. Everything that wants
// to know what happened (the player state's credit, the slot screen, the headless mode, the spin
// log, tests and benchmarks) reads this record rather than the controller's or the lines' fields.
#include <cstdint>
#include <vector>

namespace Sorvo {

struct LineWinRecord {
    int line = 0;              // index of the pay line in the scene's line order
    std::vector<int> symbols;  // ids of the matched tiles, reel order
    int coins = 0;             // the entry's pay, before any line-bet multiplier
    int freeSpins = 0;
};

struct SpinResult {
    uint64_t spin = 0;       // spins started since the scene started
    std::vector<int> stops;  // drawn stop position per reel
    std::vector<std::vector<int>>
        visible;                          // [reel][row], rows top to bottom, as the read points see
    std::vector<LineWinRecord> lineWins;  // winning lines in line order
    int scatterSymbols = 0;               // scatter tiles of a scatter win; 0 without one
    bool scatterWin = false;
    int64_t lineCoins = 0;      // sum of the line wins' coins, unmultiplied
    int freeSpins = 0;          // sum of the line wins' free spins
    bool freeSpinUsed = false;  // the spin was a free spin rather than paid
    int64_t bet = 0;            // coins the spin took (0 for a free spin)
    int lineBet = 1;            // bet per line when the spin started
    int payMultiplier = 1;      // what line coins are multiplied by when credited (lineBet or 1)
    int64_t credit = 0;         // coins its lines credit: lineCoins x payMultiplier

    bool AnyWin() const { return !lineWins.empty() || scatterWin; }
};

}  // namespace Sorvo
