#pragma once
// Pay-table entries of a line machine that no line can ever be paid by: an entry whose symbol no
// reel shows where it asks for it, or one that every line showing its pattern pays by another
// entry instead (one with a higher pay or more free spins that the same symbols also match). A
// designer who wrote it meant it to pay, so the report names it and the entry that takes its place.
#include <string>
#include <vector>

#include "game/core/machine_model.h"

namespace report {

struct DeadEntry {
    size_t entry = 0;  // index in the file's pay table
    std::string why;   // for the report, naming the entry that pays instead
};

// payTable: the file's own entries; names: the symbols' names, by id.
std::vector<DeadEntry> DeadEntries(const Sorvo::MachineModel& machine,
                                   const std::vector<Sorvo::PayLine>& payTable,
                                   const std::vector<std::string>& names);

}  // namespace report
