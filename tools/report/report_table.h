#pragma once
// Text forms of a report grid: columns padded to one width each, or comma-separated values.
#include <string>
#include <vector>

namespace report {

using Grid = std::vector<std::vector<std::string>>;

// Every column as wide as its widest cell, two spaces between columns, no trailing blanks.
std::string FormatAligned(const Grid& grid);
// RFC 4180: cells holding a comma, a quote or a line break are quoted, quotes doubled.
std::string FormatCsv(const Grid& grid);

}  // namespace report
