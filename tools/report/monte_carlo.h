#pragma once
// The Monte Carlo fast path: spins drawn by the machine's own outcome generator (Sorvo::RNG, one
// independent stream per thread) and evaluated from their stop indices through the machine's
// tables. Thread 0 runs the stream the game runs for the same seed, so one thread reproduces the
// game's spins one by one. Each thread's spins are cut into consecutive batches; the spread of the
// batches' figures gives every figure its confidence interval (batch means), which also holds for
// the level progress, whose level-ups depend on the spins before them.
#include <cstdint>
#include <vector>

#include "tools/report/machine_tables.h"
#include "tools/report/spin_tally.h"

namespace report {

struct SimRun {
    Tally total;
    std::vector<Tally> batches;
    unsigned threads = 1;
    double seconds = 0;  // wall time of the spins
};

constexpr unsigned kMinBatches = 100;

// Thread 0 gets the seed itself; the others seeds mixed from it (SplitMix64).
uint64_t ThreadSeed(uint64_t seed, unsigned thread);

// threads 0 = every core.
SimRun Simulate(const MachineTables& t, uint64_t spins, unsigned threads, uint64_t seed);

// A figure's value over the whole run and its 99 % confidence interval from the batches.
struct Estimate {
    double value = 0, low = 0, high = 0;
};

// figure: one number of Figures; levelUps per spin are taken from each tally's own run.
template <class Figure>
Estimate EstimateOf(const SimRun& run, int levelUpReward, Figure figure);

double StudentQuantile995(double degreesOfFreedom);

}  // namespace report

#include <cmath>

namespace report {

template <class Figure>
Estimate EstimateOf(const SimRun& run, int levelUpReward, Figure figure) {
    auto of = [&](const Tally& t) {
        const double ups =
            t.spins ? static_cast<double>(t.levelUps) / static_cast<double>(t.spins) : 0.0;
        return static_cast<double>(figure(FiguresOf(t, ups, levelUpReward)));
    };
    Estimate e;
    e.value = e.low = e.high = of(run.total);
    const size_t b = run.batches.size();
    if (b < 2) return e;
    double mean = 0;
    for (const Tally& t : run.batches) mean += of(t);
    mean /= static_cast<double>(b);
    double square = 0;
    for (const Tally& t : run.batches) square += (of(t) - mean) * (of(t) - mean);
    const double error = std::sqrt(square / static_cast<double>(b - 1) / static_cast<double>(b));
    const double half = StudentQuantile995(static_cast<double>(b - 1)) * error;
    e.low = e.value - half;
    e.high = e.value + half;
    return e;
}

}  // namespace report
