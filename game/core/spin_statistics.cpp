/*
 * Adds up spin records into running totals and per-reel stop counts, then measures how evenly a
 * reel's stops were drawn. The constructor makes one row of counters per reel and Add fills them
 * spin by spin. StopFit can be asked at any point and reads a row together with the spin total,
 * leaving the tail probability to UpperGammaQ.
 */
#include "game/core/spin_statistics.h"

#include <cmath>

namespace Sorvo {

SpinStatistics::SpinStatistics(std::vector<int> stripLengths) {
    // A length of zero or less gives an empty row, so later reels keep their index; Add counts no
    // stop for such a reel and StopFit returns the default fit.
    for (int n : stripLengths) stopCounts.emplace_back(static_cast<size_t>(n > 0 ? n : 0), 0);
}

void SpinStatistics::Add(const SpinResult& spin, int64_t rewards) {
    ++spins;
    for (size_t r = 0; r < spin.stops.size() && r < stopCounts.size(); ++r) {
        const int stop = spin.stops[r];
        if (stop >= 0 && static_cast<size_t>(stop) < stopCounts[r].size()) ++stopCounts[r][stop];
    }
    if (spin.AnyWin()) ++winningSpins;
    lineWins += static_cast<int64_t>(spin.lineWins.size());
    lineCoins += spin.lineCoins;
    if (spin.scatterWin) ++scatterWins;
    bets += spin.bet;
    credits += spin.credit;
    levelRewards += rewards;
    freeSpinsWon += spin.freeSpins;
    roundSpinsWon += spin.roundSpins;
    if (spin.freeSpinUsed) ++freeSpinsUsed;
}

SpinStatistics::ReelFit SpinStatistics::StopFit(size_t reel) const {
    ReelFit fit;
    const auto& counts = stopCounts[reel];
    if (counts.empty()) return fit;
    // With 10 spins on a two-stop reel counted 6 and 4, expected is 5, chiSquare is 1/5 + 1/5 =
    // 0.4 and degreesOfFreedom is 1.
    const double expected = static_cast<double>(spins) / static_cast<double>(counts.size());
    for (int64_t c : counts) {
        const double diff = static_cast<double>(c) - expected;
        if (expected > 0) fit.chiSquare += diff * diff / expected;
    }
    fit.degreesOfFreedom = static_cast<int>(counts.size()) - 1;
    fit.p = fit.degreesOfFreedom > 0 && spins > 0
                ? UpperGammaQ(fit.degreesOfFreedom / 2.0, fit.chiSquare / 2.0)
                : 1.0;
    return fit;
}

// Series below a + 1, continued fraction (Lentz) above.
double UpperGammaQ(double a, double x) {
    if (x <= 0) return 1;
    const double logPrefix = -x + a * std::log(x) - std::lgamma(a);
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * 1e-15; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        // The series sums the lower tail, so the upper one is its complement.
        return 1 - sum * std::exp(logPrefix);
    }
    const double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        // Keeps d and c away from zero, since both are divided by.
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-15) break;
    }
    return std::exp(logPrefix) * h;
}

}  // namespace Sorvo
