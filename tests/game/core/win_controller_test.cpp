// The machine's evaluation after a spin: selected lines, the scatter rule, totals and log.
#include "game/core/win_controller.h"

#include <gtest/gtest.h>

#include "engine/services/log.h"
#include "tests/game/core/reel_grid.h"

namespace Sorvo {
namespace {

using testing::Entry;
using testing::ReelGrid;
// X puts no condition on its reel: the entry {A, A, A, X, X} wins on a row showing A A A C C.
constexpr int A = 0, B = 1, C = 2, S = 4, X = -1;

class WinControllerTest : public ::testing::Test {
protected:
    WinControllerTest() {
        grid.controller.scatter_id = S;
        grid.controller.useAsScatterMajor = true;
        grid.controller.payTable = {Entry({A, A, A, X, X}, 10), Entry({B, B, B, X, X}, 25, 2)};
    }
    ReelGrid grid;
};

// The top and bottom rows both show A A A, but the bottom line is added unselected, so the total
// is 10 + 25 = 35 and not 45.
TEST_F(WinControllerTest, OnlySelectedLinesWinAndTotalsAddPays) {
    LineBehavior& top = grid.AddLine({0, 0, 0, 0, 0});
    LineBehavior& middle = grid.AddLine({1, 1, 1, 1, 1});
    LineBehavior& bottom = grid.AddLine({2, 2, 2, 2, 2}, false);
    grid.Show({{A, A, A, C, C}, {B, B, B, C, C}, {A, A, A, C, C}});
    WinController& wc = grid.MakeWinController();
    wc.FindWinnSymbols();
    EXPECT_TRUE(top.IsWinningLine());
    EXPECT_TRUE(middle.IsWinningLine());
    EXPECT_FALSE(bottom.IsWinningLine());
    // Both flags start as the opposite of what is expected, so a call that left either of them
    // unwritten would fail here.
    bool lineWin = false, scatterWin = true;
    EXPECT_TRUE(wc.HasAnyWinn(lineWin, scatterWin));
    EXPECT_TRUE(lineWin);
    EXPECT_FALSE(scatterWin);
    EXPECT_EQ(wc.GetWinCoins(), 35);

    wc.ResetLineWinning();
    EXPECT_FALSE(top.IsWinningLine());
    EXPECT_EQ(wc.GetWinCoins(), 0);
}

// Show takes rows, while grid.tiles and the expected pairs go by reel first: the S at the end of
// the second row is {4, 1}. Reel 0 holds two scatters and both are collected.
TEST_F(WinControllerTest, ScatterNeedsEveryReelAndCollectsTilesInReelThenRowOrder) {
    grid.Show({{S, C, C, S, C}, {S, S, C, C, S}, {C, C, S, C, C}});
    WinController& wc = grid.MakeWinController();
    ASSERT_TRUE(wc.HasScatterWin(S));
    const std::vector<std::pair<int, int>> expected{{0, 0}, {0, 1}, {1, 1}, {2, 2}, {3, 0}, {4, 1}};
    ASSERT_EQ(wc.scatterWinSymbols.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(wc.scatterWinSymbols[i].Get(), grid.tiles[expected[i].first][expected[i].second])
            << i;
}

// The last reel shows no S, so four scatters in the top row pay nothing, while A A A on the middle
// row still wins its line.
TEST_F(WinControllerTest, ScatterOnFourReelsOfFiveIsNoWin) {
    grid.AddLine({1, 1, 1, 1, 1});
    grid.Show({{S, S, S, S, C}, {A, A, A, C, C}, {C, C, C, C, C}});
    WinController& wc = grid.MakeWinController();
    wc.FindWinnSymbols();
    bool lineWin = false, scatterWin = true;
    EXPECT_TRUE(wc.HasAnyWinn(lineWin, scatterWin));
    EXPECT_TRUE(lineWin);
    EXPECT_FALSE(scatterWin);
    // The flag is true although there was no scatter win, so it must not be read as one; the
    // result is in scatterWin and the tile list stays empty.
    EXPECT_TRUE(wc.hasScatterWinSymbols);
    EXPECT_TRUE(wc.scatterWinSymbols.empty());
}

// Scatters cover the whole grid, so only the switch can prevent a win. Both flags start true to
// show that HasAnyWinn clears them.
TEST_F(WinControllerTest, ScatterRuleOffNeverEvaluates) {
    grid.controller.useAsScatterMajor = false;
    grid.Show({{S, S, S, S, S}, {S, S, S, S, S}, {S, S, S, S, S}});
    WinController& wc = grid.MakeWinController();
    bool lineWin = true, scatterWin = true;
    EXPECT_FALSE(wc.HasAnyWinn(lineWin, scatterWin));
    EXPECT_FALSE(lineWin);
    EXPECT_FALSE(scatterWin);
    EXPECT_FALSE(wc.hasScatterWinSymbols);
}

TEST_F(WinControllerTest, LogsOneLinePerWinningLineAndOneForTheScatter) {
    std::vector<SlotIcon>& icons = grid.controller.slotIcons;
    // Icons are indexed by symbol id, so five entries are needed to reach S = 4. B and C get no
    // sprite: they stand on the winning row but outside the combination, and the log doesn't name
    // them.
    icons.resize(5);
    for (int id : {A, S}) {
        icons[id].iconSprite = std::make_shared<eng::Sprite>();
        icons[id].iconSprite->name = id == A ? "symbol_cherry" : "symbol_scatter";
    }
    grid.AddLine({1, 1, 1, 1, 1});
    grid.AddLine({0, 0, 0, 0, 0});
    grid.Show({{S, S, S, S, S}, {A, A, A, B, C}, {C, C, C, C, C}});
    WinController& wc = grid.MakeWinController();
    wc.FindWinnSymbols();
    // Capturing starts after FindWinnSymbols, so the exact comparison below covers just what
    // HasAnyWinn logs: the line win first, then the scatter. The second line, on the all-scatter
    // row, matches no pay entry and adds no text.
    eng::LogCapture log;
    bool lineWin, scatterWin;
    wc.HasAnyWinn(lineWin, scatterWin);
    EXPECT_EQ(
        log.Lines(),
        (std::vector<std::string>{
            "line win: line 1 (PayLine1), symbols symbol_cherry symbol_cherry symbol_cherry, pay "
            "10, "
            "free spins 0",
            "scatter win: 5 symbols symbol_scatter symbol_scatter symbol_scatter symbol_scatter "
            "symbol_scatter"}));
}

TEST_F(WinControllerTest, ReadsTheModelItselfNotACopy) {
    LineBehavior& line = grid.AddLine({1, 1, 1, 1, 1});
    grid.Show({{C, C, C, C, C}, {C, C, C, C, C}, {C, C, C, C, C}});
    WinController& wc = grid.MakeWinController();
    // The entry is added after the controller was made; a table copied at that point would lack it
    // and the line would win nothing.
    grid.model.payTableFull.push_back(Entry({C, C, C, C, C}, 100));
    wc.FindWinnSymbols();
    EXPECT_EQ(line.WonCoins(), 100);
}

}  // namespace
}  // namespace Sorvo
