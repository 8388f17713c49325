/*
 * Small steps the design tools share around their command lines; failures come back as return
 * values, with any text going to the stream passed in.
 */
#include "tools/report/command_line.h"

#include <cerrno>
#include <cstdlib>

#include "engine/content/assets.h"

namespace report {

int CommandLineExit(int parseCode, const char* usage, std::ostream& out) {
    if (parseCode != -1) return parseCode;
    out << usage;
    return 0;
}

bool ParseCount(const std::string& text, uint64_t max, uint64_t& value) {
    // strtoull would accept a minus sign and wrap the value round, turning "-1" into a huge count.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // Leftover text such as the x in "12x" fails here, and value stays untouched.
    if (*end || errno == ERANGE || v > max) return false;
    value = v;
    return true;
}

bool LoadForTool(const char* tool, const std::string& contentDir, const std::string& machine,
                 LoadedMachine& m, std::ostream& err) {
    // The root must be set before LoadMachine.
    if (!contentDir.empty()) eng::Assets::SetRoot(contentDir);
    if (std::string why = LoadMachine(machine, m); !why.empty()) {
        err << tool << ": " << why << "\n";
        return false;
    }
    for (const std::string& w : m.warnings) err << w << "\n";
    return true;
}

}  // namespace report
