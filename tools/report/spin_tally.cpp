/*
 * Pools the sums of many spins and turns them into the par sheet's returns, frequencies and
 * spread. Merge joins tallies; FiguresOf divides the pooled sums by the spin count and passes the
 * per-spin rates to DeriveReturns, which extends them to the free spins that follow. The level-up
 * rate comes from the caller, not from the tally's levelUps.
 */
#include "tools/report/spin_tally.h"

#include <cmath>
#include <limits>

namespace report {

// Indexed by what Tally::Band returns, so the order here must match its cases.
const char* const kWinBandNames[kWinBands] = {"0",         "up to 1x",    "1x to 5x",
                                              "5x to 20x", "20x to 100x", "above 100x"};

// Leaves lines alone: both tallies must have the same line count, since Band and FiguresOf scale
// by it.
void Tally::Merge(const Tally& o) {
    spins += o.spins;
    hits += o.hits;
    scatters += o.scatters;
    freeSpinWins += o.freeSpinWins;
    coins += o.coins;
    freeSpins += o.freeSpins;
    levelUps += o.levelUps;
    coinsSquared += o.coinsSquared;
    for (int b = 0; b < kWinBands; ++b) bands[b] += o.bands[b];
    if (o.maxCoins > maxCoins) maxCoins = o.maxCoins;
    if (outcomes.size() < o.outcomes.size()) outcomes.resize(o.outcomes.size(), 0);
    for (size_t i = 0; i < o.outcomes.size(); ++i) outcomes[i] += o.outcomes[i];
}

std::vector<double> OutcomeFractions(const Tally& t) {
    std::vector<double> q(t.outcomes.size(), 0.0);
    if (t.spins == 0) return q;
    for (size_t i = 0; i < q.size(); ++i)
        q[i] = static_cast<double>(t.outcomes[i]) / static_cast<double>(t.spins);
    return q;
}

// Needs lineReturn, levelUpReturn and freeSpinsPerSpin set first. With 80, 4 and 0.2, a paid spin
// leads to 1.25 spins: freeSpinReturn is 21, coinReturn 100 and totalReturn 105.
void DeriveReturns(Figures& f) {
    // Free spins play the same reels: a paid spin leads to 1 + F + F^2 + ... = 1 / (1 - F) spins.
    f.freeSpinsEnd = f.freeSpinsPerSpin < 1.0;
    const double spinsPerPaidSpin =
        f.freeSpinsEnd ? 1.0 / (1.0 - f.freeSpinsPerSpin) : std::numeric_limits<double>::infinity();
    const double perSpin = f.lineReturn + f.levelUpReturn;
    // The tests for a positive return matter when free spins never end: zero times infinity would
    // be NaN.
    f.freeSpinReturn = perSpin > 0 ? perSpin * (spinsPerPaidSpin - 1.0) : 0.0;
    f.coinReturn = f.lineReturn > 0 ? f.lineReturn * spinsPerPaidSpin : 0.0;
    f.totalReturn = perSpin > 0 ? perSpin * spinsPerPaidSpin : 0.0;
}

Figures FiguresOf(const Tally& t, double levelUpsPerSpin, int levelUpReward) {
    Figures f;
    if (t.spins == 0 || t.lines == 0) return f;
    const double n = static_cast<double>(t.spins);
    const double bet = static_cast<double>(t.lines);
    const double meanCoins = static_cast<double>(t.coins) / n;
    f.lineReturn = 100.0 * meanCoins / bet;
    // A reward below 1 raises the level without coins.
    f.levelUpReturn = levelUpReward >= 1 ? 100.0 * levelUpsPerSpin * levelUpReward / bet : 0.0;
    f.freeSpinsPerSpin = static_cast<double>(t.freeSpins) / n;
    DeriveReturns(f);
    f.hitFrequency = static_cast<double>(t.hits) / n;
    f.scatterFrequency = static_cast<double>(t.scatters) / n;
    f.freeSpinFrequency = static_cast<double>(t.freeSpinWins) / n;
    f.maxWin = static_cast<double>(t.maxCoins);
    for (int b = 0; b < kWinBands; ++b) f.bands[b] = static_cast<double>(t.bands[b]) / n;
    const double meanSquare = t.coinsSquared / n;
    // Rounding can push the difference slightly below zero when wins hardly vary, and its square
    // root would be NaN.
    const double variance = std::max(0.0, meanSquare - meanCoins * meanCoins);
    f.standardDeviation = std::sqrt(variance) / bet;
    // The volatility index: the two-sided normal quantile times the standard deviation of one
    // spin, so that the return over n spins lies within +-VI / sqrt(n) of its mean that often.
    f.volatility90 = 1.6448536269514722 * f.standardDeviation;
    f.volatility95 = 1.959963984540054 * f.standardDeviation;
    return f;
}

}  // namespace report
