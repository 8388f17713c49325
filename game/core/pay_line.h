#pragma once
// One pay-table entry: a pattern with one cell per reel (a symbol id, or negative for "any"), and
// what a line showing it wins.
#include <string>
#include <vector>

#include "game/core/slot_icon.h"

namespace Sorvo {

class SlotController;

class PayLine {
public:
    std::vector<int> line = std::vector<int>(5, -1);
    int pay = 0;
    int freeSpins = 0;

    PayLine() = default;
    PayLine(const PayLine& pLine) = default;
    PayLine& operator=(const PayLine&) = default;

    template <class F>
    void Fields(F& f) {
        f("line", line);
        f("pay", pay);
        f("freeSpins", freeSpins);
    }

    std::vector<std::string> Names(const std::vector<SlotIcon>& sprites) const;
    bool IsMatch2() const;
    bool IsMatch3() const;
    bool IsMatch4() const;
    bool IsMatch5() const;
    std::vector<PayLine> GetWildLines(const SlotController* sC) const;
    float GetPayOutProb(const SlotController* sC) const;
};

}  // namespace Sorvo
