#pragma once
// The sorvo-report command: builds a machine headlessly (no window, no sound) from its scene name
// or machine file and prints its hit-probability and pay-table reports and its par sheet, which
// --plot also draws.
#include <ostream>
#include <string>
#include <vector>

#include "tools/report/report_watch.h"

namespace report {

// Exit codes: 0 printed, 1 the machine cannot be found or built or the plot cannot be written, 2 a
// wrong command line.
int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// With --watch, watched as `watch` says (the tests' short intervals and end).
int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const WatchControl& watch);

}  // namespace report
