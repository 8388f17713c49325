#pragma once
// The free-spin round as a Markov chain over the spins it has left, 0 .. cap: each round spin uses
// one, and one that shows the round's scatters again adds its spins, never past the cap. Every
// spin retriggers alike (the same reels), so the round's expected length follows from that one
// probability, solved exactly; its coins are then the length times a spin's (Wald's identity:
// whether a spin is played depends only on the spins before it). The spread of what a round
// credits needs more than that one probability: how a spin's coins and free spins go with its
// retrigger.
#include <vector>

#include "game/core/machine_model.h"

namespace report {

// Spins a round has left after one of its spins, played with left spins left.
int SpinsLeftAfter(const Sorvo::FreeSpinRound& round, int left, bool retriggered);

// Expected spins still to play with n spins left, for n = 0 .. cap; retrigger: the probability
// that a spin adds spins.
std::vector<double> RoundLengths(const Sorvo::FreeSpinRound& round, double retrigger);

// Expected spins of a round from its start (round.spins left), retriggers included.
double RoundLength(const Sorvo::FreeSpinRound& round, double retrigger);

// One spin's moments, at a multiplier of 1: coins C, free spins F and I, whether it starts (or
// adds to) a round, each an expectation over the spin.
struct SpinMoments {
    double retrigger = 0;         // E[I]
    double coins = 0, spins = 0;  // E[C], E[F]
    double coinsSquared = 0;      // E[C^2]
    double spinsSquared = 0;      // E[F^2]
    double coinsTimesSpins = 0;   // E[C F]
    double coinsOnRetrigger = 0;  // E[C I]
    double spinsOnRetrigger = 0;  // E[F I]
};

// What one round credits from its start, Y (coins at the round's multiplier) and Z (free spins
// won in it): E[Y], E[Z], E[Y^2], E[Z^2], E[Y Z]. Infinite when the round never ends.
struct RoundMoments {
    double coins = 0, spins = 0;
    double coinsSquared = 0, spinsSquared = 0, coinsTimesSpins = 0;
};
RoundMoments RoundTotals(const Sorvo::FreeSpinRound& round, const SpinMoments& spin);

}  // namespace report
