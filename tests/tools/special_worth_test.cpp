// A special symbol's worth is the return lost without it, worked out by hand on a tiny machine.
#include "tools/report/special_worth.h"

#include <gtest/gtest.h>

namespace report {
namespace {

TEST(SpecialWorth, TheWildIsWorthTheReturnItsVariantsAdd) {
    constexpr int A = 0, W = 1;
    Sorvo::MachineModel m;
    // Each reel shows A or the wild in the middle row, half the time each.
    m.strips = {{A, W}, {A, W}, {A, W}};
    m.lineRows = {{1, 1, 1}};
    m.symbolCount = 2;
    m.wild = W;
    // A A A and its wild variants pay 8: a line pays whenever the first reel shows A (1/2), 4 a
    // spin, 400 %; without the wild only A A A pays (1/8), 100 %.
    m.payTableFull = {Sorvo::PayLine({A, A, A}, 8), Sorvo::PayLine({A, W, W}, 8),
                      Sorvo::PayLine({A, W, A}, 8), Sorvo::PayLine({A, A, W}, 8)};
    MachineTables t(m);
    t.levelUpReward = 0;
    t.symbolNames = {"ace", "wild"};
    const ParSheetOptions options;
    const ParSheet sheet = MakeParSheet(t, options);
    EXPECT_NEAR(sheet.figures.coinReturn, 400, 1e-9);
    const std::vector<SpecialWorth> worth = SpecialWorths(t, sheet, options);
    ASSERT_EQ(worth.size(), 1u);
    EXPECT_EQ(worth[0].name, "wild (wild)");
    EXPECT_NEAR(worth[0].coinReturn, 300, 1e-9);
    EXPECT_NEAR(worth[0].totalReturn, 300, 1e-9);
}

}  // namespace
}  // namespace report
