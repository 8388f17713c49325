/*
 * Names pay-table patterns, expands them with wild variants, picks a line's win and works out an
 * entry's expected payout. MakePayTableFull asks GetWildLines for each entry's variants; that uses
 * the IsMatch tests to find the run length and WildCellSets to choose which of its cells turn
 * wild. BestEntry walks the table it is given with Matches and lets WinReplaces settle several
 * hits, so the order of entries decides ties.
 */
#include "game/core/pay_line.h"

#include <algorithm>

#include "game/core/machine_model.h"
#include "game/core/slot_controller.h"

namespace Sorvo {

std::vector<std::string> PayLine::Names(const std::vector<SlotIcon>& sprites) const {
    std::vector<std::string> names;
    names.reserve(line.size());
    for (int cell : line) {
        // The order of the tests guards the index: with 8 sprites, -1 leaves as "any" and 8 as
        // "failed" before sprites[cell] is read.
        if (cell < 0)
            names.push_back("any");
        else if (cell >= static_cast<int>(sprites.size()) || !sprites[cell].iconSprite)
            names.push_back("failed");
        else
            names.push_back(sprites[cell].iconSprite->name);
    }
    return names;
}

std::vector<std::string> PayLine::Names(const std::vector<std::string>& symbolNames) const {
    std::vector<std::string> names;
    names.reserve(line.size());
    for (int cell : line)
        names.push_back(cell < 0                                       ? "any"
                        : cell >= static_cast<int>(symbolNames.size()) ? "failed"
                                                                       : symbolNames[cell]);
    return names;
}

// The run tests compare raw cell values, so two equal "any" cells count as a run too.
bool PayLine::IsMatch2() const {
    const auto& c = line;
    if (c.size() == 3) return c[0] == c[1] && c[0] != c[2];
    // Cells past the fourth are not looked at. {4,4,-1,-1,-1} is a run of two, while {4,4,-1,4,-1}
    // passes none of the four tests and so gets no wild variants.
    if (c.size() >= 4) return c[0] == c[1] && c[0] != c[2] && c[0] != c[3];
    return false;
}

bool PayLine::IsMatch3() const {
    const auto& c = line;
    if (c.size() == 3) return c[0] == c[1] && c[0] == c[2];
    if (c.size() >= 4) return c[0] == c[1] && c[0] == c[2] && c[0] != c[3];
    return false;
}

bool PayLine::IsMatch4() const {
    const auto& c = line;
    if (c.size() == 4) return c[0] == c[1] && c[0] == c[2] && c[0] == c[3];
    if (c.size() >= 5) return c[0] == c[1] && c[0] == c[2] && c[0] == c[3] && c[0] != c[4];
    return false;
}

bool PayLine::IsMatch5() const {
    const auto& c = line;
    // With exactly five cells the run fills the line, so there is no following cell that has to
    // differ.
    if (c.size() == 5) return c[0] == c[1] && c[0] == c[2] && c[0] == c[3] && c[0] == c[4];
    if (c.size() >= 6)
        return c[0] == c[1] && c[0] == c[2] && c[0] == c[3] && c[0] == c[4] && c[0] != c[5];
    return false;
}

namespace {

// Every non-empty subset of the cells 1 .. n-1: larger sets first, and within one size the
// ascending position lists in descending lexicographic order.
std::vector<std::vector<int>> WildCellSets(int n) {
    // Cell 0 is in no set, so a variant keeps its first symbol. For n = 3 the result is {1,2},
    // {2}, {1}; for n = 5 there are 15 sets.
    std::vector<std::vector<int>> sets;
    for (int size = n - 1; size >= 1; --size) {
        std::vector<std::vector<int>> ofSize;
        std::vector<int> pick(size);
        for (int i = 0; i < size; ++i) pick[i] = i + 1;
        while (true) {
            ofSize.push_back(pick);
            int i = size - 1;
            while (i >= 0 && pick[i] == n - size + i) --i;  // the largest value position i may hold
            if (i < 0) break;
            // Steps to the next combination: raise the rightmost position that can still grow and
            // restart those after it just above. For n = 4 and size 2, {1,3} becomes {2,3}.
            ++pick[i];
            for (int j = i + 1; j < size; ++j) pick[j] = pick[j - 1] + 1;
        }
        sets.insert(sets.end(), ofSize.rbegin(), ofSize.rend());
    }
    return sets;
}

}  // namespace

std::vector<PayLine> PayLine::GetWildLines(const SlotController* sC) const {
    std::vector<PayLine> variants;
    if (!sC || !sC->useAsWildMajor || line.empty() || sC->IsMajorSymbol(line[0])) return variants;
    int run = IsMatch2() ? 2 : IsMatch3() ? 3 : IsMatch4() ? 4 : IsMatch5() ? 5 : 0;
    if (run == 0) return variants;
    for (const auto& cells : WildCellSets(run)) {
        // The copy keeps pay and freeSpins, so a variant wins what its entry wins. With wild 9,
        // {4,4,4,-1,-1} gives {4,9,9,-1,-1}, {4,4,9,-1,-1} and {4,9,4,-1,-1}.
        PayLine variant(*this);
        for (int cell : cells) variant.line[cell] = sC->wild_id;
        variants.push_back(std::move(variant));
    }
    return variants;
}

float PayLine::GetPayOutProb(const MachineModel& machine) const {
    if (line.size() != machine.Reels()) return 0;
    // Reels count as independent, so their shares multiply and an "any" cell leaves the product as
    // it is. Three named cells of share 0.1 with pay 50 give 0.001 * 50 * 100 = 5 percent.
    float prob = 1;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] < 0) continue;
        std::vector<float> p = machine.SymbolShares(i);
        prob *= line[i] < static_cast<int>(p.size()) ? p[line[i]] : 0.0f;
    }
    return prob * static_cast<float>(pay) * 100.0f;
}

bool PayLine::Matches(const std::vector<int>& symbols) const {
    if (symbols.size() != line.size()) return false;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] >= 0 && symbols[i] != line[i]) return false;
    return true;
}

std::vector<PayLine> MakePayTableFull(const std::vector<PayLine>& payTable,
                                      const SlotController* sC) {
    std::vector<PayLine> full;
    for (const PayLine& entry : payTable) {
        full.push_back(entry);
        if (sC && sC->useAsWildMajor) {
            // Variants follow their own entry, so on equal wins BestEntry keeps the designed one.
            std::vector<PayLine> variants = entry.GetWildLines(sC);
            full.insert(full.end(), variants.begin(), variants.end());
        }
    }
    return full;
}

// The result points into payTable and is valid only while that vector lives unchanged.
const PayLine* BestEntry(const std::vector<PayLine>& payTable, const std::vector<int>& symbols) {
    const PayLine* best = nullptr;
    for (const PayLine& entry : payTable)
        if (entry.Matches(symbols) &&
            (!best || WinReplaces(best->pay, best->freeSpins, entry.pay, entry.freeSpins)))
            best = &entry;
    return best;
}

int PayLine::RunLength() const {
    if (line.empty() || line[0] < 0) return 0;
    size_t count = 1;
    while (count < line.size() && line[count] == line[0]) ++count;
    // Unlike the IsMatch tests, this checks all later cells: {4,4,4,-1,-1} gives 3, but
    // {4,4,-1,-1,4} gives 0.
    for (size_t i = count; i < line.size(); ++i)
        if (line[i] >= 0) return 0;
    return static_cast<int>(count);
}

}  // namespace Sorvo
