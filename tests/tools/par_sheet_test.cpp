// The par sheet: a tiny machine whose every figure is worked out by hand below, the level progress
// rules, and the tuple table against the entry-by-entry rule on the shipped machines.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/assets.h"
#include "tests/game/core/machine_rig.h"
#include "tests/tools/tiny_machine.h"
#include "tools/report/exact_maths.h"
#include "tools/report/level_progress.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_sheet.h"

namespace report {
namespace {

TEST(ParSheet, EveryFigureOfATinyMachineAsWorkedByHand) {
    Sorvo::testing::BakedContent content;
    LoadedMachine m;
    ASSERT_EQ(LoadMachine(Sorvo::testing::WriteMachineFile(TinyMachine(), "tiny"), m), "");
    const MachineTables t = MachineTables::FromController(*m.controller, m.lines);
    ASSERT_EQ(t.CycleSize(), 36u);
    ASSERT_EQ(t.PayTableFull().size(), 6u);  // A A A, its three variants, B B any, B W any
    const ParSheet p = MakeParSheet(t, ParSheetOptions{});
    ASSERT_TRUE(p.enumerated);
    const Figures& f = p.figures;
    const double eps = 1e-12;

    EXPECT_NEAR(p.line.payPercent, 100.0 * (10.0 / 18 + 2.0 / 6), eps);  // 8/9 of the bet
    EXPECT_NEAR(p.line.hitRate, 1.0 / 18 + 1.0 / 6, eps);
    EXPECT_NEAR(f.lineReturn, 800.0 / 9, eps);
    EXPECT_NEAR(f.freeSpinsPerSpin, 1.0 / 6, eps);
    EXPECT_NEAR(f.freeSpinFrequency, 1.0 / 6, eps);
    // A paid spin leads to 1 / (1 - 1/6) = 6/5 spins.
    EXPECT_NEAR(f.coinReturn, 800.0 / 9 * 6 / 5, eps);
    // Scatter on every reel unless reel 2 stops at 1: 3/4. No spin wins nothing only when reel 2
    // shows W in the middle (1/4) and neither B (1/3) nor A A (1/9) leads the line: 1/4 * 5/9.
    EXPECT_NEAR(f.scatterFrequency, 0.75, eps);
    EXPECT_NEAR(f.hitFrequency, 1 - 5.0 / 36, eps);
    EXPECT_EQ(f.maxWin, 10);
    const double bands[kWinBands] = {7.0 / 9, 0, 1.0 / 6, 1.0 / 18, 0, 0};
    for (int b = 0; b < kWinBands; ++b) EXPECT_NEAR(f.bands[b], bands[b], eps) << b;
    // E[c] = 8/9, E[c^2] = 100/18 + 4/6 = 56/9: variance 440/81.
    EXPECT_NEAR(f.standardDeviation, std::sqrt(440.0) / 9, 1e-9);
    EXPECT_NEAR(f.volatility95, 1.959963984540054 * std::sqrt(440.0) / 9, 1e-9);
    // Every scatter win raises a level (3/4 of spins); fifty spins in a row without one, the only
    // other way to 100 %, are about 4^-50 likely. A level pays 2 coins on a bet of 1.
    EXPECT_NEAR(f.levelUpReturn, 150.0, 1e-9);
    EXPECT_NEAR(f.totalReturn, (800.0 / 9 + 150.0) * 6 / 5, 1e-9);
    EXPECT_NEAR(f.freeSpinReturn, (800.0 / 9 + 150.0) / 5, 1e-9);
    // Outcomes the level progress follows: (lines, scatter) = (0, no) 5/36, (1, no) 4/36,
    // (0, yes) 23/36, (1, yes) 4/36.
    const std::vector<double> q = OutcomeFractions(p.cycle);
    const double expected[4] = {5.0 / 36, 23.0 / 36, 4.0 / 36, 4.0 / 36};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(q[static_cast<size_t>(i)], expected[i], eps) << i;

    // A A A and its variant A W A each return 10/36; B B any and B W any 2/12 each.
    const Grid top = TopEntriesGrid(p, t);
    ASSERT_EQ(top.size(), 5u);  // heading and the four entries ever paid
    EXPECT_EQ(top[1][1], "Payline #1");
    EXPECT_EQ(top[2][1], "Payline #4");
    EXPECT_EQ(top[1][6], Fixed(1000.0 / 36, 4) + " %");
    EXPECT_EQ(top[3][1], "Payline #5");
    EXPECT_EQ(top[4][1], "Payline #6");

    // The simulation of the same machine agrees within its intervals, and gives the same figures
    // whatever the number of threads.
    const SimRun run = Simulate(t, 400'000, 2, 99);
    for (unsigned threads : {1u, 7u}) {
        const SimRun other = Simulate(t, 400'000, threads, 99);
        EXPECT_EQ(other.total.spins, run.total.spins) << threads;
        EXPECT_EQ(other.total.coins, run.total.coins) << threads;
        EXPECT_EQ(other.total.hits, run.total.hits) << threads;
        EXPECT_EQ(other.total.levelUps, run.total.levelUps) << threads;
        EXPECT_EQ(other.total.coinsSquared, run.total.coinsSquared) << threads;
        ASSERT_EQ(other.batches.size(), run.batches.size());
        for (size_t b = 0; b < run.batches.size(); ++b)
            EXPECT_EQ(other.batches[b].coins, run.batches[b].coins) << threads << " " << b;
    }
    for (const FigureInfo& info : FigureList()) {
        const Estimate e = EstimateOf(run, t.levelUpReward, info.read);
        const double exact = info.read(f);
        if (std::string(info.key) == "maxWin") continue;
        EXPECT_TRUE(exact >= e.low - 1e-12 && exact <= e.high + 1e-12)
            << info.key << ": " << exact << " outside " << e.low << " .. " << e.high;
    }
}

TEST(LevelProgress, FollowsThePlayerStateRules) {
    struct Case {
        int from, lines;
        bool scatter;
        int to, ups;
    } cases[] = {
        {0, 0, false, 1, 0},      // a spin without a win: +0.5 %
        {199, 0, false, 0, 1},    // 99.5 + 0.5 reaches 100: a level, progress back to 0
        {195, 1, false, 199, 0},  // a credited line: +2 %
        {196, 1, false, 0, 1},    // 98 + 2 = 100
        {199, 1, false, 0, 1},    // 99.5 + 2 = 101.5: the excess is lost
        {198, 2, false, 4, 1},    // the first line levels up, the second counts from 0
        {50, 0, true, 0, 1},      // a scatter win alone: +100 %, always a level
        {196, 1, true, 0, 2},     // the line's level, then the scatter's
        {0, 50, false, 0, 1},     // 50 lines from 0 reach exactly 100 %
        {10, 120, false, 88, 2},  // a level at the 48th line, the next 50 later, 22 lines left
        {3, 47, true, 0, 1},      // 3 + 47 x 4 = 191: no level until the scatter's
    };
    for (const Case& c : cases) {
        int progress = c.from;
        EXPECT_EQ(AdvanceProgress(progress, c.lines, c.scatter), c.ups) << c.from;
        EXPECT_EQ(progress, c.to) << c.from;
    }
    // Only losing spins: a level every 200 spins; only one-line wins: every 50.
    EXPECT_NEAR(LevelUpsPerSpin({1, 0}), 1.0 / 200, 1e-12);
    EXPECT_NEAR(LevelUpsPerSpin({0, 0, 1, 0}), 1.0 / 50, 1e-12);
    // Half and half: a spin adds 1.25 % on average, but a line win from 98.5 % or more wastes
    // the excess (at most 1.5 %), so a level takes a little more than 80 spins (at most 81.2).
    const double mixed = LevelUpsPerSpin({0.5, 0, 0.5, 0});
    EXPECT_LT(mixed, 1.0 / 80);
    EXPECT_GT(mixed, 1.0 / 81.2);
}

class ShippedMachine : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedMachine, TupleTableLineMathsAndCycleAgreeWithTheEntryByEntryRule) {
    Sorvo::testing::BakedContent content;
    LoadedMachine m;
    ASSERT_EQ(LoadMachine(GetParam(), m), "");
    const MachineTables t = MachineTables::FromController(*m.controller, m.lines);
    ASSERT_TRUE(t.HasTupleTable());
    // Every tuple's entry as the table gives it, against the pay table walked entry by entry.
    std::vector<int> symbols(t.Reels(), 0);
    size_t tuples = 0, differ = 0;
    while (true) {
        std::vector<int> shown(symbols);
        int scanned = -1;
        for (size_t e = 0; e < t.PayTableFull().size(); ++e) {
            const Sorvo::PayLine& entry = t.PayTableFull()[e];
            if (!entry.Matches(shown)) continue;
            if (scanned < 0 || Sorvo::WinReplaces(t.Pay(scanned), t.FreeSpins(scanned), entry.pay,
                                                  entry.freeSpins))
                scanned = static_cast<int>(e);
        }
        differ += t.BestEntry(symbols.data()) != scanned;
        ++tuples;
        size_t r = 0;
        while (r < symbols.size() && ++symbols[r] == t.SymbolCount()) symbols[r++] = 0;
        if (r == symbols.size()) break;
    }
    EXPECT_EQ(differ, 0u) << "of " << tuples << " tuples";
    // The cycle's coins are the line maths times the lines.
    const Tally cycle = EnumerateCycle(t, 2);
    EXPECT_EQ(cycle.spins, t.CycleSize());
    const LineMaths line = ExactLineMaths(t);
    EXPECT_NEAR(100.0 * static_cast<double>(cycle.coins) / static_cast<double>(cycle.spins) /
                    static_cast<double>(t.Lines()),
                line.payPercent, 1e-9);
    EXPECT_NEAR(static_cast<double>(cycle.freeSpins) / static_cast<double>(cycle.spins),
                line.freeSpinsPerLine * static_cast<double>(t.Lines()), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Machines, ShippedMachine, ::testing::Values("FruitParty", "LuckySevens"));

}  // namespace
}  // namespace report

namespace report {
namespace {

// Half the spins win nothing, half win 2 coins and a free spin: a paid game is 2 coins times the
// number of wins before the first miss, a geometric count of mean 1 and variance 2, so its win has
// variance 8, against 1 for one spin.
TEST(PaidGame, ItsDeviationCountsTheFreeSpinsItWins) {
    Tally t(1, 1);
    SpinValue miss, win;
    win.coins = 2;
    win.freeSpins = 1;
    win.winningLines = 1;
    t.Add(miss);
    t.Add(win);
    const Figures f = FiguresOf(t, 0, 0, {});
    EXPECT_NEAR(f.standardDeviation, 1, 1e-12);
    EXPECT_NEAR(f.paidGameDeviation, std::sqrt(8.0), 1e-12);
    EXPECT_NEAR(f.paidGameVolatility95, 1.959963984540054 * std::sqrt(8.0), 1e-9);
}

}  // namespace
}  // namespace report
