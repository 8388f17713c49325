#pragma once
// Builds a machine for the design tools: its scene from the build list, or a machine file on its
// own, without a window or sound, decoding no image (sprites keep their sizes only), and without
// starting it (no tiles, no spin). Its tables then come from the built controller and lines.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tools/report/machine_tables.h"

namespace Sorvo {
class SlotController;
class LineBehavior;
}  // namespace Sorvo

namespace report {

struct LoadedMachine {
    eng::World world;
    Sorvo::SlotController* controller = nullptr;
    std::vector<Sorvo::LineBehavior*> lines;  // in the win controller's order
    std::vector<std::string> warnings;        // the build's own warnings and errors
};

// Empty when built; otherwise why not. machine: a scene name or a machine file's path.
std::string LoadMachine(const std::string& machine, LoadedMachine& out);

}  // namespace report
