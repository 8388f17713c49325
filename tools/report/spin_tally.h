#pragma once
// Sums over spins (every stop combination once, or simulated spins) from which the par sheet's
// figures follow, and the figures themselves. A spin here is one spin with every line selected at
// a line bet of 1, so its total bet is the number of lines.
#include <cstdint>
#include <vector>

#include "tools/report/machine_tables.h"

namespace report {

// Bands of one spin's coin win in multiples of the total bet: 0, (0, 1], (1, 5], (5, 20],
// (20, 100], above 100.
constexpr int kWinBands = 6;
extern const char* const kWinBandNames[kWinBands];

struct Tally {
    explicit Tally(size_t lines = 0) : lines(lines), outcomes(2 * (lines + 1), 0) {}

    size_t lines;
    uint64_t spins = 0;
    uint64_t hits = 0;          // any line win or a scatter win
    uint64_t scatters = 0;      // scatter wins
    uint64_t freeSpinWins = 0;  // spins that won free spins
    uint64_t coins = 0;         // line wins, unmultiplied
    uint64_t freeSpins = 0;     // free spins won
    uint64_t levelUps = 0;      // simulated runs only: levels reached along the run
    double coinsSquared = 0;    // sum of coins^2 per spin
    uint64_t bands[kWinBands] = {};
    int64_t maxCoins = 0;
    // [winningLines * 2 + scatter]: how often a spin credits that many lines, with or without a
    // scatter win: what the level progress follows.
    std::vector<uint64_t> outcomes;

    void Add(const SpinValue& v) {
        ++spins;
        const bool hit = v.winningLines > 0 || v.scatter;
        hits += hit;
        scatters += v.scatter;
        freeSpinWins += v.freeSpins > 0;
        coins += static_cast<uint64_t>(v.coins);
        freeSpins += static_cast<uint64_t>(v.freeSpins);
        coinsSquared += static_cast<double>(v.coins) * static_cast<double>(v.coins);
        ++bands[Band(v.coins)];
        if (v.coins > maxCoins) maxCoins = v.coins;
        ++outcomes[static_cast<size_t>(v.winningLines) * 2 + v.scatter];
    }
    void Merge(const Tally& o);

    int Band(int64_t c) const {
        const auto bet = static_cast<int64_t>(lines);
        if (c <= 0) return 0;
        if (c <= bet) return 1;
        if (c <= 5 * bet) return 2;
        if (c <= 20 * bet) return 3;
        if (c <= 100 * bet) return 4;
        return 5;
    }
};

// Every figure of the par sheet; returns in percent of the total bet.
struct Figures {
    double lineReturn = 0;        // line wins of one spin
    double levelUpReturn = 0;     // level-up rewards per spin, under the level progress rules
    double freeSpinsPerSpin = 0;  // expected free spins won by one spin
    bool freeSpinsEnd = true;     // false when a spin wins one free spin or more on average
    double freeSpinReturn = 0;    // what the free spins a paid spin leads to return
    double coinReturn = 0;        // line wins with their free spins, per paid spin
    double totalReturn = 0;       // coins and level-up rewards with free spins, per paid spin
    double hitFrequency = 0, scatterFrequency = 0, freeSpinFrequency = 0;  // fractions
    double maxWin = 0;                                                     // coins of one spin
    double bands[kWinBands] = {};                                          // fractions
    double standardDeviation = 0;  // of one spin's coin win, in total bets
    double volatility90 = 0, volatility95 = 0;
};

// Fills the returns that follow from a spin's line return, level-up return and free spins.
void DeriveReturns(Figures& f);

// levelUpsPerSpin: the long-run rate of level-ups per spin (free spins included).
Figures FiguresOf(const Tally& t, double levelUpsPerSpin, int levelUpReward);

// The outcome fractions of a tally, in its outcomes order.
std::vector<double> OutcomeFractions(const Tally& t);

}  // namespace report
