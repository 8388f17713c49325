// The ways figures from each reel on its own against every stop combination through the
// evaluation, on small machines drawn at random with every feature a ways machine can have.
#include <gtest/gtest.h>

#include <random>

#include "tools/report/par_sheet.h"
#include "tools/report/ways_maths.h"

namespace report {
namespace {

using Sorvo::MachineModel;

struct Shape {
    size_t reels;
    bool expanding;
    int multiplier;
    bool scatterPays, round;
};

// Symbols 0 .. 3 pay, 4 is the wild, 5 the scatter. Every reel may show the wild and the scatter,
// the first too (where a wild leads no win); entries of two reels up to all of them, some with
// free spins, and a symbol paying once it reaches only its longer runs.
MachineModel RandomWays(const Shape& shape, std::mt19937& rng) {
    constexpr int W = 4, S = 5;
    MachineModel m;
    m.symbolCount = 6;
    m.wild = W;
    m.scatter = S;
    std::uniform_int_distribution<int> symbol(0, 5), length(3, 7), pay(1, 20);
    for (size_t r = 0; r < shape.reels; ++r) {
        std::vector<int> strip(static_cast<size_t>(length(rng)));
        for (int& s : strip) s = symbol(rng);
        m.strips.push_back(strip);
    }
    for (int s = 0; s < 4; ++s)
        for (size_t k = s == 3 ? shape.reels : 2; k <= shape.reels; ++k) {
            Sorvo::PayLine e;
            e.line.assign(shape.reels, -1);
            std::fill(e.line.begin(), e.line.begin() + static_cast<long>(k), s);
            e.pay = pay(rng) * static_cast<int>(k);
            e.freeSpins = s == 1 && k == 2 ? 1 : 0;
            m.payTableFull.push_back(e);
        }
    m.features.ways = true;
    m.features.waysCost = 7;
    m.features.expandingWild = shape.expanding;
    m.features.wildMultiplier = shape.multiplier;
    if (shape.scatterPays) m.features.scatterPays = {{2, 1}, {3, 4}};
    if (shape.round) m.features.freeSpinRound = {3, 4, 2, 10};
    return m;
}

TEST(WaysMaths, AgreesWithEveryStopCombination) {
    const Shape shapes[] = {
        {3, false, 1, false, false}, {3, true, 1, false, true},  {3, false, 2, true, false},
        {4, true, 2, true, true},    {4, false, 3, false, true}, {5, true, 2, true, true},
    };
    std::mt19937 rng(11);
    for (const Shape& shape : shapes)
        for (int draw = 0; draw < 4; ++draw) {
            const MachineModel m = RandomWays(shape, rng);
            SCOPED_TRACE(testing::Message()
                         << shape.reels << " reels, expanding " << shape.expanding << ", x"
                         << shape.multiplier << ", draw " << draw);
            ASSERT_TRUE(WaysFactorise(m));
            MachineTables t(m);
            t.levelUpReward = 0;
            ParSheetOptions options;
            options.threads = 2;
            const ParSheet p = MakeParSheet(t, options);
            ASSERT_TRUE(p.enumerated);
            const WaysFigures w = WaysMaths(m);
            EXPECT_NEAR(w.lineReturn, p.figures.lineReturn, 1e-9);
            EXPECT_NEAR(w.scatterPayReturn, p.figures.scatterPayReturn, 1e-9);
            EXPECT_NEAR(w.freeSpinsPerSpin, p.figures.freeSpinsPerSpin, 1e-12);
            EXPECT_NEAR(w.roundTriggerRate, p.figures.roundTriggerRate, 1e-12);
            EXPECT_NEAR(w.hitFrequency, p.figures.hitFrequency, 1e-12);
            EXPECT_NEAR(w.standardDeviation, p.figures.standardDeviation, 1e-9);
        }
}

TEST(WaysMaths, OnlyWaysMachinesBelowTheWinCapFactorise) {
    std::mt19937 rng(3);
    MachineModel m = RandomWays({3, false, 1, false, false}, rng);
    EXPECT_TRUE(WaysFactorise(m));
    // Three reels of wilds at x10000 behind a first reel of one symbol: a win past the cap.
    m.strips = {{0}, {4}, {4}};
    m.features.wildMultiplier = 10000;
    EXPECT_FALSE(WaysFactorise(m));
    m.features.ways = false;
    m.features.wildMultiplier = 1;
    EXPECT_FALSE(WaysFactorise(m));
}

}  // namespace
}  // namespace report
