#pragma once
// Exact figures of a ways machine from each reel on its own. Its reels stop independently, and a
// symbol's ways win depends on the reels only through which of them show it (or, from the second
// on, a wild) and, on the reels its entry spans, how many ways each gives (a wild's multiplier
// counted per wild; an expanding wild fills its reel first). So the expected coins of a symbol
// are a sum over its run lengths of products over reels of per-reel expectations, the scatters'
// count a convolution of the reels' counts, two wins' product (for the spread) again a
// product over reels, and a spin without any win a walk over the reels
// keeping which symbols still run on: figures in a fraction of a millisecond, where every stop
// combination through the evaluation takes seconds. They agree with the par sheet's to rounding.
#include "game/core/machine_model.h"

namespace report {

struct WaysFigures {
    double lineReturn = 0;         // ways wins with the wilds' multipliers, percent of the bet
    double scatterPayReturn = 0;   // percent of the bet
    double freeSpinsPerSpin = 0;   // pay-table free spins
    double roundTriggerRate = 0;   // share of spins that start the free-spin round
    double hitFrequency = 0;       // share of spins with any win, as the par sheet counts it
    double standardDeviation = 0;  // of one spin's coin win (ways wins and scatter pay), in bets
};

// Whether a machine's figures factorise so: a ways machine none of whose wins can reach the
// evaluation's cap on one win's coins.
bool WaysFactorise(const Sorvo::MachineModel& m);

// The figures of a machine that WaysFactorise, for a spin outside a round at a bet of 1.
WaysFigures WaysMaths(const Sorvo::MachineModel& m);

}  // namespace report
