// The slot controller's major-symbol test and its design-time reports: symbol hit probabilities per
// reel and the full pay table with each entry's share of the expected payout.
#include <cstdio>
#include <string>

#include "engine/services/log.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"

namespace Sorvo {

bool SlotController::IsMajorSymbol(int symbolID) const {
    return (useAsWildMajor && symbolID == wild_id) ||
           (useAsScatterMajor && symbolID == scatter_id) ||
           (useAsBonusMajor && symbolID == bonus_id) ||
           (useAsFreeSpinMajor && symbolID == freespin_id);
}

// With no symbols the list stays empty even when addAny is set, so "any" is never the sole entry.
// With addAny, symbol i sits at index i + 1; without it, index and symbol id agree. A symbol
// without a reel sprite is named by its id, which is not shifted by "any".
std::vector<std::string> SlotController::GetIconNames(bool addAny) const {
    std::vector<std::string> names;
    if (slotIcons.empty()) return names;
    if (addAny) names.push_back("any");
    for (size_t i = 0; i < slotIcons.size(); ++i)
        names.push_back(slotIcons[i].iconSprite ? slotIcons[i].iconSprite->name
                                                : std::to_string(i));
    return names;
}

// Writes into an existing grid and never grows it: a row number outside the table is ignored, and
// so is each cell that falls outside the row. A negative beginColumn drops the leading entries:
// with -1 and three entries, the second and third land in columns 0 and 1.
void SlotController::SetRow(ReportGrid& table, const std::vector<std::string>& row, int beginColumn,
                            int rowNumber) {
    if (rowNumber < 0 || rowNumber >= static_cast<int>(table.size())) return;
    std::vector<std::string>& cells = table[rowNumber];
    for (size_t k = 0; k < row.size(); ++k) {
        long column = beginColumn + static_cast<long>(k);
        if (column >= 0 && column < static_cast<long>(cells.size())) cells[column] = row[k];
    }
}

void SlotController::SetRow(ReportGrid& table, const std::vector<float>& row, int beginColumn,
                            int rowNumber) {
    std::vector<std::string> text;
    text.reserve(row.size());
    for (float v : row) text.push_back(eng::FormatFloat(v));
    SetRow(table, text, beginColumn, rowNumber);
}

// Row 0 holds the headings and column 0 the reel labels, so symbol id s is in column s + 1 and
// reel index r in row r + 1. An unset reel keeps its labelled row with blank cells.
SlotController::ReportGrid SlotController::CreatePropabilityTable() const {
    const size_t reels = slotGroupsBeh.size();
    ReportGrid table(reels + 1, std::vector<std::string>(slotIcons.size() + 1));
    SetRow(table, std::vector<std::string>{"reel / icon"}, 0, 0);
    SetRow(table, GetIconNames(false), 1, 0);
    for (size_t r = 1; r <= reels; ++r) {
        SetRow(table, std::vector<std::string>{"reel #" + std::to_string(r)}, 0,
               static_cast<int>(r));
        if (const SlotGroupBehavior* reel = slotGroupsBeh[r - 1].Get())
            SetRow(table, reel->GetReelSymbHitPropabilities(slotIcons), 1, static_cast<int>(r));
    }
    return table;
}

// Rebuilds payTableFull as a side effect, and does so first because the grid's height comes from
// it. With 5 reels a row has 8 columns: 0 the label, 1 to 5 the symbols, 6 the pay and 7 the
// payout share. sumPayOut restarts at zero and ends as the sum of the shares.
SlotController::ReportGrid SlotController::CreatePayTable(float& sumPayOut) {
    sumPayOut = 0;
    payTableFull = MakePayTableFull(payTable, this);
    const int reels = static_cast<int>(slotGroupsBeh.size());
    ReportGrid table(payTableFull.size() + 1, std::vector<std::string>(reels + 3));
    std::vector<std::string> header{"PayLine / reel"};
    for (int i = 1; i <= reels; ++i) header.push_back("reel #" + std::to_string(i));
    header.push_back("Payout");
    header.push_back("Payout, %");
    SetRow(table, header, 0, 0);
    for (size_t e = 0; e < payTableFull.size(); ++e) {
        const PayLine& entry = payTableFull[e];
        int r = static_cast<int>(e) + 1;
        float prob = entry.GetPayOutProb(this);
        // The longest float in this format takes 47 characters with its sign, so 64 bytes hold
        // every finite value.
        char fixed[64];
        std::snprintf(fixed, sizeof fixed, "%.6f", static_cast<double>(prob));
        sumPayOut += prob;
        SetRow(table, std::vector<std::string>{"Payline #" + std::to_string(r)}, 0, r);
        SetRow(table, std::vector<std::string>{std::to_string(entry.pay), fixed}, reels + 1, r);
        std::vector<std::string> names = entry.Names(slotIcons);
        // The names are written after the pay cells, so a longer list would overwrite the two
        // payout columns.
        if (names.size() > static_cast<size_t>(reels)) names.resize(reels);  // only columns 1 .. N
        SetRow(table, names, 1, r);
    }
    eng::Log("sum % = " + eng::FormatFloat(sumPayOut));
    return table;
}

}  // namespace Sorvo
