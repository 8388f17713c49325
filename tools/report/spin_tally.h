#pragma once
// Sums over spins (every stop combination once, or simulated spins) from which the par sheet's
// figures follow, and the figures themselves. A spin here is one spin with every line selected at
// a line bet of 1 (on a ways machine: a bet of 1), outside any free-spin round; its total bet is
// the machine's TotalBet().
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/core/machine_model.h"
#include "tools/report/machine_tables.h"

namespace report {

// Bands of one spin's coin win in multiples of the total bet: 0, (0, 1], (1, 5], (5, 20],
// (20, 100], above 100.
constexpr int kWinBands = 6;
extern const char* const kWinBandNames[kWinBands];

struct Tally {
    Tally() = default;
    Tally(int64_t bet, size_t maxWins) : bet(bet), outcomes(2 * (maxWins + 1), 0) {}
    explicit Tally(const MachineTables& t) : Tally(t.TotalBet(), t.MaxWins()) {
        if (t.Evaluated()) symbolCoins.assign(static_cast<size_t>(t.SymbolCount()), 0);
    }

    int64_t bet = 0;  // coins of a spin
    uint64_t spins = 0;
    uint64_t hits = 0;            // any win: a line or ways win, the scatter rule, a scatter pay or
                                  // a round's start
    uint64_t coinHits = 0;        // spins that win coins
    uint64_t scatters = 0;        // scatter wins
    uint64_t freeSpinWins = 0;    // spins that won free spins
    uint64_t coins = 0;           // line wins and scatter pays at a multiplier of 1
    uint64_t scatterCoins = 0;    // of which scatter pays
    uint64_t freeSpins = 0;       // free spins won (pay-table entries)
    uint64_t roundTriggers = 0;   // spins whose scatters start (or, inside a round, add to) one
    uint64_t levelUps = 0;        // simulated runs only: levels reached along the run
    double coinsSquared = 0;      // sum of coins^2 per spin
    double freeSpinsSquared = 0;  // sum of free spins^2 per spin
    double coinsTimesFreeSpins = 0;   // sum of coins x free spins per spin
    uint64_t coinsOnTrigger = 0;      // coins of the spins counted in roundTriggers
    uint64_t freeSpinsOnTrigger = 0;  // free spins of the same
    uint64_t bands[kWinBands] = {};
    int64_t maxCoins = 0;
    // [winningLines * 2 + scatter]: how often a spin credits that many lines, with or without a
    // scatter win: what the level progress follows.
    std::vector<uint64_t> outcomes;
    // Evaluated machines: line or ways coins per symbol that leads the win (the designed symbol
    // of its first cell; wild variants keep it there).
    std::vector<uint64_t> symbolCoins;

    // Simulated runs of a machine with a free-spin round, played out: spins outside and inside
    // rounds (spins = baseSpins + roundSpins), rounds started outside, what round spins credited
    // (at the round's multiplier) and the levels reached on them.
    bool playedOut = false;
    uint64_t baseSpins = 0, rounds = 0, roundSpins = 0, roundCoins = 0, roundLevelUps = 0;
    // The same runs by paid game, a spin outside a round with the round it starts: what each
    // credited in all and the free spins it won, summed, squared and multiplied.
    uint64_t games = 0, gameCoins = 0, gameFreeSpins = 0;
    double gameCoinsSquared = 0, gameFreeSpinsSquared = 0, gameCoinsTimesFreeSpins = 0;

    void Add(const SpinValue& v) {
        ++spins;
        hits += v.Hit();
        coinHits += v.Total() > 0;
        scatters += v.scatter;
        freeSpinWins += v.freeSpins > 0;
        const int64_t c = v.Total();
        coins += static_cast<uint64_t>(c);
        scatterCoins += static_cast<uint64_t>(v.scatterCoins);
        freeSpins += static_cast<uint64_t>(v.freeSpins);
        const bool trigger = v.roundSpins > 0;
        roundTriggers += trigger;
        coinsOnTrigger += trigger ? static_cast<uint64_t>(c) : 0;
        freeSpinsOnTrigger += trigger ? static_cast<uint64_t>(v.freeSpins) : 0;
        coinsSquared += static_cast<double>(c) * static_cast<double>(c);
        freeSpinsSquared += static_cast<double>(v.freeSpins) * static_cast<double>(v.freeSpins);
        coinsTimesFreeSpins += static_cast<double>(c) * static_cast<double>(v.freeSpins);
        ++bands[Band(c)];
        maxCoins = std::max(maxCoins, c);
        ++outcomes[static_cast<size_t>(v.winningLines) * 2 + v.scatter];
    }
    // n spins that win nothing at all, as n calls of Add would count them: every other sum would
    // add zero (0.0 to the sums of squares, which leaves them as they are), so they can be counted
    // apart and folded in at any time.
    void AddQuiet(uint64_t n) {
        spins += n;
        bands[0] += n;
        outcomes[0] += n;
    }
    // The wins of an evaluated spin by the symbol each leads with.
    void AddSymbols(const Sorvo::SpinResult& r) {
        for (const Sorvo::LineWinRecord& w : r.lineWins)
            if (!w.symbols.empty() && w.symbols[0] >= 0 &&
                static_cast<size_t>(w.symbols[0]) < symbolCoins.size())
                symbolCoins[static_cast<size_t>(w.symbols[0])] += static_cast<uint64_t>(w.coins);
    }
    void AddGame(int64_t gameCredit, int64_t gameSpins) {
        ++games;
        gameCoins += static_cast<uint64_t>(gameCredit);
        gameFreeSpins += static_cast<uint64_t>(gameSpins);
        const double c = static_cast<double>(gameCredit), f = static_cast<double>(gameSpins);
        gameCoinsSquared += c * c;
        gameFreeSpinsSquared += f * f;
        gameCoinsTimesFreeSpins += c * f;
    }
    void Merge(const Tally& o);

    // Counted without branches (a win's band is not foreseeable): with c > 0 and bet >= 0 the
    // bands' bounds rise, so the band is the number of bounds c is above.
    int Band(int64_t c) const {
        if (c <= 0) return 0;
        if (bet < 0) return 5;
        return 1 + (c > bet) + (c > 5 * bet) + (c > 20 * bet) + (c > 100 * bet);
    }
};

// The volatility index is the standard deviation times the normal quantile of its confidence.
inline constexpr double kZ90 = 1.6448536269514722, kZ95 = 1.959963984540054;

// Every figure of the par sheet; returns in percent of the total bet.
struct Figures {
    double lineReturn = 0;        // line (or ways) wins of one spin
    double scatterPayReturn = 0;  // scatter pays of one spin
    double levelUpReturn = 0;     // level-up rewards per spin, under the level progress rules
    double levelUpsPerSpin = 0;   // the levels reached per spin, whatever the reward
    double freeSpinsPerSpin = 0;  // expected free spins won by one spin
    bool freeSpinsEnd = true;     // false when a spin leads to one free spin or more on average
    double freeSpinReturn = 0;    // what the free spins a paid spin leads to return
    double freeSpinCoinReturn = 0, freeSpinLevelUpReturn = 0;  // of which coins, level-up rewards
    double coinReturn = 0;   // line wins and scatter pays with their free spins and rounds
    double totalReturn = 0;  // coins and level-up rewards with free spins and rounds
    double hitFrequency = 0, scatterFrequency = 0, freeSpinFrequency = 0;  // fractions
    double coinHitFrequency = 0;                                           // spins that win coins
    double hitOdds = 0, coinHitOdds = 0;                                   // 1 in so many spins
    double maxWin = 0;                                                     // coins of one spin
    double bands[kWinBands] = {};                                          // fractions
    double standardDeviation = 0;  // of one spin's coin win, in total bets
    // Of a paid game: the paid spin with the round it starts, the free spins they win and theirs
    // in turn; infinite when the round never ends.
    double paidGameDeviation = 0, paidGameVolatility90 = 0, paidGameVolatility95 = 0;
    double volatility90 = 0, volatility95 = 0;

    // The free-spin round: the share of spins outside one that start it, its spins (with
    // retriggers), what it credits in total bets, and what the rounds a paid spin starts return
    // (their coins and level-up rewards), in percent of the total bet.
    double roundTriggerRate = 0, roundLength = 0, roundValue = 0, roundReturn = 0;
    // Per spin outside a round: round spins, their coins and their level-up rewards (percent of
    // the total bet); what DeriveReturns folds in.
    double roundSpinsPerSpin = 0, roundCoinReturn = 0, roundLevelUpReturn = 0;
};

// Fills the returns that follow from a spin's line, scatter-pay and level-up returns, its free
// spins and the round spins it leads to.
void DeriveReturns(Figures& f);

// The round's figures (length, value, its spins and their returns per spin) from its trigger rate
// and a spin's line, scatter-pay and level-up returns, before DeriveReturns.
void DeriveRound(Figures& f, const Sorvo::FreeSpinRound& round);

// levelUpsPerSpin: the long-run rate of level-ups per spin (free spins included); round: the
// machine's free-spin round, whose length an exact tally's trigger rate gives (a played-out tally
// measures it).
Figures FiguresOf(const Tally& t, double levelUpsPerSpin, int levelUpReward,
                  const Sorvo::FreeSpinRound& round = {});

// The outcome fractions of a tally, in its outcomes order.
std::vector<double> OutcomeFractions(const Tally& t);

}  // namespace report
