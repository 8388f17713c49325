/*
 * Checks how a PayLine classifies its leading run of equal symbols, which wild substitutions it
 * expands into, and how it names and rates itself. The expansion tests pass a bare SlotController
 * as settings, so no scene, world or reels are built. Results are reduced to plain cell vectors
 * and compared whole, which makes the order of the variants part of what is tested, not just their
 * content.
 */
#include "game/core/pay_line.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"

namespace Sorvo {
namespace {

// A to S are symbol ids, which also index the icon set; X is negative and stands for a cell that
// accepts any symbol.
constexpr int A = 0, B = 1, C = 2, W = 3, S = 4, X = -1;

PayLine Entry(std::vector<int> cells, int pay = 0, int freeSpins = 0) {
    PayLine p;
    p.line = std::move(cells);
    p.pay = pay;
    p.freeSpins = freeSpins;
    return p;
}

// Keeps the cells only, so a comparison through this helper says nothing about pay or free spins.
std::vector<std::vector<int>> Patterns(const std::vector<PayLine>& lines) {
    std::vector<std::vector<int>> out;
    for (const auto& l : lines) out.push_back(l.line);
    return out;
}

// GoogleTest builds a new fixture for each test, so a flag that one test flips on sc does not
// reach the next.
class PayLineTest : public ::testing::Test {
protected:
    PayLineTest() {
        sc.wild_id = W;
        sc.scatter_id = S;
        // Variants are produced only while this flag is on, so the fixture turns it on and the
        // refusal tests turn it off again.
        sc.useAsWildMajor = true;
    }
    SlotController sc;
};

TEST(PayLineRuns, LeadingRunTestsByLength) {
    // At most one of the four tests holds for a line: a run of 3 is not also a run of 2. The cell
    // after the run has to differ, which is why six equal cells match nothing.
    struct Case {
        std::vector<int> cells;
        bool m2, m3, m4, m5;
    } cases[] = {
        {{A, A, X, X, X}, true, false, false, false},
        {{A, A, A, X, X}, false, true, false, false},
        {{A, A, A, A, X}, false, false, true, false},
        {{A, A, A, A, A}, false, false, false, true},
        {{A, A, B, A, X}, false, false, false, false},  // the fourth cell breaks the run of 2
        {{A, B, A, A, A}, false, false, false, false},
        {{X, X, X, X, X}, false, false, false, true},  // raw values: equal "any" cells form a run
        {{A, A, B}, true, false, false, false},
        {{A, A, A}, false, true, false, false},
        {{A, A, A, A}, false, false, true, false},
        {{A, A}, false, false, false, false},
        {{A, A, A, A, A, B}, false, false, false, true},
        {{A, A, A, A, A, A}, false, false, false, false},
    };
    for (const auto& c : cases) {
        PayLine p = Entry(c.cells);
        SCOPED_TRACE(::testing::PrintToString(c.cells));
        EXPECT_EQ(p.IsMatch2(), c.m2);
        EXPECT_EQ(p.IsMatch3(), c.m3);
        EXPECT_EQ(p.IsMatch4(), c.m4);
        EXPECT_EQ(p.IsMatch5(), c.m5);
    }
}

TEST_F(PayLineTest, WildVariantsCountAndOrder) {
    using V = std::vector<std::vector<int>>;
    // The first cell never becomes wild, so a run of n gives 2^(n-1) - 1 variants: 1, 3, 7 and 15
    // for runs of 2 to 5. Those with the most wilds come first; among equal counts, the one that
    // keeps its symbol further left leads, as A A W before A W A.
    EXPECT_EQ(Patterns(Entry({A, A, X, X, X}).GetWildLines(&sc)), (V{{A, W, X, X, X}}));
    EXPECT_EQ(Patterns(Entry({A, A, A, X, X}).GetWildLines(&sc)),
              (V{{A, W, W, X, X}, {A, A, W, X, X}, {A, W, A, X, X}}));
    EXPECT_EQ(Patterns(Entry({A, A, A, A, X}).GetWildLines(&sc)), (V{{A, W, W, W, X},
                                                                     {A, A, W, W, X},
                                                                     {A, W, A, W, X},
                                                                     {A, W, W, A, X},
                                                                     {A, A, A, W, X},
                                                                     {A, A, W, A, X},
                                                                     {A, W, A, A, X}}));
    EXPECT_EQ(Patterns(Entry({A, A, A, A, A}).GetWildLines(&sc)), (V{{A, W, W, W, W},
                                                                     {A, A, W, W, W},
                                                                     {A, W, A, W, W},
                                                                     {A, W, W, A, W},
                                                                     {A, W, W, W, A},
                                                                     {A, A, A, W, W},
                                                                     {A, A, W, A, W},
                                                                     {A, A, W, W, A},
                                                                     {A, W, A, A, W},
                                                                     {A, W, A, W, A},
                                                                     {A, W, W, A, A},
                                                                     {A, A, A, A, W},
                                                                     {A, A, A, W, A},
                                                                     {A, A, W, A, A},
                                                                     {A, W, A, A, A}}));
}

TEST_F(PayLineTest, VariantsCopyPayAndFreeSpins) {
    for (const PayLine& v : Entry({A, A, A, X, X}, 20, 3).GetWildLines(&sc)) {
        EXPECT_EQ(v.pay, 20);
        EXPECT_EQ(v.freeSpins, 3);
    }
}

TEST_F(PayLineTest, WildVariantRefusals) {
    EXPECT_TRUE(Entry({A, A, A, X, X}).GetWildLines(nullptr).empty());
    // A run that is already wild has nothing to substitute.
    EXPECT_TRUE(Entry({W, W, W, X, X}).GetWildLines(&sc).empty());
    // Without a leading run that one of the length tests accepts, there are no variants either.
    EXPECT_TRUE(Entry({A, B, A, A, A}).GetWildLines(&sc).empty());
    EXPECT_TRUE(Entry({A, A, B, A, X}).GetWildLines(&sc).empty());

    // A scatter leading entry gets variants only while the scatter is not major.
    EXPECT_EQ(Entry({S, S, S, X, X}).GetWildLines(&sc).size(), 3u);
    sc.useAsScatterMajor = true;
    // The same scatter entry that gave three variants now gives none.
    EXPECT_TRUE(Entry({S, S, S, X, X}).GetWildLines(&sc).empty());

    // The scatter flag is still on here, but it does not concern an entry led by A; the wild flag
    // alone empties this result.
    sc.useAsWildMajor = false;
    EXPECT_TRUE(Entry({A, A, A, X, X}).GetWildLines(&sc).empty());
}

TEST_F(PayLineTest, FullPayTableFollowsEachEntryWithItsVariants) {
    std::vector<PayLine> designed{Entry({A, A, X, X, X}, 5), Entry({B, B, B, X, X}, 10)};
    using V = std::vector<std::vector<int>>;
    // Two designed entries become six: the run of 2 adds one variant, the run of 3 adds three,
    // each group directly behind its source.
    EXPECT_EQ(Patterns(MakePayTableFull(designed, &sc)), (V{{A, A, X, X, X},
                                                            {A, W, X, X, X},
                                                            {B, B, B, X, X},
                                                            {B, W, W, X, X},
                                                            {B, B, W, X, X},
                                                            {B, W, B, X, X}}));
    sc.useAsWildMajor = false;
    EXPECT_EQ(Patterns(MakePayTableFull(designed, &sc)), Patterns(designed));
}

TEST(PayLineNames, AnyFailedAndSpriteNames) {
    // Three icons make ids 0 to 2 valid; a negative id reads as "any" before any lookup could
    // fail, so -5 does too.
    std::vector<SlotIcon> icons(3);
    icons[0].iconSprite = std::make_shared<eng::Sprite>();
    icons[0].iconSprite->name = "symbol_cherry";
    // icons[1] has no sprite; id 7 is outside the set.
    EXPECT_EQ(Entry({0, -1, 1, 7, -5}).Names(icons),
              (std::vector<std::string>{"symbol_cherry", "any", "failed", "failed", "any"}));
}

TEST_F(PayLineTest, PayOutProbabilityMultipliesReelShares) {
    MachineModel m;
    m.strips = {{A, B}, {A, B, B, B}, {B}, {B}, {B}};
    m.symbolCount = 5;
    // The result is a percentage: A fills 1/2 of the first strip and 1/4 of the second, "any"
    // cells count as 1, so 1/2 * 1/4 * 10 * 100 = 125.
    EXPECT_FLOAT_EQ(Entry({A, A, X, X, X}, 10).GetPayOutProb(m), 125.0f);
    // The leading "any" cell leaves only the second reel's share: 1/4 * 4 * 100 = 100.
    EXPECT_FLOAT_EQ(Entry({X, A, X, X, X}, 4).GetPayOutProb(m), 100.0f);
    // The third strip holds no A, so its share of 0 wipes out the whole product.
    EXPECT_FLOAT_EQ(Entry({A, A, A, X, X}, 10).GetPayOutProb(m), 0.0f);
    EXPECT_FLOAT_EQ(Entry({A, A, X, X}, 10).GetPayOutProb(m), 0.0f);  // wrong length
    m.symbolCount = 0;
    EXPECT_FLOAT_EQ(Entry({A, A, X, X, X}, 10).GetPayOutProb(m), 0.0f);  // no symbols
}

}  // namespace
}  // namespace Sorvo
