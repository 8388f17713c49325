// Both machines played through their scenes for thousands of spins: the balance moves by exactly
// the bets, the credited line wins and the level rewards, and every spin's outcome kept from the
// strips when its bet was taken is the one its reels then showed.
#include "game/core/spin_statistics.h"

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/player/slot_player.h"
#include "game/windows/press_yes.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

#ifdef NDEBUG
constexpr int kSpins = 2000;
#else
constexpr int kSpins = 100;  // debug and sanitizer builds run each frame some forty times slower
#endif

TEST(SpinStatisticsTest, CoinsAreConservedAndOutcomesMatchTheStripsOnBothMachines) {
    testing::BakedContent content;
    eng::SceneManager::LoadBuildList();
    for (const char* scene : {"FruitParty", "LuckySevens"}) {
        SCOPED_TRACE(scene);
        eng::MemorySettings store;
        eng::SetSettings(&store);
        eng::Random::Seed(20261223);
        eng::LogCapture log;
        eng::World world;
        eng::SceneManager::LoadScene(world, scene);
        world.Step(1.0f / 60);
        SlotController* sc = SlotController::Instance.Get();
        SlotPlayer* player = SlotPlayer::Instance.Get();
        ASSERT_TRUE(sc && player);
        player->SetCoins(10'000'000);
        player->SetLineBet(3);  // credits are multiplied by the line bet
        std::vector<int> strips;
        for (auto& reel : sc->slotGroupsBeh)
            strips.push_back(static_cast<int>(reel->symbOrder.size()));
        SpinStatistics stats(strips);
        const int64_t before = player->Coins();
        for (int spin = 0; spin < kSpins; ++spin) {
            const int level = player->Level();
            sc->SpinPress();
            ASSERT_TRUE(sc->slotsRunned) << "spin " << spin;
            for (int frame = 0;
                 frame < 3600 && (sc->slotsRunned || PressYesOnOpenMessages(world) > 0); ++frame)
                world.Step(1.0f / 60);
            ASSERT_FALSE(sc->slotsRunned) << "spin " << spin << " did not end";
            stats.Add(sc->LastSpin(), int64_t{player->Level() - level} * sc->levelUpReward);
        }
        EXPECT_EQ(stats.spins, kSpins);
        EXPECT_GT(stats.winningSpins, 0);
        EXPECT_GT(stats.levelRewards, 0);
        EXPECT_TRUE(stats.Conserved(before, player->Coins()))
            << "before " << before << ", after " << player->Coins() << ", bets " << stats.bets
            << ", credits " << stats.credits << ", rewards " << stats.levelRewards;
        EXPECT_EQ(stats.freeSpinsUsed + player->FreeSpins(), stats.freeSpinsWon);
        EXPECT_FALSE(log.Contains("another outcome than their strips"));
        EXPECT_FALSE(store.HasKey(PendingSpinKey(sc->machineName)));
        eng::SetSettings(nullptr);
    }
}

TEST(SpinStatisticsTest, UniformDrawsFitAndABiasedOneDoesNot) {
    SpinStatistics stats({4});
    SpinResult r;
    for (int i = 0; i < 4000; ++i) {
        r.stops = {i % 4};
        stats.Add(r, 0);
    }
    EXPECT_GT(stats.StopFit(0).p, 0.99);
    for (int i = 0; i < 400; ++i) {
        r.stops = {0};
        stats.Add(r, 0);
    }
    EXPECT_LT(stats.StopFit(0).p, 1e-6);
    EXPECT_EQ(stats.StopFit(0).degreesOfFreedom, 3);
}

}  // namespace
}  // namespace Sorvo
