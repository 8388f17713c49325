#include "tools/report/strip_tuner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "tools/report/exact_maths.h"
#include "tools/report/par_sheet.h"
#include "tools/report/ways_maths.h"

namespace report {

namespace {

// Squared distance to the targets, each in units of its tolerance; infinite when the free spins
// never end.
double Distance(const TuneFigures& f, const TuneTargets& targets) {
    if (!f.bounded) return std::numeric_limits<double>::infinity();
    double d = 0;
    auto add = [&](const std::optional<double>& target, double value, double tolerance) {
        if (!target) return;
        const double e = (value - *target) / tolerance;
        d += e * e;
    };
    add(targets.coinReturn, f.coinReturn, kReturnTolerance);
    add(targets.hitPercent, f.hitPercent, kHitTolerance);
    add(targets.volatility, f.volatility, kVolatilityTolerance);
    return d;
}

}  // namespace

bool Within(const std::optional<double>& target, double value, double tolerance) {
    // A hair over the tolerance still counts: the figures are sums of doubles.
    return !target || std::abs(value - *target) <= tolerance + 1e-9;
}

MachineTables WithStrips(const MachineTables& t, std::vector<std::vector<int>> strips) {
    Sorvo::MachineModel model = t.Model();
    model.strips = std::move(strips);
    return t.WithModel(std::move(model));
}

TuneFigures SheetFigures(const MachineTables& t, const TuneTargets& targets, unsigned threads) {
    TuneFigures f;
    if (!t.Evaluated() && !targets.NeedsSpins()) {
        // Plain lines: the coin return is the line return with the free spins it leads to.
        const LineMaths line = ExactLineMaths(t);
        const double freeSpins = line.freeSpinsPerLine * static_cast<double>(t.Lines());
        f.bounded = freeSpins < 1.0;
        f.coinReturn = f.bounded ? line.payPercent / (1.0 - freeSpins) : 0.0;
        return f;
    }
    ParSheetOptions options;
    options.threads = threads;
    if (!Enumerates(t, options))
        throw std::runtime_error(
            "its spin figures would be simulated, not exact: only --return can be tuned on it");
    const ParSheet sheet = MakeParSheet(t, options);
    f.bounded = sheet.figures.freeSpinsEnd;
    f.coinReturn = sheet.figures.coinReturn;
    f.hitPercent = sheet.figures.hitFrequency * 100.0;
    f.volatility = sheet.figures.volatility90;
    return f;
}

bool ScoredQuickly(const MachineTables& t, const TuneTargets& targets) {
    return t.Evaluated() ? WaysFactorise(t.Model()) : !targets.NeedsSpins();
}

namespace {

// A ways machine's coin return, hit frequency and volatility index from its reels one by one, the
// returns derived as the par sheet derives them.
TuneFigures WaysTuneFigures(const MachineTables& t) {
    const WaysFigures w = WaysMaths(t.Model());
    Figures f;
    f.lineReturn = w.lineReturn;
    f.scatterPayReturn = w.scatterPayReturn;
    f.freeSpinsPerSpin = w.freeSpinsPerSpin;
    f.roundTriggerRate = w.roundTriggerRate;
    const Sorvo::FreeSpinRound& round = t.Model().features.freeSpinRound;
    if (round.On()) DeriveRound(f, round);
    DeriveReturns(f);
    TuneFigures out;
    out.bounded = f.freeSpinsEnd && std::isfinite(f.coinReturn);
    out.coinReturn = out.bounded ? f.coinReturn : 0.0;
    out.hitPercent = 100.0 * w.hitFrequency;
    out.volatility = kZ90 * w.standardDeviation;  // at 90 %, as the sheet's
    return out;
}

}  // namespace

TuneFigures MeasureFigures(const MachineTables& t, const TuneTargets& targets, unsigned threads) {
    if (t.Evaluated() && ScoredQuickly(t, targets)) return WaysTuneFigures(t);
    return SheetFigures(t, targets, threads);
}

bool Met(const TuneFigures& f, const TuneTargets& targets) {
    return f.bounded && Within(targets.coinReturn, f.coinReturn, kReturnTolerance) &&
           Within(targets.hitPercent, f.hitPercent, kHitTolerance) &&
           Within(targets.volatility, f.volatility, kVolatilityTolerance);
}

TuneResult TuneStrips(const MachineTables& t, const TuneTargets& targets,
                      const TuneOptions& options) {
    TuneResult r;
    r.strips = t.Strips();
    r.before = MeasureFigures(t, targets, options.threads);
    r.after = r.before;
    // Unless scored quickly, the figures are measured by the whole par sheet, every one in it.
    const bool quick = ScoredQuickly(t, targets);
    r.beforeBySheet = r.afterBySheet = !quick;
    r.evaluations = 1;
    double best = Distance(r.before, targets);

    // The symbols a strip may take: those some strip already shows (no bonus symbol appears
    // where the designer put none).
    std::vector<int> symbols;
    for (const auto& strip : r.strips)
        for (int s : strip)
            if (std::find(symbols.begin(), symbols.end(), s) == symbols.end()) symbols.push_back(s);
    std::sort(symbols.begin(), symbols.end());

    std::mt19937_64 rng(options.seed);
    auto pick = [&](size_t n) {
        return static_cast<size_t>(std::uniform_int_distribution<uint64_t>(0, n - 1)(rng));
    };
    // Swaps change nothing the line maths see: with only the return asked on plain lines, every
    // change is another symbol.
    const bool swaps = t.Evaluated() || targets.NeedsSpins();
    // Changes that alter nothing are drawn again, but not forever (a machine of one symbol).
    // One change to strips; false when the one drawn would change nothing or is not allowed.
    auto change = [&](std::vector<std::vector<int>>& strips) {
        auto& strip = strips[pick(strips.size())];
        const size_t at = pick(strip.size());
        if (!swaps || pick(2) == 0) {
            // Another symbol at one position: the symbol counts change. A symbol's last copy on a
            // reel stays, so no pay-table entry that could be paid becomes dead.
            if (std::count(strip.begin(), strip.end(), strip[at]) == 1) return false;
            std::vector<int> others;
            for (int s : symbols)
                if (s != strip[at]) others.push_back(s);
            if (others.empty()) return false;
            strip[at] = others[pick(others.size())];
            return true;
        }
        // Two positions of a reel swapped: the counts stay, the neighbours change.
        const size_t other = pick(strip.size());
        if (strip[other] == strip[at]) return false;
        std::swap(strip[at], strip[other]);
        return true;
    };
    // Once many candidates in a row fail to come closer, the strips sit where no single change
    // helps: candidates then make up to four changes at once, to step over that.
    int failures = 0;
    for (int64_t draws = 0; !Met(r.after, targets) && r.evaluations < options.maxEvaluations &&
                            draws < int64_t{100} * options.maxEvaluations;
         ++draws) {
        std::vector<std::vector<int>> candidate = r.strips;
        const size_t most = 1 + static_cast<size_t>(std::min(3, failures / 40));
        const size_t changes = most == 1 ? 1 : 1 + pick(most);
        bool changed = false;
        for (size_t k = 0; k < changes; ++k) changed |= change(candidate);
        if (!changed || candidate == r.strips) continue;
        const TuneFigures f = MeasureFigures(WithStrips(t, candidate), targets, options.threads);
        ++r.evaluations;
        const double d = Distance(f, targets);
        ++failures;
        if (d < best) {
            best = d;
            r.strips = std::move(candidate);
            r.after = f;
            failures = 0;
        }
    }
    // The figures from the reels agree with the par sheet's to rounding; the strips found are
    // still measured by the sheet itself.
    if (quick && t.Evaluated()) {
        r.after = SheetFigures(WithStrips(t, r.strips), targets, options.threads);
        r.afterBySheet = true;
    }
    r.met = Met(r.after, targets);
    return r;
}

}  // namespace report
