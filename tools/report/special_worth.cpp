/*
 * Prices a machine's wild and scatter by difference: the model is copied, the symbol's role is
 * taken out, a second par sheet is made, and its returns are subtracted from the given sheet's.
 * Each symbol is removed from the full machine on its own, so the worths need not add up. A
 * machine with neither gives an empty list.
 */
#include "tools/report/special_worth.h"

#include <algorithm>

namespace report {

namespace {

bool HasCell(const Sorvo::PayLine& e, int id) {
    return std::find(e.line.begin(), e.line.end(), id) != e.line.end();
}

// The given sheet must come from the same tables and options, or the difference measures more than
// the symbol. With coin returns of 95 and 88.5, the worth is 6.5 points.
SpecialWorth Worth(const MachineTables& tables, const ParSheet& sheet,
                   const ParSheetOptions& options, Sorvo::MachineModel without,
                   const std::string& name) {
    const ParSheet other = MakeParSheet(tables.WithModel(std::move(without)), options);
    return {name, sheet.figures.coinReturn - other.figures.coinReturn,
            sheet.figures.totalReturn - other.figures.totalReturn};
}

// An id outside the name list leaves the bare role.
std::string Named(const MachineTables& t, const char* role, int id) {
    const auto& names = t.symbolNames;
    const bool known = id >= 0 && static_cast<size_t>(id) < names.size();
    return std::string(role) + (known ? " (" + names[static_cast<size_t>(id)] + ")" : "");
}

}  // namespace

std::vector<SpecialWorth> SpecialWorths(const MachineTables& tables, const ParSheet& sheet,
                                        const ParSheetOptions& options) {
    std::vector<SpecialWorth> worth;
    const Sorvo::MachineModel& m = tables.Model();
    if (m.wild >= 0) {
        Sorvo::MachineModel without = m;
        auto& table = without.payTableFull;
        table.erase(std::remove_if(table.begin(), table.end(),
                                   [&](const Sorvo::PayLine& e) { return HasCell(e, m.wild); }),
                    table.end());
        without.wild = -1;
        without.features.expandingWild = false;
        without.features.wildMultiplier = 1;
        worth.push_back(
            Worth(tables, sheet, options, std::move(without), Named(tables, "wild", m.wild)));
    }
    if (m.scatter >= 0) {
        Sorvo::MachineModel without = m;
        without.scatter = -1;
        without.features.scatterPays.clear();
        without.features.freeSpinRound = {};
        worth.push_back(
            Worth(tables, sheet, options, std::move(without), Named(tables, "scatter", m.scatter)));
    }
    return worth;
}

}  // namespace report
