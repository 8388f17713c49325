#pragma once
// What one spin did, published once by the slot controller after evaluation. Everything that wants
// to know what happened (the player state's credit, the slot screen, the headless mode, the spin
// log, tests and benchmarks) reads this record rather than the controller's or the lines' fields.
#include <cstdint>
#include <vector>

namespace Sorvo {

struct Cell {
    int reel = 0, row = 0;  // row 0 is the top
    bool operator==(const Cell&) const = default;
};

struct LineWinRecord {
    int line = 0;              // index of the pay line in the scene's line order; -1 for ways
    std::vector<int> symbols;  // ids of the matched tiles, reel order
    std::vector<Cell> cells;   // where they are (on a ways machine: every tile of the win)
    int coins = 0;             // the entry's pay x ways x wild multipliers, before the line bet
    int freeSpins = 0;
    int ways = 0;        // ways the symbol pays on a ways machine; 0 on a line
    int multiplier = 1;  // the wilds' multiplier in it
};

struct SpinResult {
    uint64_t spin = 0;       // spins started since the scene started
    std::vector<int> stops;  // drawn stop position per reel
    std::vector<std::vector<int>>
        visible;                          // [reel][row], rows top to bottom, as the read points see
    std::vector<LineWinRecord> lineWins;  // winning lines in line order
    int scatterSymbols = 0;               // scatter tiles of a scatter win; 0 without one
    bool scatterWin = false;
    int scatterCount = 0;            // scatter tiles anywhere in the window
    int64_t scatterCoins = 0;        // what a scatter pay credits (already times the bet)
    int roundSpins = 0;              // free spins of a free-spin round it starts or adds
    int roundMultiplier = 1;         // the round's multiplier it was played at
    std::vector<int> expandedReels;  // reels a landed wild filled before evaluation
    int64_t lineCoins = 0;           // sum of the line wins' coins, unmultiplied
    int freeSpins = 0;               // sum of the line wins' free spins
    bool freeSpinUsed = false;       // the spin was a free spin rather than paid
    int64_t bet = 0;                 // coins the spin took (0 for a free spin)
    int lineBet = 1;                 // bet per line when the spin started
    int payMultiplier = 1;  // what line coins are multiplied by when credited (lineBet or 1)
    int64_t credit = 0;     // coins its lines credit: lineCoins x payMultiplier

    bool AnyWin() const {
        return !lineWins.empty() || scatterWin || scatterCoins > 0 || roundSpins > 0;
    }
};

}  // namespace Sorvo
