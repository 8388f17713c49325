// The one evaluation on tiny machines worked out by hand: lines with wild variants, ways to win,
// expanding and multiplying wilds, scatter pays around their counts and the free-spin round's
// trigger.
#include "game/core/evaluation.h"

#include <gtest/gtest.h>

namespace Sorvo {
namespace {

constexpr int A = 0, B = 1, W = 2, S = 3;

PayLine Entry(std::vector<int> cells, int pay, int freeSpins = 0) {
    return PayLine(std::move(cells), pay, freeSpins);
}

// Three reels of three cells; at stop 0 a reel shows strip[1] on top, strip[0] in the middle and
// strip[2] at the bottom, so the window below is
//   A W B
//   A A B
//   B B A
MachineModel Machine() {
    MachineModel m;
    m.strips = {{A, A, B}, {A, W, B}, {B, B, A}};
    m.symbolCount = 4;
    m.wild = W;
    m.scatter = S;
    m.lineRows = {{1, 1, 1}, {0, 0, 0}, {2, 2, 2}};
    m.payTableFull = {Entry({A, A, A}, 10), Entry({A, W, A}, 10),    Entry({A, A, -1}, 2),
                      Entry({A, W, -1}, 2), Entry({B, B, -1}, 1, 3), Entry({B, W, -1}, 1, 3)};
    return m;
}

TEST(EvaluationTest, LinesPayTheirBestEntryWithTheCellsItIsMadeOf) {
    const MachineModel m = Machine();
    const SpinResult r = Evaluate(m, {{0, 0, 0}, {0, 1, 2}, 3});
    ASSERT_EQ(r.lineWins.size(), 3u);
    EXPECT_EQ(r.lineWins[0].coins, 2);  // A A B on the middle row
    EXPECT_EQ(r.lineWins[0].cells, (std::vector<Cell>{{0, 1}, {1, 1}}));
    EXPECT_EQ(r.lineWins[1].coins, 2);  // A W B on the top row, the wild standing in
    EXPECT_EQ(r.lineWins[2].coins, 1);  // B B A at the bottom, with its free spins
    EXPECT_EQ(r.lineWins[2].freeSpins, 3);
    EXPECT_EQ(r.lineCoins, 5);
    EXPECT_EQ(r.credit, 5 * 3);
    // Only the selected lines pay.
    EXPECT_EQ(Evaluate(m, {{0, 0, 0}, {2}, 1}).lineCoins, 1);
}

TEST(EvaluationTest, MultiplyingWildsMultiplyTheWinsTheyStandIn) {
    MachineModel m = Machine();
    m.features.wildMultiplier = 3;
    m.strips[2] = {A, W, B};  // top row A W W: two wilds in one win
    m.payTableFull.push_back(Entry({A, W, W}, 10));
    const SpinResult r = Evaluate(m, {{0, 0, 0}, {1}, 1});
    ASSERT_EQ(r.lineWins.size(), 1u);
    EXPECT_EQ(r.lineWins[0].multiplier, 9);
    EXPECT_EQ(r.lineWins[0].coins, 90);
}

TEST(EvaluationTest, AnExpandingWildFillsItsReelBeforeTheLinesAreRead) {
    MachineModel m = Machine();
    m.features.expandingWild = true;
    const SpinResult r = Evaluate(m, {{0, 0, 0}, {0, 1, 2}, 1});
    EXPECT_EQ(r.expandedReels, (std::vector<int>{1}));
    EXPECT_EQ(r.visible[1], (std::vector<int>{W, A, B}));  // what landed, for the reels to show
    // Middle A W B pays 2; the bottom B W A now pays B B as well.
    ASSERT_EQ(r.lineWins.size(), 3u);
    EXPECT_EQ(r.lineWins[2].coins, 1);
    EXPECT_EQ(r.lineWins[2].symbols, (std::vector<int>{B, W}));
}

TEST(EvaluationTest, WaysPayEachSymbolOnConsecutiveReelsTimesItsWays) {
    MachineModel m = Machine();
    m.features.ways = true;
    m.features.waysCost = 10;
    m.lineRows.clear();
    // A: 2 on reel 1, 1 A and 1 wild on reel 2, 1 on reel 3: 2 x 2 x 1 = 4 ways of A A A.
    // B: 1 on reel 1, 1 B and 1 wild on reel 2, 2 on reel 3, but B pays for two reels only:
    // 1 x 2 = 2 ways of B B.
    SpinResult r = Evaluate(m, {{0, 0, 0}, {}, 2});
    ASSERT_EQ(r.lineWins.size(), 2u);
    EXPECT_EQ(r.lineWins[0].line, -1);
    EXPECT_EQ(r.lineWins[0].ways, 4);
    EXPECT_EQ(r.lineWins[0].coins, 40);
    EXPECT_EQ(r.lineWins[0].cells.size(), 5u);
    EXPECT_EQ(r.lineWins[1].ways, 2);
    EXPECT_EQ(r.lineWins[1].coins, 2);
    EXPECT_EQ(r.lineWins[1].freeSpins, 3);
    EXPECT_EQ(r.credit, 42 * 2);
    // A multiplying wild counts its multiplier among the ways it is part of: 2 x (1 + 2) x 1.
    m.features.wildMultiplier = 2;
    r = Evaluate(m, {{0, 0, 0}, {}, 1});
    EXPECT_EQ(r.lineWins[0].coins, 60);
    EXPECT_EQ(r.lineWins[0].ways, 4);
}

TEST(EvaluationTest, ScatterPaysAndTheRoundStartAtTheirCounts) {
    MachineModel m = Machine();
    m.features.scatterPays = {{3, 5}, {4, 20}};
    m.features.freeSpinRound = {3, 10, 2, 50};
    struct Case {
        std::vector<std::vector<int>> strips;
        int scatters;
        int64_t coins;
        int roundSpins;
    };
    const Case cases[] = {
        {{{S, A, B}, {S, B, A}, {B, B, A}}, 2, 0, 0},
        {{{S, A, B}, {S, B, A}, {S, B, A}}, 3, 5 * 3, 10},
        {{{S, A, S}, {S, B, A}, {S, B, A}}, 4, 20 * 3, 10},
    };
    for (const Case& c : cases) {
        m.strips = c.strips;
        const SpinResult r = Evaluate(m, {{0, 0, 0}, {0, 1, 2}, 1});
        EXPECT_EQ(r.scatterCount, c.scatters);
        EXPECT_EQ(r.scatterCoins, c.coins) << c.scatters;
        EXPECT_EQ(r.roundSpins, c.roundSpins) << c.scatters;
        EXPECT_EQ(r.scatterWin, c.scatters >= 3);  // one on every reel
        EXPECT_TRUE(r.AnyWin() || c.scatters < 3);
    }
    // Inside the round every win, the scatter pay included, is multiplied by the round's.
    const SpinResult inRound = Evaluate(m, {{0, 0, 0}, {0, 1, 2}, 1, 2});
    EXPECT_EQ(inRound.scatterCoins, 20 * 3 * 2);
    EXPECT_EQ(inRound.payMultiplier, 2);
}

}  // namespace
}  // namespace Sorvo
