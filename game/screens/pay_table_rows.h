#pragma once
// What the pay-table window lists, read from a machine's designed pay table: a row per symbol with
// what each run of it from the left reel pays, and a row of its own for every other pattern (an
// "any" cell before a symbol, mixed symbols).
#include <string>
#include <vector>

namespace Sorvo {

class PayLine;

// `count` of a symbol from the left reel, every later cell "any".
struct RunWin {
    int count = 0;
    int pay = 0;
    int freeSpins = 0;
};

struct PayTableRow {
    int symbol = -1;           // a row of runs: their symbol; -1 for a pattern row
    std::vector<RunWin> runs;  // a row of runs: ascending count
    std::vector<int> pattern;  // a pattern row: its cells, a symbol id or negative for "any"
    int pay = 0;               // a pattern row's win
    int freeSpins = 0;

    bool isPattern() const { return symbol < 0; }
    int topPay() const;
    int topFreeSpins() const;
};

// Every entry that pays coins or free spins, highest-paying rows first (ties in the table's order).
// Of two entries for the same run the one a line would win by is shown.
std::vector<PayTableRow> PayTableRows(const std::vector<PayLine>& payTable);

// "x3 60 · x4 250 · x5 800" for a row of runs (runs that pay coins); "pays 40" for a pattern row.
std::string PaysText(const PayTableRow& row);
// "x4 +3 · x5 +10 FREE SPINS", "+5 FREE SPINS" for a pattern row; empty without free spins.
std::string FreeSpinsText(const PayTableRow& row);

}  // namespace Sorvo
