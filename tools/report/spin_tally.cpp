#include "tools/report/spin_tally.h"

#include <cmath>
#include <limits>

#include "tools/report/round_chain.h"

namespace report {

// Indexed by what Tally::Band returns, so the order here must match its cases.
const char* const kWinBandNames[kWinBands] = {"0",         "up to 1x",    "1x to 5x",
                                              "5x to 20x", "20x to 100x", "above 100x"};

void Tally::Merge(const Tally& o) {
    spins += o.spins;
    hits += o.hits;
    coinHits += o.coinHits;
    scatters += o.scatters;
    freeSpinWins += o.freeSpinWins;
    coins += o.coins;
    scatterCoins += o.scatterCoins;
    freeSpins += o.freeSpins;
    roundTriggers += o.roundTriggers;
    levelUps += o.levelUps;
    coinsSquared += o.coinsSquared;
    freeSpinsSquared += o.freeSpinsSquared;
    coinsTimesFreeSpins += o.coinsTimesFreeSpins;
    coinsOnTrigger += o.coinsOnTrigger;
    freeSpinsOnTrigger += o.freeSpinsOnTrigger;
    for (int b = 0; b < kWinBands; ++b) bands[b] += o.bands[b];
    if (o.maxCoins > maxCoins) maxCoins = o.maxCoins;
    if (outcomes.size() < o.outcomes.size()) outcomes.resize(o.outcomes.size(), 0);
    for (size_t i = 0; i < o.outcomes.size(); ++i) outcomes[i] += o.outcomes[i];
    if (symbolCoins.size() < o.symbolCoins.size()) symbolCoins.resize(o.symbolCoins.size(), 0);
    for (size_t i = 0; i < o.symbolCoins.size(); ++i) symbolCoins[i] += o.symbolCoins[i];
    playedOut |= o.playedOut;
    baseSpins += o.baseSpins;
    rounds += o.rounds;
    roundSpins += o.roundSpins;
    roundCoins += o.roundCoins;
    roundLevelUps += o.roundLevelUps;
    games += o.games;
    gameCoins += o.gameCoins;
    gameFreeSpins += o.gameFreeSpins;
    gameCoinsSquared += o.gameCoinsSquared;
    gameFreeSpinsSquared += o.gameFreeSpinsSquared;
    gameCoinsTimesFreeSpins += o.gameCoinsTimesFreeSpins;
}

std::vector<double> OutcomeFractions(const Tally& t) {
    std::vector<double> q(t.outcomes.size(), 0.0);
    if (t.spins == 0) return q;
    for (size_t i = 0; i < q.size(); ++i)
        q[i] = static_cast<double>(t.outcomes[i]) / static_cast<double>(t.spins);
    return q;
}

void DeriveReturns(Figures& f) {
    // Free spins play the same reels, and so do the round's spins: a spin outside a round leads to
    // 1 + R round spins and F (1 + R) free spins; each of those again, so a paid spin leads to
    // 1 + F' + F'^2 + ... = 1 / (1 - F') spins outside a round, F' = F (1 + R).
    const double freeSpinsPerBase = f.freeSpinsPerSpin * (1.0 + f.roundSpinsPerSpin);
    f.freeSpinsEnd = freeSpinsPerBase < 1.0;
    const double spinsPerPaidSpin =
        f.freeSpinsEnd ? 1.0 / (1.0 - freeSpinsPerBase) : std::numeric_limits<double>::infinity();
    f.roundReturn = f.roundCoinReturn + f.roundLevelUpReturn;
    const double coins = f.lineReturn + f.scatterPayReturn;
    const double perSpin = coins + f.levelUpReturn + f.roundReturn;
    f.freeSpinReturn = perSpin > 0 ? perSpin * (spinsPerPaidSpin - 1.0) : 0.0;
    // The same, apart: the coins the free spins win, and the level-up rewards they bring.
    f.freeSpinCoinReturn = coins + f.roundCoinReturn > 0
                               ? (coins + f.roundCoinReturn) * (spinsPerPaidSpin - 1.0)
                               : 0.0;
    f.freeSpinLevelUpReturn = f.freeSpinReturn - f.freeSpinCoinReturn;
    f.coinReturn = coins > 0 ? (coins + f.roundCoinReturn) * spinsPerPaidSpin : 0.0;
    f.totalReturn = perSpin > 0 ? perSpin * spinsPerPaidSpin : 0.0;
}

void DeriveRound(Figures& f, const Sorvo::FreeSpinRound& round) {
    // Every spin starts (or adds to) a round alike, so the round's length follows from the trigger
    // rate alone, and each of its spins pays the round's multiplier times a spin.
    f.roundLength = RoundLength(round, f.roundTriggerRate);
    f.roundSpinsPerSpin = f.roundTriggerRate * f.roundLength;
    const double spinCoins = f.lineReturn + f.scatterPayReturn;
    f.roundValue = round.multiplier * f.roundLength * spinCoins / 100.0;
    f.roundCoinReturn = f.roundSpinsPerSpin * round.multiplier * spinCoins;
    f.roundLevelUpReturn = f.roundSpinsPerSpin * f.levelUpReturn;
}

namespace {

// A paid game T is its spin with the round it starts (coins H, free spins K) plus a paid game for
// each of the K free spins, so with mu = E[H] / (1 - E[K]):
// Var T = (Var H + mu^2 Var K + 2 mu Cov(H, K)) / (1 - E[K]). H = C + I Y, K = F + I Z for the
// spin's coins C, free spins F and round start I, and the round's coins Y and free spins Z, which
// follow the round's own spins only; a played-out run measures H and K game by game.
void PaidGameSpread(const Tally& t, const Sorvo::FreeSpinRound& round, Figures& f) {
    double h = 0, k = 0, hh = 0, kk = 0, hk = 0;  // E[H], E[K], E[H^2], E[K^2], E[H K]
    if (t.playedOut) {
        if (t.games == 0) return;
        const double g = static_cast<double>(t.games);
        h = static_cast<double>(t.gameCoins) / g;
        k = static_cast<double>(t.gameFreeSpins) / g;
        hh = t.gameCoinsSquared / g;
        kk = t.gameFreeSpinsSquared / g;
        hk = t.gameCoinsTimesFreeSpins / g;
    } else {
        const double n = static_cast<double>(t.spins);
        SpinMoments s;
        s.retrigger = static_cast<double>(t.roundTriggers) / n;
        s.coins = static_cast<double>(t.coins) / n;
        s.spins = static_cast<double>(t.freeSpins) / n;
        s.coinsSquared = t.coinsSquared / n;
        s.spinsSquared = t.freeSpinsSquared / n;
        s.coinsTimesSpins = t.coinsTimesFreeSpins / n;
        s.coinsOnRetrigger = static_cast<double>(t.coinsOnTrigger) / n;
        s.spinsOnRetrigger = static_cast<double>(t.freeSpinsOnTrigger) / n;
        // The round starts from the paid spin, but its spins are drawn after it: Y and Z are
        // independent of C and F given I, so E[C I Y] = E[C I] E[Y] and so on.
        const RoundMoments y = round.On() ? RoundTotals(round, s) : RoundMoments{};
        if (!std::isfinite(y.coinsSquared)) {
            f.paidGameDeviation = f.paidGameVolatility90 = f.paidGameVolatility95 =
                std::numeric_limits<double>::infinity();
            return;
        }
        const double p = s.retrigger;
        h = s.coins + p * y.coins;
        k = s.spins + p * y.spins;
        hh = s.coinsSquared + 2 * s.coinsOnRetrigger * y.coins + p * y.coinsSquared;
        kk = s.spinsSquared + 2 * s.spinsOnRetrigger * y.spins + p * y.spinsSquared;
        hk = s.coinsTimesSpins + s.coinsOnRetrigger * y.spins + s.spinsOnRetrigger * y.coins +
             p * y.coinsTimesSpins;
    }
    if (k >= 1) return;  // free spins never end on average
    const double mu = h / (1 - k);
    const double game = (hh - h * h + mu * mu * (kk - k * k) + 2 * mu * (hk - h * k)) / (1 - k);
    f.paidGameDeviation = std::sqrt(std::max(0.0, game)) / static_cast<double>(t.bet);
    f.paidGameVolatility90 = kZ90 * f.paidGameDeviation;
    f.paidGameVolatility95 = kZ95 * f.paidGameDeviation;
}

}  // namespace

Figures FiguresOf(const Tally& t, double levelUpsPerSpin, int levelUpReward,
                  const Sorvo::FreeSpinRound& round) {
    Figures f;
    if (t.spins == 0 || t.bet <= 0) return f;
    const double n = static_cast<double>(t.spins);
    const double bet = static_cast<double>(t.bet);
    const double meanCoins = static_cast<double>(t.coins) / n;
    f.lineReturn = 100.0 * (static_cast<double>(t.coins - t.scatterCoins) / n) / bet;
    f.scatterPayReturn = 100.0 * (static_cast<double>(t.scatterCoins) / n) / bet;
    // A reward below 1 raises the level without coins.
    const double reward = levelUpReward >= 1 ? static_cast<double>(levelUpReward) : 0.0;
    f.levelUpsPerSpin = levelUpsPerSpin;
    f.levelUpReturn = levelUpReward >= 1 ? 100.0 * levelUpsPerSpin * levelUpReward / bet : 0.0;
    f.freeSpinsPerSpin = static_cast<double>(t.freeSpins) / n;
    if (t.playedOut) {
        // Rounds as they were played.
        const double base = static_cast<double>(t.baseSpins),
                     rounds = static_cast<double>(t.rounds);
        if (base > 0) {
            f.roundTriggerRate = rounds / base;
            f.roundSpinsPerSpin = static_cast<double>(t.roundSpins) / base;
            f.roundCoinReturn = 100.0 * static_cast<double>(t.roundCoins) / base / bet;
            f.roundLevelUpReturn =
                100.0 * static_cast<double>(t.roundLevelUps) * reward / base / bet;
        }
        if (rounds > 0) {
            f.roundLength = static_cast<double>(t.roundSpins) / rounds;
            f.roundValue = static_cast<double>(t.roundCoins) / rounds / bet;
        }
    } else if (round.On()) {
        f.roundTriggerRate = static_cast<double>(t.roundTriggers) / n;
        DeriveRound(f, round);
    }
    DeriveReturns(f);
    f.hitFrequency = static_cast<double>(t.hits) / n;
    f.coinHitFrequency = static_cast<double>(t.coinHits) / n;
    f.hitOdds = t.hits > 0 ? n / static_cast<double>(t.hits) : 0.0;
    f.coinHitOdds = t.coinHits > 0 ? n / static_cast<double>(t.coinHits) : 0.0;
    f.scatterFrequency = static_cast<double>(t.scatters) / n;
    f.freeSpinFrequency = static_cast<double>(t.freeSpinWins) / n;
    f.maxWin = static_cast<double>(t.maxCoins);
    for (int b = 0; b < kWinBands; ++b) f.bands[b] = static_cast<double>(t.bands[b]) / n;
    const double meanSquare = t.coinsSquared / n;
    const double variance = std::max(0.0, meanSquare - meanCoins * meanCoins);
    f.standardDeviation = std::sqrt(variance) / bet;
    // The volatility index: the two-sided normal quantile times the standard deviation of one
    // spin, so that the return over n spins lies within +-VI / sqrt(n) of its mean that often.
    f.volatility90 = kZ90 * f.standardDeviation;
    f.volatility95 = kZ95 * f.standardDeviation;
    PaidGameSpread(t, round, f);
    return f;
}

}  // namespace report
