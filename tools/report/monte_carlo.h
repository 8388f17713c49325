#pragma once
// The Monte Carlo fast path: spins drawn by the machine's own outcome generator (Sorvo::RNG, one
// independent stream per block of spins) and evaluated from their stop indices through the
// machine's tables, or on a machine with features by the game's evaluation, its free-spin rounds
// played out spin by spin at the round's multiplier (a block ends only between rounds). The spins
// are cut into kMinBatches fixed blocks, whatever the number of threads, so a seed and a number of
// spins give the same figures on any machine; block 0 runs the stream the game runs for the same
// seed, so it reproduces the game's spins one by one. The spread of the blocks' figures gives every
// figure its confidence interval (batch means), which also holds for the level progress, whose
// level-ups depend on the spins before them.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/report/machine_tables.h"
#include "tools/report/spin_tally.h"

namespace report {

struct SimRun {
    Tally total;
    Sorvo::FreeSpinRound round;  // the machine's
    std::vector<Tally> batches;
    unsigned threads = 1;
    double seconds = 0;     // wall time of the spins
    double cpuSeconds = 0;  // processor time of all threads, which other work on the machine
                            // does not inflate
};

constexpr unsigned kMinBatches = 100;

// Block 0 gets the seed itself; the others seeds mixed from it and their index (SplitMix64).
uint64_t ThreadSeed(uint64_t seed, unsigned block);

// Told the spins done so far by all threads together, now and then, on the calling thread.
using SimProgress = std::function<void(uint64_t done)>;

// threads 0 = every core.
SimRun Simulate(const MachineTables& t, uint64_t spins, unsigned threads, uint64_t seed,
                const SimProgress& progress = {});

// A figure's value over the whole run and its 99 % confidence interval from the batches.
struct Estimate {
    double value = 0, low = 0, high = 0;
};

// figure reads one number of Figures; each tally's level-ups per spin come from its own run.
Estimate EstimateOf(const SimRun& run, int levelUpReward, double (*figure)(const Figures&));

double StudentQuantile995(double degreesOfFreedom);

}  // namespace report
