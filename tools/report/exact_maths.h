#pragma once
// Exact figures. The line maths walk every symbol tuple a line can show, weighted by the reels'
// hit probabilities (stops are uniform and independent, so every row of a reel shows each symbol
// with its share of the strip, and every line has the same maths). The joint figures of a spin
// (hit frequency, the win's distribution, its maximum, what the level progress follows) need the
// lines together: every stop combination of the machine's cycle is evaluated once (on a machine
// with features by the game's evaluation, which gives every figure).
#include <cstdint>
#include <vector>

#include "tools/report/machine_tables.h"
#include "tools/report/spin_tally.h"

namespace report {

struct LineMaths {
    double payPercent = 0;                 // expected coins of one line, in percent of its bet of 1
    double freeSpinsPerLine = 0;           // expected free spins won by one line
    double hitRate = 0;                    // probability that a line wins
    std::vector<double> entryProbability;  // per PayTableFull() entry: a line is paid for it
};

LineMaths ExactLineMaths(const MachineTables& t);

// Every stop combination once, split over threads (0 = every core); the line maths are for plain
// line machines only.
Tally EnumerateCycle(const MachineTables& t, unsigned threads);

unsigned ThreadCount(unsigned asked);

}  // namespace report
