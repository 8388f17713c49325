#pragma once
// The sorvo-sim command: the Monte Carlo fast path over a machine built headlessly from its scene
// name or machine file; each figure with its 99 % confidence interval, beside the exact figure
// when the machine's cycle can be enumerated.
#include <ostream>
#include <string>
#include <vector>

namespace report {

// Exit codes: 0 done, 1 the machine cannot be found or built, 2 a wrong command line.
// progress: show a progress line on err while the spins run (when err is a terminal).
int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool progress = false);

}  // namespace report
