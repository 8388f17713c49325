#pragma once
// What the design tools' command lines share: reading a count, and loading the machine they are
// given with its warnings told.
#include <cstdint>
#include <ostream>
#include <string>

#include "tools/report/machine_load.h"

namespace report {

// A whole number of at most max, written without a sign; false for anything else.
bool ParseCount(const std::string& text, uint64_t max, uint64_t& value);

// Points the assets at contentDir when given and loads machine; its build warnings go to err.
// False, after telling err why prefixed with the tool's name, when it cannot be loaded.
bool LoadForTool(const char* tool, const std::string& contentDir, const std::string& machine,
                 LoadedMachine& m, std::ostream& err);

}  // namespace report
