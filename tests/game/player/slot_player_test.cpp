// The player state: the balance of a new player, the store as the truth, bets, the level-up
// rule, the line bet's clamps, 64-bit balances and the one-time bonus.
#include "game/player/slot_player.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "game/player/fb_holder.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

using testing::MachineRig;
using testing::SmallMachine;

// A fresh settings store for the test, and a player on its own object.
class SlotPlayerTest : public ::testing::Test {
protected:
    // Only a pointer to the fixture's store is handed over, so this runs before a test creates its
    // player, and TearDown takes the pointer back before the members are destroyed.
    void SetUp() override { eng::SetSettings(&store); }
    void TearDown() override { eng::SetSettings(nullptr); }

    // The flag is set before the first step, so the player's first frame already runs with it. The
    // world owns the object, so the reference is good only while the world keeps it.
    SlotPlayer& MakePlayer(bool saveData) {
        auto& p = world.CreateObject("Player").AddComponent<SlotPlayer>();
        p.saveData = saveData;
        world.Step(1.0f / 60);
        return p;
    }

    eng::MemorySettings store;
    eng::World world;
};

TEST_F(SlotPlayerTest, AFirstStartWithEmptySettingsHasTheDefaultBalanceAndStoresIt) {
    SlotPlayer& p = MakePlayer(true);
    EXPECT_EQ(p.Coins(), 14000);
    // The fallback of 0 differs from the expected balance, so a key that was never written fails
    // here.
    EXPECT_EQ(store.GetInt("sv_slot_coins", 0), 14000);
    store.SetInt("sv_slot_coins", 321);  // the store is the truth while saving is on
    EXPECT_EQ(p.Coins(), 321);
}

TEST_F(SlotPlayerTest, ProgressReachingAHundredRaisesTheLevelAndDropsTheExcess) {
    SlotPlayer& p = MakePlayer(true);
    p.SetLevelProgress(99.5f);
    // 99.5 + 2 is 101.5: the level rises by one and the 1.5 above a hundred is lost, not carried
    // over.
    p.SetLevelProgress(p.LevelProgress() + 2);
    EXPECT_EQ(p.Level(), 1);
    EXPECT_EQ(p.LevelProgress(), 0);
    EXPECT_EQ(store.GetInt("sv_slot_level", -1), 1);
    EXPECT_EQ(store.GetFloat("sv_slot_level_progress", -1), 0);
    EXPECT_EQ(p.Coins(), 14000);  // no machine here, so no reward
}

TEST_F(SlotPlayerTest, ABetOfExactlyTheBalanceLeavesNothingAndTheNextIsRefused) {
    SlotPlayer& p = MakePlayer(false);
    p.selLinesCount = 5;
    // Five lines at 4 coins make a total bet of 20, exactly the balance set next.
    p.SetLineBet(4);
    p.SetCoins(20);
    EXPECT_TRUE(p.ApplyBet());
    EXPECT_EQ(p.Coins(), 0);
    EXPECT_FALSE(p.ApplyBet());
    EXPECT_EQ(p.Coins(), 0);
    p.SetFreeSpins(1);
    EXPECT_TRUE(p.ApllyFreeSpin());
    EXPECT_FALSE(p.ApllyFreeSpin());
    p.SetCoins(-5);
    EXPECT_EQ(p.Coins(), 0);
}

TEST_F(SlotPlayerTest, CoinsAndTotalBetPassTheIntRangeAndStopOnlyAtTheTopWithALog) {
    SlotPlayer& p = MakePlayer(true);
    p.selLinesCount = 3;
    // INT_MAX / 2 is 1073741823, and three lines of it make 3221225469, which an int cannot hold.
    p.lineBet = INT_MAX / 2;
    EXPECT_EQ(p.TotalBet(), int64_t{INT_MAX / 2} * 3);
    p.SetCoins(INT_MAX - 1);
    // The bonus is 100 coins, so 2147483646 becomes 2147483746, which is INT_MAX + 99.
    p.AddFbCoins();
    EXPECT_EQ(p.Coins(), int64_t{INT_MAX} + 99);
    EXPECT_EQ(store.GetInt64("sv_slot_coins"), int64_t{INT_MAX} + 99);
    // This key marks the bonus as given; without the delete the second call would add nothing and
    // never reach the upper limit.
    store.DeleteKey("sv_slot_coinsfb");
    p.SetCoins(INT64_MAX - 10);
    eng::LogCapture log;
    p.AddFbCoins();
    EXPECT_EQ(p.Coins(), INT64_MAX);
    EXPECT_TRUE(log.Contains("cannot take 100 more coins"));
}

TEST_F(SlotPlayerTest, TheBonusIsGivenOnceAlsoWithoutSaving) {
    SlotPlayer& p = MakePlayer(false);
    p.AddFbCoins();
    p.AddFbCoins();
    EXPECT_EQ(p.Coins(), 14100);
    // The bonus marker is stored even with saving off, while the balance is not.
    EXPECT_EQ(store.GetInt("sv_slot_coinsfb", 0), 1);
    EXPECT_FALSE(store.HasKey("sv_slot_coins"));
    EXPECT_FALSE(FBholder::LastSessionLogined());
    EXPECT_TRUE(store.HasKey("_fblastlogined_"));
    FBholder::SetLastSessionLogined(true);
    EXPECT_TRUE(FBholder::LastSessionLogined());
}

TEST_F(SlotPlayerTest, WithoutSavingEveryStartBeginsWithTheDefaults) {
    store.SetInt("sv_slot_coins", 5);
    SlotPlayer& p = MakePlayer(false);
    EXPECT_EQ(p.Coins(), 14000);
    EXPECT_EQ(store.GetInt("sv_slot_coins", 0), 5);
}

// Here the player comes from a MachineRig; the inherited fixture supplies the store.
class SlotPlayerOnAMachine : public SlotPlayerTest {};

TEST_F(SlotPlayerOnAMachine, TheLineBetIsClampedToTheMachinesLimit) {
    auto machine = SmallMachine();
    machine["lines"] = nlohmann::json::parse("[[1, 1, 1], [0, 0, 0], [2, 2, 2]]");
    MachineRig rig(machine);
    SlotPlayer& p = *rig.player;
    struct Case {
        int maxLineBet, write, expected;
    };
    // The floor of 1 wins over the limit: with a limit of 0 or -4 the line bet is still 1.
    for (Case c : {Case{20, 0, 1}, Case{20, -3, 1}, Case{20, 25, 20}, Case{20, 7, 7}, Case{0, 9, 1},
                   Case{-4, 3, 1}}) {
        rig.sc->maxLineBet = c.maxLineBet;
        p.SetLineBet(c.write);
        EXPECT_EQ(p.LineBet(), c.expected) << c.maxLineBet << " " << c.write;
    }
    // Every line is selected at start; one more selects nothing, and so does one less at none.
    EXPECT_EQ(p.SelectedLinesCount(), 3);
    p.IncSelectedLines();
    EXPECT_EQ(p.SelectedLinesCount(), 3);
    for (int i = 0; i < 4; ++i) p.DecSelectedLines();
    EXPECT_EQ(p.SelectedLinesCount(), 0);
    EXPECT_FALSE(p.AnyLineSelected());
    // The last case left the limit at -4, so it is raised again before the maximum bet is asked
    // for: 20 on each of 3 lines is 60.
    rig.sc->maxLineBet = 20;
    p.SetMaxBet();
    EXPECT_EQ(p.LineBet(), 20);
    EXPECT_EQ(p.SelectedLinesCount(), 3);
    EXPECT_EQ(p.TotalBet(), 60);
}

TEST_F(SlotPlayerOnAMachine, WithoutAWindowToConfirmALevelUpRaisesTheLevelOnly) {
    MachineRig rig(SmallMachine());
    SlotPlayer& p = *rig.player;
    const int before = p.Coins();
    p.SetLevelProgress(100);
    // The frames give a late reward time to arrive, so an unchanged balance means that none was
    // paid.
    rig.Step(120);
    EXPECT_EQ(p.Level(), 1);
    EXPECT_EQ(p.Coins(), before);
}

}  // namespace
}  // namespace Sorvo
