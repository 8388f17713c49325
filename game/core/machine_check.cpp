#include "game/core/machine_check.h"

#include <string>

#include "engine/content/content_error.h"
#include "engine/services/log.h"
#include "game/core/machine_builder.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"

namespace Sorvo {

namespace {

std::string Cells(const std::vector<int>& line) {
    std::string text = "[";
    for (size_t i = 0; i < line.size(); ++i) text += (i ? ", " : "") + std::to_string(line[i]);
    return text + "]";
}

}  // namespace

void CheckMachine(const SlotController& sc) {
    // The machine file when a builder made this machine, else the scene object names the place.
    const auto* builder = sc.gameObject().GetComponent<MachineBuilder>();
    const std::string file = builder ? builder->machine : std::string();
    const std::string path = sc.gameObject().Path();
    const int symbols = static_cast<int>(sc.slotIcons.size());
    const std::string range =
        symbols > 0 ? "0 .. " + std::to_string(symbols - 1) : "none: the machine has no symbols";

    for (size_t r = 0; r < sc.slotGroupsBeh.size(); ++r) {
        const SlotGroupBehavior* reel = sc.slotGroupsBeh[r].Get();
        std::string field = "reel " + std::to_string(r + 1);
        if (!reel)
            throw eng::ContentError(file, path, "slotGroupsBeh[" + std::to_string(r) + "]",
                                    "missing reel");
        field += " (" + reel->gameObject().Path() + ")";
        if (reel->symbOrder.empty())
            throw eng::ContentError(file, path, field, "the strip is empty");
        for (size_t k = 0; k < reel->symbOrder.size(); ++k) {
            int id = reel->symbOrder[k];
            if (id < 0 || id >= symbols)
                throw eng::ContentError(file, path, field + " strip position " + std::to_string(k),
                                        "symbol id " + std::to_string(id) +
                                            " is outside the symbol set (" + range + ")");
        }
    }

    for (size_t e = 0; e < sc.payTable.size(); ++e) {
        const PayLine& entry = sc.payTable[e];
        std::string field = "payTable[" + std::to_string(e) + "] " + Cells(entry.line);
        for (size_t i = 0; i < entry.line.size(); ++i)
            if (entry.line[i] >= symbols)
                throw eng::ContentError(file, path, field,
                                        "cell " + std::to_string(i) + " names symbol id " +
                                            std::to_string(entry.line[i]) +
                                            ", which does not exist (" + range + ")");
        if (entry.line.size() != sc.slotGroupsBeh.size())
            eng::LogWarning((file.empty() ? path : file) + ": " + field + " has " +
                            std::to_string(entry.line.size()) + " cells for " +
                            std::to_string(sc.slotGroupsBeh.size()) +
                            " reels: this entry never matches");
    }
}

}  // namespace Sorvo
