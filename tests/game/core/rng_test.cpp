/*
 * Checks the stop generator for both of its types: the stops stay on the strip, each can occur,
 * and a sequence is repeatable from its seed. Update marks a new frame and GetRandSymbols reads
 * the stops, one per reel. Tests that seed the shared engine generator set it back to 0 at the
 * end, so that later tests do not inherit their seed.
 */
#include "game/core/rng.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/services/random.h"

namespace Sorvo {
namespace {

TEST(RNGTest, ReelDataIsTheReelsOwnStrip) {
    std::vector<int> strip{1, 2, 3};
    ReelData data(&strip);
    EXPECT_EQ(data.Length(), 3);
    // The length follows a change made after construction, so ReelData refers to the strip and the
    // strip must outlive it.
    strip.push_back(4);
    EXPECT_EQ(data.Length(), 4);
    EXPECT_EQ(ReelData().Length(), 0);
}

TEST(RNGTest, EachGeneratorDrawsEveryStopOfEveryReelAndNothingElse) {
    eng::Random::Seed(99);
    std::vector<int> a(1), b(7), c(32);
    for (RNGType type : {RNGType::Engine, RNGType::MersenneTwister}) {
        RNG rng(type, {ReelData(&a), ReelData(&b), ReelData(&c)});
        EXPECT_EQ(rng.randomMT != nullptr, type == RNGType::MersenneTwister);
        ASSERT_EQ(rng.GetRandSymbols().size(), 3u);
        std::vector<std::vector<int>> seen{std::vector<int>(1), std::vector<int>(7),
                                           std::vector<int>(32)};
        // The longest reel has 32 stops, so each is expected about 125 times; a count of zero
        // would mean a stop that cannot be drawn.
        for (int i = 0; i < 4000; ++i) {
            rng.Update();
            for (size_t r = 0; r < 3; ++r) {
                int stop = rng.GetRandSymbols()[r];
                ASSERT_GE(stop, 0);
                ASSERT_LT(stop, static_cast<int>(seen[r].size()));
                ++seen[r][stop];
            }
        }
        for (auto& reel : seen)
            for (int count : reel) EXPECT_GT(count, 0);
    }
    eng::Random::Seed(0);
}

TEST(RNGTest, MersenneDrawFollowsTheTwisterSeededWithTheRunSeed) {
    std::vector<int> a(5), b(9);
    RNG rng(RNGType::MersenneTwister, {ReelData(&a), ReelData(&b)}, 77);
    RandomMT reference;
    reference.SeedMT(77);
    for (int i = 0; i < 100; ++i) {
        rng.Update();
        // The twister is drawn once per reel in reel order, with both ends inclusive: 5 cells give
        // 0 to 4. The second read follows no Update, so it must not draw again.
        EXPECT_EQ(rng.GetRandSymbols()[0], reference.RandomRange(0, 4));
        EXPECT_EQ(rng.GetRandSymbols()[1], reference.RandomRange(0, 8));
    }
}

// The n-th spin's stops follow from the seed and n alone: not from cosmetic draws on the engine's
// generator, nor from how many frames (Update calls) passed between two spins.
TEST(RNGTest, StopsDependOnTheSeedAndTheSpinOnly) {
    std::vector<int> a(24), b(28), c(40);
    for (RNGType type : {RNGType::Engine, RNGType::MersenneTwister}) {
        // Has to come before quiet is built, which takes its seed from here.
        eng::Random::Seed(5);
        RNG quiet(type, {ReelData(&a), ReelData(&b), ReelData(&c)});  // seeded from the run's seed
        RNG busy(type, {ReelData(&a), ReelData(&b), ReelData(&c)}, 5);
        RNG other(type, {ReelData(&a), ReelData(&b), ReelData(&c)}, 6);
        int differ = 0;
        for (int spin = 0; spin < 200; ++spin) {
            quiet.Update();
            // One to seven updates per spin, against a single one for quiet.
            for (int frame = 0; frame < spin % 7 + 1; ++frame) {
                busy.Update();
                eng::Random::Range(0.0f, 1.0f);  // lamps, particles, timing spreads
                eng::Random::Range(0, 100);
            }
            const std::vector<int> stops = quiet.GetRandSymbols();
            ASSERT_EQ(busy.GetRandSymbols(), stops) << "spin " << spin;
            ASSERT_EQ(quiet.GetRandSymbols(), stops);  // a second read in the same frame
            other.Update();
            differ += other.GetRandSymbols() != stops;
        }
        // Two unrelated draws agree on all three reels about once in 24 * 28 * 40 = 26880 spins,
        // so 190 of 200 leaves ample room.
        EXPECT_GT(differ, 190);
    }
    eng::Random::Seed(0);
}

}  // namespace
}  // namespace Sorvo
