#pragma once
// The design tools' watch mode: a report printed again each time the machine's file is saved.
#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace report {

struct WatchControl {
    std::chrono::milliseconds interval{100};  // between looks at the file
    double settleSeconds = 0.2;               // how long a save must rest before it is read
    // Asked before every look; false ends the watch. Without it the watch ends with the process
    // (Ctrl-C).
    std::function<bool()> keepWatching;
};

// The machine file behind `machine` (a machine file, or the scene of the build list whose
// MachineBuilder reads one), as a path; empty with *error saying why when there is none.
std::string MachineFileOf(const std::string& machine, std::string* error);

// Runs print, then again after every save of file, each time after a line naming the file and the
// time of the save. A print that fails (a broken save) has said why; the watch goes on. Returns 0
// when keepWatching ends it.
int WatchAndPrint(const std::string& file, const std::function<int()>& print, std::ostream& out,
                  std::ostream& err, const WatchControl& control);

}  // namespace report
