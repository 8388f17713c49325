#pragma once
// What the design tools' command lines share: the exit of one that did not parse, reading a count,
// and loading the machine they are given with its warnings told.
#include <cstdint>
#include <ostream>
#include <string>

#include "tools/report/machine_load.h"

namespace report {

// What a tool returns for a command line its parser did not take (code 2) or that asked for help
// (code -1: the usage goes to out, and the tool ends well).
int CommandLineExit(int parseCode, const char* usage, std::ostream& out);

// A whole number of at most max, written without a sign; false for anything else.
bool ParseCount(const std::string& text, uint64_t max, uint64_t& value);

// Points the assets at contentDir when given and loads machine; its build warnings go to err.
// False, after telling err why prefixed with the tool's name, when it cannot be loaded.
bool LoadForTool(const char* tool, const std::string& contentDir, const std::string& machine,
                 LoadedMachine& m, std::ostream& err);

}  // namespace report
