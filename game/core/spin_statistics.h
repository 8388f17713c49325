#pragma once
// Figures over a run of spins, read from the spins' records: how often each stop position was
// drawn (with a chi-square test of uniformity per reel), what the spins won, and the coin ledger
// that must balance (bets taken, line wins credited, level-up rewards).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/spin_result.h"

namespace Sorvo {

class SpinStatistics {
public:
    // stripLengths: per reel, the number of stop positions.
    explicit SpinStatistics(std::vector<int> stripLengths);

    // One finished spin; levelRewards are the coins its level-ups granted.
    void Add(const SpinResult& spin, int64_t levelRewards);

    int64_t spins = 0;
    int64_t winningSpins = 0;
    int64_t lineWins = 0;
    int64_t lineCoins = 0;  // unmultiplied
    int64_t scatterWins = 0;
    int64_t bets = 0;          // coins taken
    int64_t credits = 0;       // line wins credited (times the line bet when so configured)
    int64_t levelRewards = 0;  // coins of level-ups
    int64_t freeSpinsWon = 0;
    int64_t freeSpinsUsed = 0;  // free spins and free-spin round spins taken
    int64_t roundSpinsWon = 0;  // spins of free-spin rounds started or added (before their cap)
    std::vector<std::vector<int64_t>> stopCounts;  // [reel][stop position]

    // balance after = before - bets + credits + rewards.
    bool Conserved(int64_t before, int64_t after) const {
        return after == before - bets + credits + levelRewards;
    }

    struct ReelFit {
        double chiSquare = 0;
        int degreesOfFreedom = 0;
        double p = 1;  // chance of a chi-square at least this large with uniform draws
    };
    ReelFit StopFit(size_t reel) const;
};

// Q(a, x), the upper regularized incomplete gamma function: the chance that a chi-square variable
// with 2a degrees of freedom exceeds 2x.
double UpperGammaQ(double a, double x);

}  // namespace Sorvo
