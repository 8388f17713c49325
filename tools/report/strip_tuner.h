#pragma once
// Tunes a machine's reel strips towards target figures: a local search that changes one strip
// position at a time (another symbol there, or two positions of a reel swapped) and keeps a change
// when it brings the exact par sheet's figures closer to the targets. The pay table, the symbols
// and the strip lengths stay as they are. A fixed seed gives the same strips for the same machine.
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/report/machine_tables.h"

namespace report {

// Percent figures in percentage points; the volatility index in multiples of the total bet.
struct TuneTargets {
    std::optional<double> coinReturn;  // "return to player: coins"
    std::optional<double> hitPercent;  // hit frequency (any win)
    std::optional<double> volatility;  // volatility index at 90 %
    bool NeedsSpins() const { return hitPercent.has_value() || volatility.has_value(); }
};

// How close a figure must come to count as met.
inline constexpr double kReturnTolerance = 0.1;       // percentage points
inline constexpr double kHitTolerance = 0.1;          // percentage points
inline constexpr double kVolatilityTolerance = 0.05;  // x bet

struct TuneFigures {
    double coinReturn = 0, hitPercent = 0, volatility = 0;
    bool bounded = true;  // false when free spins never end on average
};

struct TuneOptions {
    uint64_t seed = 1;
    int maxEvaluations = 600;  // candidates scored at most, the first strips included
    unsigned threads = 0;      // for the spin figures; 0 = every core
};

struct TuneResult {
    std::vector<std::vector<int>> strips;
    TuneFigures before, after;
    // before / after hold every figure of the strips' whole par sheet (not only those targeted)
    bool beforeBySheet = false, afterBySheet = false;
    int evaluations = 0;
    bool met = false;
};

// The tables of t's machine with other strips (same figures' settings as t).
MachineTables WithStrips(const MachineTables& t, std::vector<std::vector<int>> strips);

// The targeted figures of t as its par sheet gives them, exact. Only the return asked on a machine
// without features: from the symbol tuples alone, as the par sheet takes it; otherwise the whole
// par sheet, which must enumerate the cycle (std::runtime_error if it would simulate).
TuneFigures SheetFigures(const MachineTables& t, const TuneTargets& targets, unsigned threads);

// Whether the targeted figures of t are worked out without the whole par sheet: from the symbol
// tuples (plain lines, only the return) or from each reel on its own (a ways machine that
// factorises; ways_maths.h).
bool ScoredQuickly(const MachineTables& t, const TuneTargets& targets);

// The targeted figures of t, exact: as SheetFigures, or from the reels one by one where
// ScoredQuickly (the same figures to rounding).
TuneFigures MeasureFigures(const MachineTables& t, const TuneTargets& targets, unsigned threads);

// No target, or value within tolerance of it.
bool Within(const std::optional<double>& target, double value, double tolerance);
bool Met(const TuneFigures& f, const TuneTargets& targets);

TuneResult TuneStrips(const MachineTables& t, const TuneTargets& targets,
                      const TuneOptions& options);

}  // namespace report
