// The window loop's pacing: sleeps to the display's period when presents do not hold the loop to
// the display (however long they take), never when they do, and does not try to catch up after a
// stall.
#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace eng {
namespace {

// Runs frames of `work` seconds plus a present of `present` seconds through the pacer, sleeping
// as it says; returns the mean frame interval once the pacer has settled.
double MeanInterval(FramePacer& pacer, double work, double present, int frames = 120) {
    double now = 0, settledAt = 0;
    const int settle = 30;
    for (int i = 0; i < frames; ++i) {
        if (i == settle) settledAt = now;
        now += work + present;
        now += pacer.AfterPresent(now, present);
    }
    return (now - settledAt) / (frames - settle);
}

TEST(FramePacerTest, PacesToTheDisplayPeriodOnlyWhenPresentsDoNotWait) {
    struct Case {
        const char* what;
        double hz, work, present;
        bool paces;
        double interval;
    } cases[] = {
        {"no vsync, light frames", 60, 0.001, 0.0001, true, 1.0 / 60},
        {"no vsync, unknown rate", 0, 0.002, 0.0, true, 1.0 / 60},
        {"no vsync, 144 Hz", 144, 0.001, 0.0001, true, 1.0 / 144},
        {"no vsync, frames longer than the period", 60, 0.03, 0.0001, true, 0.0301},
        {"no vsync, software GL: presents take a third of the period", 60, 0.002, 0.0055, true,
         1.0 / 60},
        {"no vsync, software GL, 144 Hz", 144, 0.001, 0.003, true, 1.0 / 144},
        {"vsync: presents wait", 60, 0.002, 1.0 / 60 - 0.002, false, 1.0 / 60},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.hz);
        EXPECT_NEAR(MeanInterval(pacer, c.work, c.present), c.interval, 1e-6) << c.what;
        EXPECT_EQ(pacer.pacing(), c.paces) << c.what;
    }
}

TEST(FramePacerTest, AStallIsNotCaughtUpWithAnUnpacedBurst) {
    FramePacer pacer(60);
    double now = 0;
    for (int i = 0; i < 20; ++i) now += 0.001 + pacer.AfterPresent(now + 0.001, 0);
    now += 0.5;  // a dragged window
    EXPECT_EQ(pacer.AfterPresent(now, 0), 0);
    for (int i = 0; i < 5; ++i) {
        now += 0.001;
        EXPECT_NEAR(pacer.AfterPresent(now, 0), 1.0 / 60 - 0.001, 1e-9) << "frame " << i;
        now += 1.0 / 60 - 0.001;
    }
}

// A loop that sleeps as told, works, and presents; with vsync the present ends at the next
// refresh of the display. Returns the times the presents ended.
std::vector<double> Presents(FramePacer& pacer, double& now, int frames, double work, bool vsync) {
    std::vector<double> ends;
    for (int i = 0; i < frames; ++i) {
        const double start = now + work;
        const double end = vsync ? std::ceil(start * 60 - 1e-9) / 60 : start + 0.0001;
        now = end;
        ends.push_back(end);
        now += pacer.AfterPresent(now, end - start);
    }
    return ends;
}

TEST(FramePacerTest, OnceVsyncWaitsNoRefreshIsMissedAndAHeldLoopStopsSleeping) {
    for (double work : {0.001, 0.006, 0.012}) {
        FramePacer pacer(60);
        double now = 0.0004;
        Presents(pacer, now, 20, work, false);
        ASSERT_TRUE(pacer.pacing()) << work;
        std::vector<double> ends = Presents(pacer, now, 60, work, true);
        for (size_t i = 1; i < ends.size(); ++i)
            EXPECT_NEAR(ends[i] - ends[i - 1], 1.0 / 60, 1e-6) << work << " frame " << i;
    }
    // A loop the display holds for its whole period (no sleep in it) is left alone.
    FramePacer pacer(60);
    double now = 0;
    Presents(pacer, now, 20, 0.001, true);
    EXPECT_FALSE(pacer.pacing());
    EXPECT_EQ(pacer.AfterPresent(now + 1.0 / 60, 0.015), 0);
}

TEST(FramePacerTest, FramesThatAreNotPresentedSleepToTheNextPeriodEvenWithVsync) {
    FramePacer pacer(60);
    double now = 0;
    for (int i = 0; i < 20; ++i) {
        now += 1.0 / 60;
        pacer.AfterPresent(now, 0.015);  // vsync holds the loop
    }
    ASSERT_FALSE(pacer.pacing());
    now += 0.001;
    EXPECT_NEAR(pacer.AfterSkippedFrame(now), 1.0 / 60 - 0.001, 1e-9);
    now += 1.0 / 60 - 0.001 + 0.001;
    EXPECT_NEAR(pacer.AfterSkippedFrame(now), 1.0 / 60 - 0.001, 1e-9);
    EXPECT_FALSE(pacer.pacing());  // skipped frames say nothing about vsync
}

}  // namespace
}  // namespace eng
