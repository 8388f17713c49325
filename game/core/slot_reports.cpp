/*
 * Builds each report as a grid of strings sized up front, then fills it through SetRow, which
 * drops whatever falls outside the grid. Row 0 holds the headings and column 0 the row labels, so
 * reel and entry data start at index 1. Numbers become text before they reach a cell, while the
 * payout sum is kept beside the grid as a float.
 */
#include "game/core/slot_reports.h"

#include <cstdio>

#include "engine/services/log.h"

namespace Sorvo {

// Without symbols the list stays empty even when addAny is set, so "any" never stands alone.
std::vector<std::string> GetIconNames(const MachineModel& machine, bool addAny) {
    std::vector<std::string> names;
    if (machine.symbolNames.empty()) return names;
    if (addAny) names.push_back("any");
    names.insert(names.end(), machine.symbolNames.begin(), machine.symbolNames.end());
    return names;
}

void SetRow(ReportGrid& table, const std::vector<std::string>& row, int beginColumn,
            int rowNumber) {
    if (rowNumber < 0 || rowNumber >= static_cast<int>(table.size())) return;
    std::vector<std::string>& cells = table[rowNumber];
    for (size_t k = 0; k < row.size(); ++k) {
        // The column is computed as a signed value so that a negative beginColumn skips the
        // leading cells: from -1, row[1] lands in column 0.
        long column = beginColumn + static_cast<long>(k);
        if (column >= 0 && column < static_cast<long>(cells.size())) cells[column] = row[k];
    }
}

void SetRow(ReportGrid& table, const std::vector<float>& row, int beginColumn, int rowNumber) {
    std::vector<std::string> text;
    text.reserve(row.size());
    for (float v : row) text.push_back(eng::FormatFloat(v));
    SetRow(table, text, beginColumn, rowNumber);
}

ReportGrid CreatePropabilityTable(const MachineModel& machine) {
    const size_t reels = machine.Reels();
    const size_t symbols = machine.symbolNames.size();
    ReportGrid table(reels + 1, std::vector<std::string>(symbols + 1));
    SetRow(table, std::vector<std::string>{"reel / icon"}, 0, 0);
    SetRow(table, GetIconNames(machine, false), 1, 0);
    for (size_t r = 1; r <= reels; ++r) {
        SetRow(table, std::vector<std::string>{"reel #" + std::to_string(r)}, 0,
               static_cast<int>(r));
        // Table row r belongs to model reel r - 1, because row 0 is the heading.
        SetRow(table, machine.SymbolShares(r - 1), 1, static_cast<int>(r));
    }
    return table;
}

ReportGrid CreatePayTable(const MachineModel& machine, float& sumPayOut) {
    sumPayOut = 0;
    const int reels = static_cast<int>(machine.Reels());
    const std::vector<PayLine>& full = machine.payTableFull;
    // The three extra columns are the label and the two payout columns. With 5 reels the grid has
    // 8: column 0 for the label, 1 to 5 for the reels, 6 and 7 for the payouts.
    ReportGrid table(full.size() + 1, std::vector<std::string>(reels + 3));
    std::vector<std::string> header{"PayLine / reel"};
    for (int i = 1; i <= reels; ++i) header.push_back("reel #" + std::to_string(i));
    header.push_back("Payout");
    header.push_back("Payout, %");
    SetRow(table, header, 0, 0);
    for (size_t e = 0; e < full.size(); ++e) {
        const PayLine& entry = full[e];
        int r = static_cast<int>(e) + 1;
        float prob = entry.GetPayOutProb(machine);
        char fixed[64];
        std::snprintf(fixed, sizeof fixed, "%.6f", static_cast<double>(prob));
        // Adds the float itself, so the six-decimal rounding of the cell text does not reach the
        // sum.
        sumPayOut += prob;
        SetRow(table, std::vector<std::string>{"Payline #" + std::to_string(r)}, 0, r);
        SetRow(table, std::vector<std::string>{std::to_string(entry.pay), fixed}, reels + 1, r);
        std::vector<std::string> cells = entry.Names(machine.symbolNames);
        if (cells.size() > static_cast<size_t>(reels)) cells.resize(reels);  // only columns 1 .. N
        SetRow(table, cells, 1, r);
    }
    eng::Log("sum % = " + eng::FormatFloat(sumPayOut));
    return table;
}

}  // namespace Sorvo
