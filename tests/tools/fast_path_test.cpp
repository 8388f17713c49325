// The Monte Carlo fast path against the game: with the run's seed, one stream deals the game's
// spins and the fast path's, and the tables evaluate them as the scene's read points and win
// controller do; and the fast path's intervals hold the exact figures.
#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "game/core/rng.h"
#include "game/core/slot_controller.h"
#include "game/player/slot_player.h"
#include "game/presentation/line_behavior.h"
#include "game/windows/press_yes.h"
#include "tests/game/core/machine_rig.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_sheet.h"

namespace report {
namespace {

class FastPath : public ::testing::TestWithParam<const char*> {};
// The interval widths below are for machines of lines; those with features are checked against
// their exact figures in feature_par_sheet_test.cpp.
class FastPathIntervals : public ::testing::TestWithParam<const char*> {};

TEST_P(FastPath, ReproducesTheGamesSpinsOneByOne) {
    Sorvo::testing::BakedContent content;
    eng::SceneManager::LoadBuildList();
    const uint64_t seed = 20261223;
    eng::Random::Seed(seed);
    eng::World world;
    eng::SceneManager::LoadScene(world, GetParam());
    world.Step(1.0f / 60);  // the controller starts: reels built, every line selected
    Sorvo::SlotController* sc = Sorvo::SlotController::Instance.Get();
    ASSERT_NE(sc, nullptr);
    ASSERT_NE(Sorvo::SlotPlayer::Instance.Get(), nullptr);
    Sorvo::SlotPlayer::Instance->SetCoins(100'000'000);  // every spin is paid for
    const std::vector<Sorvo::LineBehavior*> lines = world.FindObjectsOfType<Sorvo::LineBehavior>();
    for (Sorvo::LineBehavior* line : lines) line->SetSelected(true);  // the par sheet's spin
    const MachineTables t = MachineTables::FromController(*sc, lines);
    std::vector<Sorvo::ReelData> reels;
    for (const auto& strip : t.Strips()) reels.emplace_back(&strip);
    Sorvo::RNG fast(t.rngType, std::move(reels), seed);

    eng::LogCapture quiet;
#ifdef NDEBUG
    const int kSpins = 2000;
#else
    const int kSpins = 200;  // debug and sanitizer builds run each frame some forty times slower
#endif
    int lineWins = 0;
    for (int spin = 1; spin <= kSpins; ++spin) {
        sc->SpinPress();
        // A player who plays on confirms each level-up box.
        for (int frame = 0;
             frame < 3600 && (sc->slotsRunned || Sorvo::PressYesOnOpenMessages(world) > 0); ++frame)
            world.Step(1.0f / 60);
        ASSERT_FALSE(sc->slotsRunned) << "spin " << spin << " did not end";
        const Sorvo::SpinResult& game = sc->LastSpin();
        ASSERT_EQ(game.spin, static_cast<uint64_t>(spin));
        fast.Update();
        const Sorvo::SpinResult mine = t.Describe(fast.GetRandSymbols());
        ASSERT_EQ(game.stops, mine.stops) << "spin " << spin;
        ASSERT_EQ(game.visible, mine.visible) << "spin " << spin;
        ASSERT_EQ(game.lineWins.size(), mine.lineWins.size()) << "spin " << spin;
        for (size_t k = 0; k < mine.lineWins.size(); ++k) {
            const auto &a = game.lineWins[k], &b = mine.lineWins[k];
            ASSERT_EQ(a.line, b.line) << "spin " << spin;
            ASSERT_EQ(a.symbols, b.symbols) << "spin " << spin << " line " << a.line;
            ASSERT_EQ(a.coins, b.coins) << "spin " << spin << " line " << a.line;
            ASSERT_EQ(a.freeSpins, b.freeSpins) << "spin " << spin << " line " << a.line;
        }
        ASSERT_EQ(game.scatterWin, mine.scatterWin) << "spin " << spin;
        ASSERT_EQ(game.scatterSymbols, mine.scatterSymbols) << "spin " << spin;
        ASSERT_EQ(game.lineCoins, mine.lineCoins) << "spin " << spin;
        ASSERT_EQ(game.freeSpins, mine.freeSpins) << "spin " << spin;
        const SpinValue v = t.Evaluate(mine.stops.data());
        ASSERT_EQ(v.coins, mine.lineCoins);
        ASSERT_EQ(v.winningLines, static_cast<int>(mine.lineWins.size()));
        lineWins += v.winningLines;
    }
    EXPECT_GT(lineWins, kSpins / 10);  // the run has to have seen plenty of wins
    eng::SceneManager::SetBuildList({});
}

TEST_P(FastPathIntervals, NinetyNinePercentIntervalsHoldTheExactReturns) {
    Sorvo::testing::BakedContent content;
    LoadedMachine m;
    ASSERT_EQ(LoadMachine(GetParam(), m), "");
    const MachineTables t = MachineTables::FromController(*m.controller, m.lines);
    const ParSheet exact = MakeParSheet(t, ParSheetOptions{});
    ASSERT_TRUE(exact.enumerated);
    const SimRun run = Simulate(t, 2'000'000, 4, 5);
    EXPECT_EQ(run.total.spins, 2'000'000u);
    for (const char* key : {"lineReturn", "coinReturn", "levelUpReturn", "totalReturn",
                            "hitFrequency", "standardDeviation"}) {
        for (const FigureInfo& info : FigureList()) {
            if (std::string(info.key) != key) continue;
            const Estimate e = EstimateOf(run, t.levelUpReward, info.read);
            const double x = info.read(exact.figures);
            EXPECT_TRUE(x >= e.low && x <= e.high)
                << key << ": exact " << x << " outside " << e.low << " .. " << e.high;
            EXPECT_LT(e.high - e.low, 0.05 * std::fabs(x) + 1e-9) << key << " interval too wide";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, FastPath,
                         ::testing::Values("FruitParty", "LuckySevens", "CoralCove"));
INSTANTIATE_TEST_SUITE_P(Machines, FastPathIntervals,
                         ::testing::Values("FruitParty", "LuckySevens"));

}  // namespace
}  // namespace report
