// The par sheet and the simulator on machines with features, each small enough to work out by
// hand: ways to win, an expanding wild, two multiplying wilds on one line, scatter pays around
// their counts and a free-spin round that retriggers at its cap; and the evaluation against the
// tables on the shipped machines, plain and given features.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <sstream>
#include <tuple>

#include "engine/content/assets.h"
#include "tests/game/core/machine_rig.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_sheet.h"
#include "tools/report/round_chain.h"
#include "tools/report/run_report.h"
#include "tools/report/run_sim.h"

namespace report {
namespace {

// What the tallies count of a spin's value.
auto Counted(const SpinValue& v) {
    return std::tuple(v.coins, v.winningLines, v.freeSpins, v.scatter, v.scatterCoins,
                      v.roundSpins);
}

using Sorvo::MachineModel;
using Sorvo::PayLine;

PayLine Entry(std::vector<int> cells, int pay, int freeSpins = 0) {
    PayLine p;
    p.line = std::move(cells);
    p.pay = pay;
    p.freeSpins = freeSpins;
    return p;
}

// A reel stopped at s shows strip[s + 1], strip[s], strip[s - 1]: a strip of four hides one
// position, strip[s + 2], at each stop.
MachineTables Tables(MachineModel m, bool evaluate = false) {
    MachineTables t(std::move(m), evaluate);
    t.levelUpReward = 0;  // level-up rewards stay out of the returns here
    return t;
}

ParSheet Sheet(const MachineTables& t) {
    ParSheetOptions options;
    options.threads = 2;
    return MakeParSheet(t, options);
}

// Every figure the simulation estimates holds the exact one within its 99 % interval.
void ExpectIntervalsHold(const MachineTables& t, const ParSheet& exact, uint64_t spins) {
    const SimRun run = Simulate(t, spins, 4, 1);
    for (const FigureInfo& info : FigureList()) {
        if (!Applies(info, t) || std::string(info.key) == "maxWin") continue;
        const Estimate e = EstimateOf(run, t.levelUpReward, info.read);
        const double x = info.read(exact.figures);
        EXPECT_TRUE(x >= e.low - 1e-9 && x <= e.high + 1e-9)
            << info.key << ": exact " << x << " outside " << e.low << " .. " << e.high;
    }
}

constexpr double kEps = 1e-9;

TEST(FeatureParSheet, WaysOnThreeByThreeReels) {
    constexpr int A = 0, B = 1, X = 2;
    MachineModel m;
    // A shows twice on reel 1 half the time, once otherwise; once on reels 2 and 3 three times in
    // four.
    m.strips = {{A, A, X, X}, {A, X, X, X}, {A, B, X, X}};
    m.symbolCount = 3;
    m.payTableFull = {Entry({A, A, A}, 5), Entry({A, A, -1}, 1)};
    m.features.ways = true;
    m.features.waysCost = 5;
    const MachineTables t = Tables(m);
    ASSERT_TRUE(t.Evaluated());
    EXPECT_EQ(t.TotalBet(), 5);
    const ParSheet p = Sheet(t);
    ASSERT_TRUE(p.enumerated);
    EXPECT_EQ(p.cycle.spins, 64u);
    const Figures& f = p.figures;
    // A A A pays 5 x its ways n1 n2 n3 (9/16 of spins, n1 = 1 or 2): 5 or 10; A A alone (reel 3
    // without A, 3/16) pays n1: 1 or 2. E = (45 + 90 + 3 + 6) / 32 = 4.5 coins of a bet of 5.
    EXPECT_NEAR(f.lineReturn, 90.0, kEps);
    EXPECT_NEAR(f.coinReturn, 90.0, kEps);
    EXPECT_NEAR(f.hitFrequency, 0.75, kEps);
    EXPECT_EQ(f.maxWin, 10);
    const double bands[kWinBands] = {8.0 / 32, 15.0 / 32, 9.0 / 32, 0, 0, 0};
    for (int b = 0; b < kWinBands; ++b) EXPECT_NEAR(f.bands[b], bands[b], kEps) << b;
    // E[c^2] = (225 + 900 + 3 + 12) / 32 = 35.625; variance 15.375.
    EXPECT_NEAR(f.standardDeviation, std::sqrt(15.375) / 5, kEps);
    // Two ways wins at most (A, and B or X which never pay): the level chain sees up to 3.
    EXPECT_EQ(p.cycle.outcomes.size(), 2u * 4);
    const std::vector<SymbolReturn> symbols = SymbolReturns(p, t);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_NEAR(symbols[0].returnPercent, 90.0, kEps);
    ExpectIntervalsHold(t, p, 400'000);
}

TEST(FeatureParSheet, AnExpandingWildFillsItsReel) {
    constexpr int A = 0, X = 1, W = 2;
    MachineModel m;
    // Reel 1 is all A, reel 2 shows its wild three stops in four, reel 3 shows one A on some row.
    m.strips = {{A, A, A}, {W, X, X, X}, {A, X, X}};
    m.symbolCount = 3;
    m.wild = W;
    m.lineRows = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    m.payTableFull = {Entry({A, A, A}, 10), Entry({A, W, A}, 10), Entry({A, A, W}, 10),
                      Entry({A, W, W}, 10)};
    // Without the feature the wild must share the A's row: 3/4 x 1/3, 10 coins of a bet of 3.
    for (const bool evaluate : {false, true}) {
        const ParSheet plain = Sheet(Tables(m, evaluate));
        EXPECT_NEAR(plain.figures.lineReturn, 250.0 / 3, kEps) << evaluate;
        EXPECT_NEAR(plain.figures.hitFrequency, 0.25, kEps) << evaluate;
    }
    // Expanded, the wild meets the A wherever it is: the A's row pays whenever the wild lands.
    m.features.expandingWild = true;
    const MachineTables t = Tables(m);
    const ParSheet p = Sheet(t);
    EXPECT_NEAR(p.figures.lineReturn, 250.0, kEps);
    EXPECT_NEAR(p.figures.hitFrequency, 0.75, kEps);
    EXPECT_NEAR(p.figures.bands[2], 0.75, kEps);  // 10 coins: over 1x, up to 5x the bet of 3
    EXPECT_EQ(p.figures.maxWin, 10);
    ExpectIntervalsHold(t, p, 400'000);
}

TEST(FeatureParSheet, TwoMultiplyingWildsOnOneLine) {
    constexpr int A = 0, W = 1;
    MachineModel m;
    m.strips = {{A}, {A, W}, {A, W}};
    m.symbolCount = 2;
    m.wild = W;
    m.lineRows = {{1, 1, 1}};
    m.payTableFull = {Entry({A, A, A}, 10), Entry({A, W, A}, 10), Entry({A, A, W}, 10),
                      Entry({A, W, W}, 10)};
    m.features.wildMultiplier = 2;
    const MachineTables t = Tables(m);
    const ParSheet p = Sheet(t);
    // A A A 10, A W A and A A W 20, A W W 40, a quarter each: 22.5 coins of a bet of 1.
    EXPECT_NEAR(p.figures.lineReturn, 2250.0, kEps);
    EXPECT_EQ(p.figures.maxWin, 40);
    EXPECT_NEAR(p.figures.bands[3], 0.75, kEps);
    EXPECT_NEAR(p.figures.bands[4], 0.25, kEps);
    // E[c^2] = (100 + 400 + 400 + 1600) / 4 = 625; variance 625 - 22.5^2 = 118.75.
    EXPECT_NEAR(p.figures.standardDeviation, std::sqrt(118.75), kEps);
    ExpectIntervalsHold(t, p, 400'000);
}

TEST(FeatureParSheet, ScatterPaysBelowAtAndAboveTheirCounts) {
    constexpr int S = 0, X = 1;
    MachineModel m;
    // Reels 1 and 2 show one scatter three stops in four; reel 3 one or two, half and half. The
    // count K: 1 in 1/32 of spins, 2 in 7/32, 3 in 15/32, 4 in 9/32.
    m.strips = {{S, X, X, X}, {S, X, X, X}, {S, S, X, X}};
    m.symbolCount = 2;
    m.scatter = S;
    m.lineRows = {{1, 1, 1}};
    m.features.scatterPays = {{2, 4}, {4, 10}};
    const MachineTables t = Tables(m);
    const ParSheet p = Sheet(t);
    const Figures& f = p.figures;
    // K = 1 (one below the first count) pays nothing, 2 and 3 pay 4 bets, 4 pays 10.
    EXPECT_NEAR(f.bands[0], 1.0 / 32, kEps);
    EXPECT_NEAR(f.bands[2], 22.0 / 32, kEps);
    EXPECT_NEAR(f.bands[3], 9.0 / 32, kEps);
    EXPECT_NEAR(f.scatterPayReturn, 100.0 * (4.0 * 22 + 10.0 * 9) / 32, kEps);
    EXPECT_NEAR(f.lineReturn, 0.0, kEps);
    EXPECT_NEAR(f.coinReturn, f.scatterPayReturn, kEps);
    EXPECT_NEAR(f.hitFrequency, 31.0 / 32, kEps);
    // The scatter rule, beside the pays: a scatter on every reel, 9/16.
    EXPECT_NEAR(f.scatterFrequency, 9.0 / 16, kEps);
    ExpectIntervalsHold(t, p, 400'000);
}

TEST(FreeSpinRound, SpinsLeftAndExpectedLengths) {
    const Sorvo::FreeSpinRound round{2, 2, 2, 3};
    struct Left {
        int left;
        bool retriggered;
        int after;
    } lefts[] = {{2, false, 1}, {1, false, 0}, {2, true, 3}, {3, true, 3}, {1, true, 2}};
    for (const Left& c : lefts)
        EXPECT_EQ(SpinsLeftAfter(round, c.left, c.retriggered), c.after) << c.left;

    // With p = 1/2, spins 2, cap 3: L1 = 1 + L2 / 2, L2 = 1 + L3 / 2 + L1 / 2, L3 = 1 + L3 / 2 +
    // L2 / 2, so L3 = 2 + L2, L2 = 4 + L1, L1 = 6: {0, 6, 10, 12}. Without the cap the walk would
    // be fair and never end on average.
    const std::vector<double> lengths = RoundLengths(round, 0.5);
    const double expected[] = {0, 6, 10, 12};
    ASSERT_EQ(lengths.size(), 4u);
    for (size_t n = 0; n < 4; ++n) EXPECT_NEAR(lengths[n], expected[n], kEps) << n;
    struct Case {
        Sorvo::FreeSpinRound round;
        double p, length;
    } cases[] = {
        {{3, 3, 1, 100}, 0.0, 3.0},  // no retrigger: the spins it starts with
        {{3, 1, 1, 1}, 0.5, 2.0},    // always back to the cap of 1: 1 / (1 - p)
        // L1 = 1 + p L2, L2 = 1 + p L2 + (1 - p) L1: L2 = 1.5 + L1, L1 = 2.25, L2 = 3.75.
        {{3, 2, 1, 2}, 1.0 / 3, 3.75},
    };
    for (const Case& c : cases) EXPECT_NEAR(RoundLength(c.round, c.p), c.length, kEps) << c.p;
}

TEST(FeatureParSheet, ARoundThatRetriggersAtItsCap) {
    constexpr int S = 0, X = 1, A = 2;
    MachineModel m;
    // Reel 1 shows one scatter or two, half and half: two start the round (p = 1/2). The middle
    // line pays 6 for A A on reels 2 and 3 (1/2 x 1/4) and 1 coin and a free spin for X A (1/8).
    m.strips = {{S, X}, {A, X}, {A, X, X, X}};
    m.symbolCount = 3;
    m.scatter = S;
    m.lineRows = {{1, 1, 1}};
    m.payTableFull = {Entry({-1, A, A}, 6), Entry({-1, X, A}, 1, 1)};
    m.features.freeSpinRound = {2, 2, 2, 3};
    const MachineTables t = Tables(m);
    const ParSheet p = Sheet(t);
    const Figures& f = p.figures;
    EXPECT_NEAR(f.lineReturn, 87.5, kEps);
    EXPECT_NEAR(f.freeSpinsPerSpin, 1.0 / 8, kEps);
    EXPECT_NEAR(f.roundTriggerRate, 0.5, kEps);
    EXPECT_NEAR(f.roundLength, 10.0, kEps);           // as worked out above
    EXPECT_NEAR(f.roundValue, 2 * 10 * 0.875, kEps);  // ten spins at x2 of 0.875 bets
    // A spin outside a round leads to 1/2 x 10 = 5 round spins at x2, and 1/8 x (1 + 5) = 3/4 free
    // spins, each again: 1 / (1 - 3/4) = 4 spins outside a round per paid spin.
    EXPECT_NEAR(f.roundReturn, 5 * 2 * 87.5, kEps);
    EXPECT_NEAR(f.coinReturn, (87.5 + 875.0) * 4, kEps);
    EXPECT_NEAR(f.freeSpinReturn, (87.5 + 875.0) * 3, kEps);
    EXPECT_NEAR(f.totalReturn, f.coinReturn, kEps);
    // A line win (1/4) or the round's start (1/2).
    EXPECT_NEAR(f.hitFrequency, 1 - 0.75 * 0.5, kEps);
    // A paid game's spread, free spins won in the round included. A spin: E[C] = 7/8,
    // E[C^2] = 37/8, E[F] = E[F^2] = E[C F] = 1/8, and neither depends on the retrigger:
    // E[C I] = 7/16, E[F I] = 1/16. Over the round's chain (lengths 6, 10, 12): E[Y] = 2 x 7/8 x 10
    // = 35/2, E[Z] = 10/8 = 5/4, and E[Y^2] = 2945/4, E[Z^2] = 65/16, E[Y Z] = 335/8 from 2 left.
    const RoundMoments y =
        RoundTotals(m.features.freeSpinRound,
                    {0.5, 7.0 / 8, 1.0 / 8, 37.0 / 8, 1.0 / 8, 1.0 / 8, 7.0 / 16, 1.0 / 16});
    EXPECT_NEAR(y.coins, 35.0 / 2, kEps);
    EXPECT_NEAR(y.spins, 5.0 / 4, kEps);
    EXPECT_NEAR(y.coinsSquared, 2945.0 / 4, kEps);
    EXPECT_NEAR(y.spinsSquared, 65.0 / 16, kEps);
    EXPECT_NEAR(y.coinsTimesSpins, 335.0 / 8, kEps);
    // H = C + I Y, K = F + I Z: E[H] = 77/8, E[K] = 3/4, E[H^2] = 6209/16, E[K^2] = 37/16,
    // E[H K] = 1453/64; mu = 77/2 (the coin return) and Var T = 130613/8.
    EXPECT_NEAR(f.paidGameDeviation, std::sqrt(130613.0 / 8), kEps);
    ExpectIntervalsHold(t, p, 2'000'000);
}

TEST(FeatureParSheet, APaidGameSpreadHoldsItsRoundRetriggeredAtTheCap) {
    constexpr int S = 0, X = 1, A = 2, B = 3;
    MachineModel m;
    // Reel 1 at stop 0 shows X S X, at stop 1 S X S: the round's two scatters start it at stop 1
    // (p = 1/2), the only stop whose middle X pays, 4 coins with reel 2's A beside it. So a spin's
    // coins C are 4 in a quarter of the spins, all of them on a round's start.
    m.strips = {{S, X}, {A, B}};
    m.symbolCount = 4;
    m.scatter = S;
    m.lineRows = {{1, 1}};
    m.payTableFull = {Entry({X, A}, 4)};
    // 2 spins at x2, at most 2 left: a retrigger with 2 left keeps 2 (the cap takes one away).
    m.features.freeSpinRound = {2, 2, 2, 2};
    const MachineTables t = Tables(m);
    ASSERT_TRUE(t.Evaluated());
    const ParSheet p = Sheet(t);
    const Figures& f = p.figures;
    // E[C] = 1, E[C^2] = 4: one spin's variance 3.
    EXPECT_NEAR(f.standardDeviation, std::sqrt(3.0), kEps);
    // Lengths: L1 = 1 + L2 / 2, L2 = 1 + L2 / 2 + L1 / 2: L1 = 4, L2 = 6.
    EXPECT_NEAR(f.roundLength, 6.0, kEps);
    // The round's coins Y(n) from n left, each spin v = 2 C (8 on a quarter of its spins, always
    // with a retrigger): a(n) = E[Y(n)] = 2 L(n), so a1 = 8, a2 = 12. Second moments
    // b(n) = E[v^2] + 2 E[v I] a(2) + p b(2) + (1 - p) b(n - 1), E[v^2] = 16, E[v I] = 2:
    // b2 = 64 + b2 / 2 + b1 / 2, b1 = 64 + b2 / 2, so b1 = 256, b2 = 384.
    const RoundMoments y = RoundTotals(m.features.freeSpinRound, {0.5, 1, 0, 4, 0, 0, 1, 0});
    EXPECT_NEAR(y.coins, 12.0, kEps);
    EXPECT_NEAR(y.coinsSquared, 384.0, kEps);
    // A paid game H = C + I Y: E[H] = 1 + 12 / 2 = 7 (the coin return, 700 %);
    // E[H^2] = E[C^2] + 2 E[C I] E[Y] + p E[Y^2] = 4 + 24 + 192 = 220, so Var H = 171.
    EXPECT_NEAR(f.coinReturn, 700.0, kEps);
    EXPECT_NEAR(f.paidGameDeviation, std::sqrt(171.0), kEps);
    EXPECT_NEAR(f.paidGameVolatility90, 1.6448536269514722 * std::sqrt(171.0), kEps);
    EXPECT_NEAR(f.paidGameVolatility95, 1.959963984540054 * std::sqrt(171.0), kEps);
    ExpectIntervalsHold(t, p, 2'000'000);
}

TEST(FeatureParSheet, AMachineFileWithFeaturesReportsAndSimulatesThem) {
    Sorvo::testing::BakedContent content;
    nlohmann::json machine = nlohmann::json::parse(R"({
      "name": "TinyWays",
      "symbols": [ { "name": "cherry" }, { "name": "lemon" }, { "name": "plum" },
                   { "name": "wild" }, { "name": "scatter" } ],
      "wild": "wild", "scatter": "scatter",
      "reels": [ { "strip": ["cherry", "cherry", "plum", "scatter"] },
                 { "strip": ["cherry", "wild", "plum", "lemon"] },
                 { "strip": ["cherry", "lemon", "scatter", "plum"] } ],
      "payTable": [ { "line": ["cherry", "cherry", "cherry"], "pay": 5 },
                    { "line": ["plum", "plum", "plum"], "pay": 3 } ],
      "features": { "ways": { "cost": 5 }, "expandingWild": true, "wildMultiplier": 2,
                    "scatterPays": [ { "count": 2, "timesBet": 1 } ],
                    "freeSpinRound": { "scatters": 2, "spins": 3, "multiplier": 2, "cap": 6 } },
      "controller": { "tileTemplate": "prefabs/slot_tile.json", "useAsScatterMajor": true,
                      "levelUpReward": 0 },
      "layout": { "reelPrefab": "prefabs/reel.json" }
    })");
    const std::string file = Sorvo::testing::WriteMachineFile(machine, "tiny_ways");
    LoadedMachine loaded;
    ASSERT_EQ(LoadMachine(file, loaded), "");
    const MachineTables t = MachineTables::FromController(*loaded.controller, loaded.lines);
    ASSERT_TRUE(t.Evaluated());
    EXPECT_TRUE(t.Ways());
    EXPECT_EQ(t.TotalBet(), 5);
    const ParSheet p = Sheet(t);
    // The round as the file says, from the stop combinations: P(2 scatters or more), the chain.
    uint64_t triggers = 0;
    Sorvo::SpinRequest q = t.Request();
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 4; ++c) {
                q.stops = {a, b, c};
                triggers += Sorvo::Evaluate(t.Model(), q).roundSpins == 3;
            }
    EXPECT_NEAR(p.figures.roundTriggerRate, static_cast<double>(triggers) / 64, kEps);
    EXPECT_NEAR(p.figures.roundLength,
                RoundLength({2, 3, 2, 6}, static_cast<double>(triggers) / 64), kEps);
    ExpectIntervalsHold(t, p, 1'000'000);

    std::ostringstream out, err;
    ASSERT_EQ(RunReport({file}, out, err), 0) << err.str();
    for (const char* shown : {"ways to win", "par sheet: ways to win, bet 1, total bet 5 coins",
                              "return to player: scatter pays", "free-spin round: average length",
                              "through the evaluation", "symbols that return the most"})
        EXPECT_NE(out.str().find(shown), std::string::npos) << shown;
    std::ostringstream simOut, simErr;
    ASSERT_EQ(RunSim({file, "--spins", "300000", "--seed", "5", "--threads", "2", "--list", "40"},
                     simOut, simErr),
              0)
        << simErr.str();
    EXPECT_NE(simOut.str().find("starts a free-spin round of 3 spins"), std::string::npos);
    EXPECT_NE(simOut.str().find("round spin, 3 left, x2"), std::string::npos);
    EXPECT_EQ(simOut.str().find(" NO\n"), std::string::npos) << simOut.str();
}

// The tables' fast evaluation against the game's on the shipped machines: every combination of
// LuckySevens, a sample of FruitParty's, and LuckySevens' whole par sheet both ways.
class TablesAgainstEvaluation : public ::testing::TestWithParam<const char*> {};

TEST_P(TablesAgainstEvaluation, EverySpinAndEveryFigureAgree) {
    Sorvo::testing::BakedContent content;
    LoadedMachine loaded;
    ASSERT_EQ(LoadMachine(GetParam(), loaded), "");
    const MachineTables tables = MachineTables::FromController(*loaded.controller, loaded.lines);
    ASSERT_FALSE(tables.Evaluated());
    const MachineTables evaluated(tables.Model(), true);
    std::mt19937_64 pick(17);
    const bool whole = tables.CycleSize() <= 20'000;
    const uint64_t spins = whole ? tables.CycleSize() : 200'000;
    std::vector<int> stops(tables.Reels(), 0);
    for (uint64_t i = 0; i < spins; ++i) {
        uint64_t k = i;
        for (size_t r = 0; r < stops.size(); ++r) {
            const uint64_t n = tables.Strips()[r].size();
            stops[r] = static_cast<int>(whole ? k % n : pick() % n);
            k /= n;
        }
        const SpinValue a = tables.Evaluate(stops.data()), b = evaluated.Evaluate(stops.data());
        ASSERT_EQ(a.coins, b.coins) << i;
        ASSERT_EQ(a.winningLines, b.winningLines) << i;
        ASSERT_EQ(a.freeSpins, b.freeSpins) << i;
        ASSERT_EQ(a.scatter, b.scatter) << i;
    }
    if (!whole) return;
    const ParSheet fast = MakeParSheet(tables, {}), slow = MakeParSheet(evaluated, {});
    for (const FigureInfo& info : FigureList())
        EXPECT_NEAR(info.read(fast.figures), info.read(slow.figures), 1e-9) << info.key;
    const std::vector<SymbolReturn> a = SymbolReturns(fast, tables),
                                    b = SymbolReturns(slow, evaluated);
    ASSERT_EQ(a.size(), b.size());
    for (size_t s = 0; s < a.size(); ++s) {
        EXPECT_EQ(a[s].symbol, b[s].symbol);
        EXPECT_NEAR(a[s].returnPercent, b[s].returnPercent, 1e-9) << a[s].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, TablesAgainstEvaluation,
                         ::testing::Values("FruitParty", "LuckySevens"));

// A shipped line machine given each feature in turn and all at once: its tables' lookups against
// the game's evaluation (a machine made with evaluate set), spin by spin with the credit at a
// round's multiplier, a simulation tally for tally with the rounds played out, and on LuckySevens
// (every combination) the whole par sheet and the wins by leading symbol.
class FeatureLinesAgainstEvaluation : public ::testing::TestWithParam<const char*> {};

TEST_P(FeatureLinesAgainstEvaluation, EverySpinTheSimulationAndTheParSheetAgree) {
    Sorvo::testing::BakedContent content;
    LoadedMachine loaded;
    ASSERT_EQ(LoadMachine(GetParam(), loaded), "");
    const MachineModel plain =
        MachineTables::FromController(*loaded.controller, loaded.lines).Model();
    ASSERT_GE(plain.wild, 0);
    ASSERT_GE(plain.scatter, 0);
    struct Case {
        bool expanding;
        int multiplier;
        std::vector<Sorvo::ScatterPay> pays;
        Sorvo::FreeSpinRound round;
    } cases[] = {
        {true, 1, {}, {}},
        {false, 3, {}, {}},
        {true, 2, {{2, 1}, {3, 5}}, {}},
        {false, 1, {{3, 2}}, {2, 4, 3, 12}},
        {true, 2, {{3, 2}, {4, 10}}, {3, 8, 2, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "expanding " << c.expanding << ", x" << c.multiplier << ", "
                     << c.pays.size() << " scatter pays, round of " << c.round.spins);
        MachineModel m = plain;
        m.features.expandingWild = c.expanding;
        m.features.wildMultiplier = c.multiplier;
        m.features.scatterPays = c.pays;
        m.features.freeSpinRound = c.round;
        const MachineTables fast = Tables(m), slow = Tables(m, true);
        ASSERT_TRUE(fast.LooksUpFeatures());
        ASSERT_FALSE(slow.LooksUpFeatures());

        std::mt19937_64 pick(23);
        const bool whole = fast.CycleSize() <= 20'000;
        const uint64_t spins = whole ? fast.CycleSize() : 20'000;
        Sorvo::SpinRequest q = slow.Request(3);
        for (uint64_t i = 0; i < spins; ++i) {
            uint64_t k = i;
            for (size_t r = 0; r < q.stops.size(); ++r) {
                const uint64_t n = fast.Strips()[r].size();
                q.stops[r] = static_cast<int>(whole ? k % n : pick() % n);
                k /= n;
            }
            const Sorvo::SpinResult game = Sorvo::Evaluate(m, q);
            const SpinValue a = fast.Evaluate(q.stops.data()), b = MachineTables::ValueOf(game);
            ASSERT_EQ(Counted(a), Counted(b)) << i;
            ASSERT_EQ(a.Total() * 3, game.credit) << i;
        }

        // On the large machine only with every feature: each of its blocks warms up through the
        // evaluation too.
        if (!whole && &c != &cases[std::size(cases) - 1]) continue;
        const SimRun x = Simulate(fast, 20'000, 4, 9), y = Simulate(slow, 20'000, 4, 9);
        EXPECT_EQ(x.total.spins, y.total.spins);
        EXPECT_EQ(x.total.hits, y.total.hits);
        EXPECT_EQ(x.total.coins, y.total.coins);
        EXPECT_EQ(x.total.scatterCoins, y.total.scatterCoins);
        EXPECT_EQ(x.total.freeSpins, y.total.freeSpins);
        EXPECT_EQ(x.total.levelUps, y.total.levelUps);
        EXPECT_EQ(x.total.coinsSquared, y.total.coinsSquared);
        EXPECT_EQ(x.total.outcomes, y.total.outcomes);
        EXPECT_EQ(x.total.rounds, y.total.rounds);
        EXPECT_EQ(x.total.roundSpins, y.total.roundSpins);
        EXPECT_EQ(x.total.roundCoins, y.total.roundCoins);
        EXPECT_EQ(x.total.roundLevelUps, y.total.roundLevelUps);
        EXPECT_EQ(x.total.maxCoins, y.total.maxCoins);

        if (!whole) continue;
        const ParSheet a = Sheet(fast), b = Sheet(slow);
        ASSERT_TRUE(a.enumerated && b.enumerated);
        for (const FigureInfo& info : FigureList())
            EXPECT_NEAR(info.read(a.figures), info.read(b.figures), kEps) << info.key;
        EXPECT_EQ(a.cycle.symbolCoins, b.cycle.symbolCoins);
        EXPECT_EQ(a.cycle.outcomes, b.cycle.outcomes);
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, FeatureLinesAgainstEvaluation,
                         ::testing::Values("LuckySevens", "FruitParty"));

// The lookups for 4 and 6 reels, plain and with every feature, on small drawn machines: every
// combination's value and a simulation's tally against the evaluation's.
TEST(FeatureLineLookups, FourAndSixReelsAgainstTheEvaluation) {
    for (const size_t reels : {4u, 6u})
        for (const bool features : {false, true}) {
            SCOPED_TRACE(::testing::Message() << reels << " reels, features " << features);
            std::mt19937 pick(static_cast<unsigned>(reels));
            constexpr int kWild = 4, kScatter = 5;
            MachineModel m;
            m.symbolCount = 6;
            m.wild = kWild;
            m.scatter = kScatter;
            for (size_t r = 0; r < reels; ++r) {
                std::vector<int> strip;
                for (int i = 0; i < 6; ++i) strip.push_back(static_cast<int>(pick() % 6));
                m.strips.push_back(strip);
            }
            for (int symbol = 0; symbol < 4; ++symbol)
                for (size_t run = 2; run <= reels; ++run) {
                    std::vector<int> cells(reels, -1);
                    for (size_t k = 0; k < run; ++k) cells[k] = symbol;
                    m.payTableFull.push_back(Entry(cells, symbol + static_cast<int>(run),
                                                   symbol == 3 && run == reels ? 2 : 0));
                    cells[1] = kWild;  // a wild variant
                    m.payTableFull.push_back(Entry(cells, symbol + static_cast<int>(run)));
                }
            for (int line = 0; line < 6; ++line) {
                std::vector<int> rows;
                for (size_t r = 0; r < reels; ++r) rows.push_back(static_cast<int>(pick() % 3));
                m.lineRows.push_back(rows);
            }
            if (features) {
                m.features.expandingWild = true;
                m.features.wildMultiplier = 3;
                m.features.scatterPays = {{2, 1}, {4, 6}};
                m.features.freeSpinRound = {3, 4, 2, 10};
            }
            const MachineTables fast = Tables(m), slow = Tables(m, true);
            ASSERT_TRUE(fast.HasLineLookup());
            EXPECT_EQ(fast.LooksUpFeatures(), features);
            std::vector<int> stops(reels, 0);
            for (uint64_t i = 0; i < fast.CycleSize(); ++i) {
                uint64_t k = i;
                for (size_t r = 0; r < reels; ++r, k /= 6) stops[r] = static_cast<int>(k % 6);
                const SpinValue a = fast.Evaluate(stops.data()), b = slow.Evaluate(stops.data());
                ASSERT_EQ(Counted(a), Counted(b)) << i;
            }
            const SimRun x = Simulate(fast, 30'000, 2, 4), y = Simulate(slow, 30'000, 2, 4);
            EXPECT_EQ(x.total.spins, y.total.spins);
            EXPECT_EQ(x.total.coins, y.total.coins);
            EXPECT_EQ(x.total.levelUps, y.total.levelUps);
            EXPECT_EQ(x.total.coinsSquared, y.total.coinsSquared);
            EXPECT_EQ(x.total.outcomes, y.total.outcomes);
            EXPECT_EQ(x.total.roundCoins, y.total.roundCoins);
        }
}

}  // namespace
}  // namespace report
