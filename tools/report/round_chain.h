#pragma once
// The free-spin round as a Markov chain over the spins it has left, 0 .. cap: each round spin uses
// one, and one that shows the round's scatters again adds its spins, never past the cap. Every
// spin retriggers alike (the same reels), so the round's expected length follows from that one
// probability, solved exactly; its coins are then the length times a spin's (Wald's identity:
// whether a spin is played depends only on the spins before it).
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

}  // namespace report
