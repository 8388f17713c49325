#pragma once
// The sorvo-tune command: changes a machine's reel strips towards a coin return (and optionally a
// hit frequency and a volatility index), writes the machine file with the new strips and prints
// the figures before and after.
#include <ostream>
#include <string>
#include <vector>

namespace report {

// Exit codes: 0 every target met, 1 the machine cannot be loaded or tuned or the file cannot be
// written, 2 a wrong command line, 3 the targets were not met together (the closest strips found
// are written all the same).
int RunTune(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace report
