#pragma once
// The design tools' reports of a machine, read from its model: symbol hit probabilities per reel
// and the full pay table with each entry's share of the expected payout. Nothing in the running
// game calls them.
#include <string>
#include <vector>

#include "game/core/machine_model.h"

namespace Sorvo {

using ReportGrid = std::vector<std::vector<std::string>>;

// The symbols' names in id order, after "any" when asked; empty without symbols.
std::vector<std::string> GetIconNames(const MachineModel& machine, bool addAny);
ReportGrid CreatePropabilityTable(const MachineModel& machine);
// Logs the payout sum as "sum % = ...".
ReportGrid CreatePayTable(const MachineModel& machine, float& sumPayOut);
// Writes row into table's row rowNumber from beginColumn on; cells outside the grid are skipped.
void SetRow(ReportGrid& table, const std::vector<std::string>& row, int beginColumn, int rowNumber);
void SetRow(ReportGrid& table, const std::vector<float>& row, int beginColumn, int rowNumber);

}  // namespace Sorvo
