// A pay line's evaluation: the best full pay-table entry over the tiles under its read points.
#include "game/presentation/line_behavior.h"

#include <gtest/gtest.h>

#include "tests/game/core/reel_grid.h"

namespace Sorvo {
namespace {

using testing::Entry;
using testing::ReelGrid;
constexpr int A = 0, B = 1, C = 2, W = 3, X = -1;

class LineBehaviorTest : public ::testing::Test {
protected:
    LineBehaviorTest() : line(grid.AddLine({1, 1, 1, 1, 1})) {
        grid.Show({{C, C, C, C, C}, {A, A, A, B, C}, {C, C, C, C, C}});
    }
    ReelGrid grid;
    LineBehavior& line;
};

TEST_F(LineBehaviorTest, LongerRunWinsInEitherOrder) {
    for (bool pairFirst : {true, false}) {
        std::vector<PayLine> table{Entry({A, A, X, X, X}, 5), Entry({A, A, A, X, X}, 20)};
        if (!pairFirst) std::swap(table[0], table[1]);
        line.FindWin(table);
        ASSERT_TRUE(line.IsWinningLine());
        EXPECT_EQ(line.WonCoins(), 20);
        ASSERT_EQ(line.win->Symbols().size(), 3u);
    }
}

TEST_F(LineBehaviorTest, ReplacementRuleTriesPayAndFreeSpinsEachOnItsOwn) {
    PayLine e1 = Entry({A, A, X, X, X}, 50, 0);
    PayLine e2 = Entry({A, X, X, X, X}, 0, 10);
    line.FindWin({e1, e2});  // E2 has more free spins than the kept E1
    EXPECT_EQ(line.WonCoins(), 0);
    EXPECT_EQ(line.WonSpins(), 10);
    line.FindWin({e2, e1});  // E1 pays more than the kept E2
    EXPECT_EQ(line.WonCoins(), 50);
    EXPECT_EQ(line.WonSpins(), 0);
}

TEST_F(LineBehaviorTest, TieKeepsTheEarlierEntryAndItsTiles) {
    line.FindWin({Entry({A, X, X, X, X}, 7), Entry({X, X, X, B, X}, 7)});
    ASSERT_TRUE(line.IsWinningLine());
    ASSERT_EQ(line.win->Symbols().size(), 1u);
    EXPECT_EQ(line.win->Symbols()[0].Get(), grid.tiles[0][1]);
}

TEST_F(LineBehaviorTest, WildVariantMatchesAndItsWildTilesWin) {
    grid.Show({{C, C, C, C, C}, {A, W, W, B, C}, {C, C, C, C, C}});
    grid.controller.wild_id = W;
    grid.controller.useAsWildMajor = true;
    std::vector<PayLine> full =
        MakePayTableFull({Entry({A, A, X, X, X}, 5), Entry({A, A, A, X, X}, 20)}, &grid.controller);
    line.FindWin(full);
    EXPECT_EQ(line.WonCoins(), 20);
    ASSERT_EQ(line.win->Symbols().size(), 3u);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(line.win->Symbols()[r].Get(), grid.tiles[r][1]);
}

TEST_F(LineBehaviorTest, MismatchesAndWrongLengthsNeverMatch) {
    EXPECT_FALSE(line.GetPayLineWin(nullptr));
    PayLine shortEntry = Entry({A, A, A, X}, 9);
    EXPECT_FALSE(line.GetPayLineWin(&shortEntry));
    PayLine other = Entry({B, X, X, X, X}, 9);
    EXPECT_FALSE(line.GetPayLineWin(&other));
    PayLine anyLine = Entry({X, X, X, X, X}, 1);
    auto w = line.GetPayLineWin(&anyLine);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Symbols().empty());  // "any" cells contribute no tile

    line.FindWin({shortEntry, other});
    EXPECT_FALSE(line.IsWinningLine());
    EXPECT_EQ(line.WonCoins(), 0);
    EXPECT_EQ(line.WonSpins(), 0);
}

TEST_F(LineBehaviorTest, ReadPointWithoutTileAcceptsOnlyAny) {
    grid.tiles[2][1]->gameObject().SetActive(false);  // its collider leaves the world
    PayLine three = Entry({A, A, A, X, X}, 20);
    PayLine pair = Entry({A, A, X, X, X}, 5);
    EXPECT_FALSE(line.GetPayLineWin(&three));
    EXPECT_TRUE(line.GetPayLineWin(&pair));
}

}  // namespace
}  // namespace Sorvo
