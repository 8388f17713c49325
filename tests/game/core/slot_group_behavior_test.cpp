// Reels: building the cylinder, spinning to a drawn stop for strips shorter and longer than the
// cylinder at frame times up to 0.1 s, running numbers near their limit, the angle rule, and the
// clamps.
#include "game/core/slot_group_behavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "engine/content/content_loader.h"
#include "engine/services/random.h"
#include "game/presentation/slot_symbol.h"
#include "tests/game/core/reel_rig.h"

namespace Sorvo {
namespace {

using testing::ReelRig;
using testing::SpinTiming;

class ReelTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Random::Seed(321); }
    void TearDown() override { eng::Random::Seed(0); }
};

TEST_F(ReelTest, BuildingLaysOutTheCylinderAndGivesTilesTheirFirstSymbols) {
    ReelRig rig(7);  // shorter than the cylinder: the strip repeats around it
    SlotGroupBehavior& reel = *rig.reel;
    const float radius = 31 * 3.85f / 6.2831855f;
    EXPECT_NEAR(radius, 18.995f, 1e-3f);
    EXPECT_FLOAT_EQ(reel.anglePerTileDeg, 12.0f);
    EXPECT_FLOAT_EQ(reel.TilesGroup->localPosition().z, radius);
    ASSERT_EQ(reel.slotSymbols.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        SlotSymbol& tile = static_cast<SlotSymbol&>(*reel.slotSymbols[i]);
        char name[20];
        std::snprintf(name, sizeof name, "SlotSymbol: %02d", i);
        EXPECT_EQ(tile.gameObject().name(), name);
        EXPECT_EQ(&tile.transform().parent()->gameObject(), &reel.TilesGroup->gameObject());
        EXPECT_EQ(tile.iconID, i % 7);
        EXPECT_EQ(tile.Position(), i);
        eng::Vec3 p = tile.transform().localPosition();
        const float a = static_cast<float>(i) * reel.anglePerTileRad;
        EXPECT_NEAR(p.y, radius * std::sin(a), 1e-4f);
        EXPECT_NEAR(p.z, -radius * std::cos(a), 1e-4f);
    }
    EXPECT_EQ(reel.slotSymbols[7]->gameObject().name(), "SlotSymbol: 07");
    // Tile 0 lies in the reel's plane at the front; the counters agree with each other.
    EXPECT_NEAR(reel.slotSymbols[0]->transform().position().z, 0, 1e-4f);
    EXPECT_EQ(reel.next, 30);
    EXPECT_EQ(reel.nextReelSymbolToSet, 30);
    EXPECT_EQ(reel.nextReelSymbolToChange, 0);
    EXPECT_EQ(rig.Seen(reel.middleRayCaster), 0);
    EXPECT_EQ(rig.Seen(reel.topRayCaster), 1);
    EXPECT_EQ(rig.Seen(reel.bottomRayCaster), 29 % 7);  // tile 29 shows its own running number
    EXPECT_EQ(reel.SymbProbabilities().size(), 7u);
}

TEST_F(ReelTest, EverySpinShowsTheDrawnStopWithItsNeighboursAboveAndBelow) {
    struct Case {
        int strip, multiplier;
        float mainTime;  // long enough that the reel turns under one tile per frame
    } cases[] = {{7, 0, 0.5f},  {7, 2, 0.8f},  {24, 1, 1.3f},
                 {30, 1, 1.5f}, {45, 1, 2.2f}, {45, 2, 3.2f}};
    for (const Case& c : cases) {
        ReelRig rig(c.strip);
        SlotGroupBehavior& reel = *rig.reel;
        reel.spinSpeedMultiplier = c.multiplier;
        const int L = c.strip;
        // Random stops, a repeat of the front position and both ends of the strip.
        std::vector<int> stops{3 % L, 3 % L, L - 1, 0};
        for (int i = 0; i < 8; ++i) stops.push_back(eng::Random::Range(0, L));
        for (int stop : stops) {
            const float expected = -reel.GetAngleToNextSymb(stop) -
                                   reel.anglePerTileDeg * static_cast<float>(L * c.multiplier);
            SpinTiming timing;
            timing.mainTime = c.mainTime;
            auto trace = rig.Spin(stop, timing);
            SCOPED_TRACE("strip " + std::to_string(L) + " x" + std::to_string(c.multiplier) +
                         ", stop " + std::to_string(stop));
            ASSERT_EQ(trace.callbacks, 1);
            EXPECT_EQ(reel.currOrderPosition, stop);
            EXPECT_NEAR(trace.turn, expected, 0.05f);
            EXPECT_EQ(rig.Seen(reel.middleRayCaster), stop);
            EXPECT_EQ(rig.Seen(reel.topRayCaster), (stop + 1) % L);
            EXPECT_EQ(rig.Seen(reel.bottomRayCaster), (stop + L - 1) % L);
            EXPECT_EQ(reel.nextReelSymbolToChange, reel.nextReelSymbolToSet - reel.tileCount);
            EXPECT_EQ(reel.next, reel.nextReelSymbolToSet);
        }
    }
}

// Every tile shows the strip position of its running number (the rig's symbol ids are positions).
void ExpectTilesFollowTheirRunningNumbers(const SlotGroupBehavior& reel) {
    const int64_t L = static_cast<int64_t>(reel.symbOrder.size());
    for (const ReelTile* tile : reel.slotSymbols)
        ASSERT_EQ(tile->iconID, static_cast<int>(tile->Position() % L))
            << tile->gameObject().name();
}

// A slow device turns a reel by several tiles per frame, up to the frame-time clamp of 0.1 s: more
// than the back window holds, even more than the whole cylinder. Every tile due in that frame is
// re-skinned in turn, so the window still shows the drawn stop.
TEST_F(ReelTest, ReelsTurningSeveralTilesPerFrameStillShowTheDrawnStop) {
    struct Case {
        float frameTime;
        int strip, multiplier;
        float mainTime;
    } cases[] = {
        {1.0f / 30.0f, 36, 1, 0.6f},   // about three tiles per frame
        {1.0f / 20.0f, 160, 1, 1.0f},  // up to about sixteen: the back window spans five
        {1.0f / 10.0f, 160, 1, 1.0f},  // up to about 32: more than the 30 tiles of the cylinder
        {1.0f / 10.0f, 160, 3, 0.5f},  // up to about 130
    };
    for (const Case& c : cases) {
        ReelRig rig(c.strip);
        SlotGroupBehavior& reel = *rig.reel;
        reel.spinSpeedMultiplier = c.multiplier;
        SpinTiming timing;
        timing.mainTime = c.mainTime;
        timing.frameTime = c.frameTime;
        const int L = c.strip;
        for (int stop : {5, 5, L - 1, 0, L / 2, 17}) {
            SCOPED_TRACE(std::to_string(1 / c.frameTime) + " fps, strip " + std::to_string(L) +
                         " x" + std::to_string(c.multiplier) + ", stop " + std::to_string(stop));
            ASSERT_EQ(rig.Spin(stop, timing).callbacks, 1);
            EXPECT_EQ(rig.Seen(reel.middleRayCaster), stop);
            EXPECT_EQ(rig.Seen(reel.topRayCaster), (stop + 1) % L);
            EXPECT_EQ(rig.Seen(reel.bottomRayCaster), (stop + L - 1) % L);
            EXPECT_EQ(reel.nextReelSymbolToChange, reel.nextReelSymbolToSet - reel.tileCount);
            EXPECT_EQ(reel.next, reel.nextReelSymbolToSet);
            ExpectTilesFollowTheirRunningNumbers(reel);
        }
    }
}

// Years of auto-spin: the running numbers start a few spins short of the largest count they hold
// (shifted by whole periods of the tile count and strip length, so the reel shows the same) and
// keep showing the drawn stop; each spin takes whole periods off them again.
TEST_F(ReelTest, RunningNumbersNearTheirLimitKeepShowingTheDrawnStop) {
    const int L = 160;
    ReelRig rig(L);
    SlotGroupBehavior& reel = *rig.reel;
    const int64_t period = std::lcm<int64_t>(reel.tileCount, L);
    const int64_t shift = (std::numeric_limits<int64_t>::max() / period - 1) * period;
    reel.nextReelSymbolToChange += shift;
    reel.nextReelSymbolToSet += shift;
    reel.next += shift;
    for (ReelTile* tile : reel.slotSymbols) tile->SetPosition(tile->Position() + shift);
    SpinTiming timing;
    for (int stop : {3, 150, 150, 0, 77}) {
        SCOPED_TRACE("stop " + std::to_string(stop));
        ASSERT_EQ(rig.Spin(stop, timing).callbacks, 1);
        EXPECT_EQ(rig.Seen(reel.middleRayCaster), stop);
        EXPECT_EQ(rig.Seen(reel.topRayCaster), (stop + 1) % L);
        EXPECT_EQ(reel.next, reel.nextReelSymbolToSet);
        EXPECT_LT(reel.nextReelSymbolToSet, 2 * period + 3 * L);
        ExpectTilesFollowTheirRunningNumbers(reel);
    }
}

TEST_F(ReelTest, AStopAtTheFrontCostsAFullPassAndOtherStopsTurnForward) {
    ReelRig rig(10);
    SlotGroupBehavior& reel = *rig.reel;
    reel.currOrderPosition = 4;
    EXPECT_FLOAT_EQ(reel.GetAngleToNextSymb(6), 2 * 12.0f);
    EXPECT_FLOAT_EQ(reel.GetAngleToNextSymb(4), 10 * 12.0f);
    EXPECT_FLOAT_EQ(reel.GetAngleToNextSymb(1), 7 * 12.0f);

    // With no extra passes the reel still turns by a whole strip for the stop it shows.
    reel.currOrderPosition = 0;
    reel.spinSpeedMultiplier = 0;
    auto trace = rig.Spin(0);
    EXPECT_NEAR(trace.turn, -10 * 12.0f, 0.05f);
    EXPECT_EQ(rig.Seen(reel.middleRayCaster), 0);
}

TEST_F(ReelTest, SpinValuesOutsideTheirRangesAreClampedAtEachSpin) {
    ReelRig rig(12);
    SlotGroupBehavior& reel = *rig.reel;
    reel.spinSpeedMultiplier = -3;  // no extra passes
    reel.addRotateTime = -2;
    reel.spinStartDelay = -1;
    SpinTiming t;
    t.inAngle = 25;      // at most 10 degrees of backward swing
    t.outAngle = -4;     // no overshoot
    t.inTime = 0;        // the start phase still runs, at once
    t.randomize = 0.9f;  // at most 20 % spread
    auto trace = rig.Spin(5, t);
    EXPECT_EQ(trace.callbacks, 1);
    EXPECT_NEAR(trace.maxTurn, 10, 0.05f);
    EXPECT_NEAR(trace.minTurn, -5 * 12.0f, 0.05f);
    EXPECT_NEAR(trace.turn, -5 * 12.0f, 0.05f);
    EXPECT_EQ(reel.spinSpeedMultiplier, 0);
    EXPECT_EQ(reel.addRotateTime, 0);
    EXPECT_EQ(reel.spinStartDelay, 0);
    // Main time within 0.8 to 1.2 s, plus the settle and the frames after the start.
    EXPECT_LE(trace.frames, 60 * (1.2f + 0.3f) + 3);
    EXPECT_GE(trace.frames, 60 * (0.8f + 0.3f) - 1);
}

TEST_F(ReelTest, ContentValuesAreClampedWhenTheReelWakes) {
    eng::World world;
    auto doc = nlohmann::json::parse(R"({ "objects": [ { "name": "Reel", "components": [
        { "type": "SlotGroupBehavior", "spinStartRandomize": 50, "spinStartDelay": -1,
          "spinSpeedMultiplier": -3, "addRotateTime": -2, "symbOrder": [1, 2] } ] } ] })");
    auto roots = eng::ContentLoader::BuildStaged(world, doc, "test_reel");
    world.Activate(*roots[0]);
    auto* reel = roots[0]->GetComponent<SlotGroupBehavior>();
    EXPECT_EQ(reel->spinStartRandomize, 20);
    EXPECT_EQ(reel->spinStartDelay, 0);
    EXPECT_EQ(reel->spinSpeedMultiplier, 0);
    EXPECT_EQ(reel->addRotateTime, 0);
    EXPECT_EQ(reel->symbOrder, (std::vector<int>{1, 2}));
}

TEST_F(ReelTest, ReadPointsReportTilesOfTheAskedSymbol) {
    ReelRig rig(4);  // tiles show 0 1 2 3 0 1 ...: front 0, above 1, below 1 (tile 29 shows 29 % 4)
    std::vector<ReelTile*> found;
    EXPECT_TRUE(rig.reel->HasSymbolInAnyRayCaster(1, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], rig.reel->topRayCaster->GetSymbol());
    EXPECT_EQ(found[1], rig.reel->bottomRayCaster->GetSymbol());
    EXPECT_FALSE(rig.reel->HasSymbolInAnyRayCaster(3, found));
    EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace Sorvo
