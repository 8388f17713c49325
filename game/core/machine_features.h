#pragma once
// Reads the optional "features" section of a machine file (described in machine_builder.h),
// checking every value against what the machine can hold; an error names the file, the entry and
// the expected range.
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/machine_model.h"

namespace Sorvo {

struct MachineShape {
    int reels = 0;
    bool wild = false;     // the machine names a wild
    bool scatter = false;  // and a scatter
};

MachineFeatures ReadFeatures(const nlohmann::json& section, const std::string& file,
                             const MachineShape& shape);

}  // namespace Sorvo
