#pragma once
// What each special symbol of a machine is worth: the return lost when the machine is taken
// without it (the wild: no wild variants, no expanding or multiplying; the scatter: no scatter
// rule, no scatter pays, no free-spin round), the level-ups it brings included.
#include <string>
#include <vector>

#include "tools/report/machine_tables.h"
#include "tools/report/par_sheet.h"

namespace report {

struct SpecialWorth {
    std::string name;        // "wild (symbol_wild)"
    double coinReturn = 0;   // percentage points of the coin return
    double totalReturn = 0;  // of the total return, level-up rewards included
};

std::vector<SpecialWorth> SpecialWorths(const MachineTables& tables, const ParSheet& sheet,
                                        const ParSheetOptions& options);

}  // namespace report
