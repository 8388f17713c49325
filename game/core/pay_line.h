#pragma once
// One pay-table entry: a pattern with one cell per reel (a symbol id, or negative for "any"), and
// what a line showing it wins.
#include <string>
#include <utility>
#include <vector>

#include "game/core/slot_icon.h"

namespace Sorvo {

class SlotController;
struct MachineModel;

class PayLine {
public:
    std::vector<int> line = std::vector<int>(5, -1);
    int pay = 0;
    int freeSpins = 0;

    PayLine() = default;
    PayLine(std::vector<int> cells, int entryPay, int entryFreeSpins = 0)
        : line(std::move(cells)), pay(entryPay), freeSpins(entryFreeSpins) {}
    PayLine(const PayLine& pLine) = default;
    PayLine& operator=(const PayLine&) = default;

    template <class F>
    void Fields(F& f) {
        f("line", line);
        f("pay", pay);
        f("freeSpins", freeSpins);
    }

    std::vector<std::string> Names(const std::vector<SlotIcon>& sprites) const;
    // The same from the symbols' names: "any", the name, or "failed" for an id without one.
    std::vector<std::string> Names(const std::vector<std::string>& symbolNames) const;
    bool IsMatch2() const;
    bool IsMatch3() const;
    bool IsMatch4() const;
    bool IsMatch5() const;
    std::vector<PayLine> GetWildLines(const SlotController* sC) const;
    // The entry's share of the expected payout per spin of one line, in percent of a coin.
    float GetPayOutProb(const MachineModel& machine) const;
    // Whether symbols (one id per reel) show this pattern; another length never matches. The one
    // matching rule of line wins: a negative id (no tile there) passes only an "any" cell.
    bool Matches(const std::vector<int>& symbols) const;
    // A run from the left: the count of one symbol from the first reel on with every later cell
    // "any"; 0 for any other pattern.
    int RunLength() const;
};

// Picks a line's win among its matching entries in pay-table order: a later match replaces the
// kept one on a higher pay, or else on more free spins; on a tie the earlier one stays.
inline bool WinReplaces(int keptPay, int keptFreeSpins, int pay, int freeSpins) {
    return keptPay < pay || keptFreeSpins < freeSpins;
}

// The entry a line showing symbols (one id per reel) wins by, or nullptr: the first matching entry,
// replaced by later matches as WinReplaces says.
const PayLine* BestEntry(const std::vector<PayLine>& payTable, const std::vector<int>& symbols);

// The full pay table: every designed entry in order, each followed by its wild variants when the
// controller's useAsWildMajor is set. Made with the machine's model.
std::vector<PayLine> MakePayTableFull(const std::vector<PayLine>& payTable,
                                      const SlotController* sC);

}  // namespace Sorvo
