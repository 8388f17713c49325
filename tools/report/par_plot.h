#pragma once
// The par sheet as a picture for designers (SVG): the distribution of one spin's win over the
// par sheet's bands, in multiples of the total bet, on a log scale of the share of spins; and each
// symbol's part of the line return. Every number drawn is a par sheet figure; each bar's tooltip
// (<title>) gives it as the par sheet prints it.
#include <string>

#include "tools/report/machine_tables.h"
#include "tools/report/par_sheet.h"

namespace report {

std::string ParSheetSvg(const ParSheet& p, const MachineTables& t, const std::string& machine);

}  // namespace report
