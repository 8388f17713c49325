// The design tools' reports of a machine's model, and the controller's major-symbol test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/log.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/slot_reports.h"

namespace Sorvo {
namespace {

using Grid = ReportGrid;

// Tests set up sc first and then call Model(), which builds a new model from the controller at
// each call, so only changes made to sc before that call count.
class SlotReportsTest : public ::testing::Test {
protected:
    // Symbols A = 0, B = 1 and a spriteless third one; reel 0 holds A half the time, reel 1 a
    // quarter.
    SlotReportsTest() {
        for (const char* name : {"A", "B"}) {
            SlotIcon icon;
            icon.iconSprite = std::make_shared<eng::Sprite>();
            icon.iconSprite->name = name;
            sc.slotIcons.push_back(icon);
        }
        // With no sprite there is no name to show, so the reports label this icon by its index,
        // "2".
        sc.slotIcons.emplace_back();
        // The last three reels hold only B, so A has probability 0 there and B has 1.
        for (std::vector<int> strip : {std::vector<int>{0, 1}, {0, 1, 1, 1}, {1}, {1}, {1}}) {
            reels.push_back(std::make_unique<SlotGroupBehavior>());
            reels.back()->symbOrder = strip;
            // The controller gets a bare pointer while reels keeps ownership; the unique_ptr keeps
            // each reel's address fixed as the vector grows.
            sc.slotGroupsBeh.emplace_back(reels.back().get());
        }
    }
    MachineModel Model() const { return MachineModel::FromController(sc, {}); }

    SlotController sc;
    std::vector<std::unique_ptr<SlotGroupBehavior>> reels;
};

TEST_F(SlotReportsTest, ReelHitProbabilitiesAreStripShares) {
    SlotGroupBehavior reel;
    reel.symbOrder = {0, 0, 1};
    std::vector<float> p = reel.GetReelSymbHitPropabilities(sc.slotIcons);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[0], 2.0f / 3);
    EXPECT_FLOAT_EQ(p[1], 1.0f / 3);
    // An icon missing from the strip still gets its entry, with 0.
    EXPECT_FLOAT_EQ(p[2], 0);
    // The result is sized by the icons, not the strip, so no icons give an empty list.
    EXPECT_TRUE(reel.GetReelSymbHitPropabilities({}).empty());
}

TEST_F(SlotReportsTest, IconNames) {
    EXPECT_EQ(GetIconNames(Model(), false), (std::vector<std::string>{"A", "B", "2"}));
    // "any" comes first, which moves symbol id i to position i + 1.
    EXPECT_EQ(GetIconNames(Model(), true), (std::vector<std::string>{"any", "A", "B", "2"}));
    // Without icons even "any" is left out.
    EXPECT_TRUE(GetIconNames(MachineModel{}, true).empty());
}

TEST_F(SlotReportsTest, ProbabilityTableLayout) {
    Grid t = CreatePropabilityTable(Model());
    ASSERT_EQ(t.size(), 6u);
    ASSERT_EQ(t[0].size(), 4u);
    EXPECT_EQ(t[0], (std::vector<std::string>{"reel / icon", "A", "B", "2"}));
    EXPECT_EQ(t[1], (std::vector<std::string>{"reel #1", "0.5", "0.5", "0"}));
    EXPECT_EQ(t[2], (std::vector<std::string>{"reel #2", "0.25", "0.75", "0"}));
    EXPECT_EQ(t[5], (std::vector<std::string>{"reel #5", "0", "1", "0"}));
}

TEST_F(SlotReportsTest, PayTableRowsAndSum) {
    PayLine pair;
    // -1 stands for any symbol and shows as "any" in the table.
    pair.line = {0, 0, -1, -1, -1};
    pair.pay = 10;
    PayLine shortEntry;
    // One cell short of the five reels.
    shortEntry.line = {1, 1, 1, 1};
    shortEntry.pay = 50;
    sc.payTable = {pair, shortEntry};
    sc.wild_id = 1;
    sc.useAsWildMajor = true;

    eng::LogCapture log;
    // A start value other than 0 shows that the call overwrites sum: adding to it would give 499.
    float sum = -1;
    // Taken after the pay table and wild are set, since the model would otherwise lack them.
    const MachineModel m = Model();
    Grid t = CreatePayTable(m, sum);
    // The pair and its one variant (A, W); the four-cell entry begins with the wild: no variants.
    ASSERT_EQ(m.payTableFull.size(), 3u);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], (std::vector<std::string>{"PayLine / reel", "reel #1", "reel #2", "reel #3",
                                              "reel #4", "reel #5", "Payout", "Payout, %"}));
    // 0.5 * 0.25 * 10 * 100 = 125; the "any" cells count as probability 1.
    EXPECT_EQ(t[1], (std::vector<std::string>{"Payline #1", "A", "A", "any", "any", "any", "10",
                                              "125.000000"}));
    // The variant: A on reel 0 (0.5), the wild B on reel 1 (0.75): 0.5 * 0.75 * 10 * 100.
    EXPECT_EQ(t[2], (std::vector<std::string>{"Payline #2", "A", "B", "any", "any", "any", "10",
                                              "375.000000"}));
    // The missing fifth cell stays blank, and the short entry adds 0 to the sum.
    EXPECT_EQ(t[3],
              (std::vector<std::string>{"Payline #3", "B", "B", "B", "B", "", "50", "0.000000"}));
    EXPECT_FLOAT_EQ(sum, 500.0f);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"sum % = 500"}));
}

TEST(SlotReportsSetRow, WritesInsideTheGridOnly) {
    Grid t(2, std::vector<std::string>(3, "."));
    // The offset 1 is the column and 0 the row: "a" and "b" land in columns 1 and 2, and "c" falls
    // off the end.
    SetRow(t, std::vector<std::string>{"a", "b", "c"}, 1, 0);
    // Floats are written without trailing zeros, and the cell past the last value keeps its ".".
    SetRow(t, std::vector<float>{0.5f, 2.0f}, 0, 1);
    SetRow(t, std::vector<std::string>{"x"}, 0, 2);  // no such row
    EXPECT_EQ(t[0], (std::vector<std::string>{".", "a", "b"}));
    EXPECT_EQ(t[1], (std::vector<std::string>{"0.5", "2", "."}));
}

TEST(SlotReportsMajor, OnlySpecialSymbolsWithTheirFlag) {
    SlotController sc;
    sc.wild_id = 1;
    sc.scatter_id = 2;
    sc.bonus_id = 3;
    sc.freespin_id = 4;
    // Matching a special id is not enough while the flags are at their defaults.
    for (int id : {1, 2, 3, 4}) EXPECT_FALSE(sc.IsMajorSymbol(id));
    sc.useAsWildMajor = sc.useAsScatterMajor = sc.useAsBonusMajor = sc.useAsFreeSpinMajor = true;
    for (int id : {1, 2, 3, 4}) EXPECT_TRUE(sc.IsMajorSymbol(id));
    // All flags are on, but 5 matches none of the four ids.
    EXPECT_FALSE(sc.IsMajorSymbol(5));
}

}  // namespace
}  // namespace Sorvo
