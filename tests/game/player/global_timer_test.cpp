/*
 * Checks a countdown that survives closing the game, using a clock moved by hand and settings held
 * in memory. A timer keeps its start and length in the settings under its own name, so building a
 * second one with the same name plays the part of a restart. The first Update of a new countdown
 * only takes the start; later ones report through the callbacks, which Watch records in a Tick. A
 * continued countdown already reports on its first Update. The last tests cover the stored time
 * text and the conversion to UTC by themselves.
 */
#include "game/player/global_timer.h"

#include <gtest/gtest.h>

#include "engine/services/log.h"
#include "engine/services/settings.h"

namespace Sorvo {
namespace {

// A replaced clock and an empty in-memory store for every test.
class GlobalTimerTest : public ::testing::Test {
protected:
    // Both must be in place before a timer is built, because its constructor already looks for a
    // stored countdown.
    void SetUp() override {
        eng::SetClock(&clock);
        eng::SetSettings(&store);
    }
    // The clock and store are members of the fixture, so the global pointers are cleared before
    // these objects are destroyed.
    void TearDown() override {
        eng::SetClock(nullptr);
        eng::SetSettings(nullptr);
    }
    // A negative h sets the clock back. The product is formed in 64 bits because 597 hours in
    // milliseconds, 2149200000, would overflow a 32-bit int.
    void Hours(int h) { clock.Advance(int64_t{h} * 3600000); }
    // The time left that a timer ticks one second after its first look.
    double RestAfterASecond(GlobalTimer& timer);

    eng::FixedClock clock{{2026, 3, 28, 12, 0, 0}, 60};  // local time UTC+1
    eng::MemorySettings store;
    eng::LogCapture log;
};

// The -1 defaults stand for a callback that never came, which keeps it distinct from a reported 0.
// Just the passed-seconds callback raises calls.
struct Tick {
    int calls = 0;
    double passed = -1, rest = -1;
    int restH = -1, restM = -1;
    float restS = -1;
};

// The callbacks hold a reference to tick, so it must still exist whenever the timer is updated.
// Days are not recorded.
void Watch(GlobalTimer& timer, Tick& tick) {
    timer.OnTickPassedSeconds = [&](double s) {
        ++tick.calls;
        tick.passed = s;
    };
    timer.OnTickRestSeconds = [&](double s) { tick.rest = s; };
    timer.OnTickRestDaysHourMinSec = [&](int, int h, int m, float s) {
        tick.restH = h;
        tick.restM = m;
        tick.restS = s;
    };
}

// Tells a new countdown from a continued one: for three hours, a new start gives 10799 seconds,
// while one stored an hour earlier would give 7199.
double GlobalTimerTest::RestAfterASecond(GlobalTimer& timer) {
    Tick tick;
    Watch(timer, tick);
    timer.Update();
    clock.Advance(1000);
    timer.Update();
    return tick.rest;
}

TEST_F(GlobalTimerTest, ContinuesAcrossAClosedGameOrStartsFreshWhenAsked) {
    {
        // The inner scope ends this timer as closing the game would; what remains is the start its
        // Update stored.
        GlobalTimer timer("dealTimer", 0, 3, 0, 0, false);
        timer.Update();  // takes the start
        EXPECT_TRUE(log.Contains("old lost dealTimer"));
    }
    Hours(1);
    GlobalTimer again("dealTimer", 0, 3, 0, 0, false);
    EXPECT_TRUE(log.Contains("continue dealTimer"));
    Tick tick;
    Watch(again, tick);
    again.Update();
    EXPECT_EQ(tick.calls, 1);
    EXPECT_DOUBLE_EQ(tick.rest, 2 * 3600.0);
    EXPECT_EQ(tick.restH, 2);

    // The last argument discards the stored start, so the hour already gone no longer counts and a
    // second later 10799 seconds are left.
    GlobalTimer fresh("dealTimer", 0, 3, 0, 0, true);
    EXPECT_TRUE(log.Contains("remove old dealTimer"));
    Tick freshTick;
    Watch(fresh, freshTick);
    fresh.Update();
    clock.Advance(1000);
    fresh.Update();
    EXPECT_DOUBLE_EQ(freshTick.rest, 3 * 3600.0 - 1);
}

// Two hours go by on a ten-minute timer, yet the passed time is reported as 600 and not 7200. The
// second Update must stay silent, so both counts remain at 1.
TEST_F(GlobalTimerTest, EndPassedWhileClosedFiresOnceWithEverythingPassed) {
    GlobalTimer("t", 0, 0, 10, 0, false).Update();
    Hours(2);
    GlobalTimer timer("t", 0, 0, 10, 0, false);
    Tick tick;
    int passedCalls = 0;
    Watch(timer, tick);
    timer.OnTimePassed = [&] { ++passedCalls; };
    timer.Update();
    timer.Update();
    EXPECT_EQ(passedCalls, 1);
    EXPECT_EQ(tick.calls, 1);
    EXPECT_DOUBLE_EQ(tick.passed, 600);
    EXPECT_DOUBLE_EQ(tick.rest, 0);
    EXPECT_TRUE(timer.IsTimePassed());

    timer.Restart();
    EXPECT_FALSE(timer.IsTimePassed());
    timer.Update();  // the new start
    clock.Advance(1500);
    timer.Update();
    EXPECT_EQ(tick.calls, 2);
    EXPECT_DOUBLE_EQ(tick.rest, 600 - 1.5);
}

// The first timer leaves a length of 600 seconds in the store, and one built with all spans zero
// takes it over. Text that is no number is logged and gives a length of 0.
TEST_F(GlobalTimerTest, ZeroSpansContinueTheStoredLengthAndABadLengthIsZero) {
    GlobalTimer("t", 0, 0, 0, 600, false).Update();
    GlobalTimer timer("t", 0, 0, 0, 0, false);
    EXPECT_DOUBLE_EQ(timer.initTime, 600);

    store.SetString("t_initTime", "ten minutes");
    GlobalTimer broken("t", 0, 0, 0, 0, false);
    EXPECT_TRUE(log.Contains("try parse error"));
    EXPECT_DOUBLE_EQ(broken.initTime, 0);
}

TEST_F(GlobalTimerTest, StoredTimesReadTheSameAfterATimeZoneChange) {
    GlobalTimer("t", 0, 3, 0, 0, false).Update();
    EXPECT_EQ(store.GetString("t_startTick", ""), "2026-03-28 12:00:00 +01:00");
    // An hour later the device moved to summer time: local clocks read two hours later.
    clock.Set({2026, 3, 28, 14, 0, 0});
    // 14:00 at +02:00 is 12:00 UTC, one hour after the stored 11:00 UTC, so two hours remain.
    // Comparing local times would count two hours as passed and leave one.
    clock.SetUtcOffsetMinutes(120);
    GlobalTimer timer("t", 0, 3, 0, 0, false);
    Tick tick;
    Watch(timer, tick);
    timer.Update();
    EXPECT_DOUBLE_EQ(tick.rest, 2 * 3600.0);
}

TEST_F(GlobalTimerTest, AnUnreadableStoredTimeStartsANewCountdown) {
    GlobalTimer("t", 0, 3, 0, 0, false).Update();
    store.SetString("t_startTick", "3/28/2026 12:00:00 PM");  // another locale's text
    Hours(1);
    GlobalTimer timer("t", 0, 3, 0, 0, false);
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_TRUE(log.Contains("old lost t"));
    EXPECT_DOUBLE_EQ(RestAfterASecond(timer), 3 * 3600.0 - 1);
}

TEST_F(GlobalTimerTest, AStoredStartInTheFutureStartsANewCountdown) {
    GlobalTimer("t", 0, 3, 0, 0, false).Update();
    // The start is moved ahead through TimerStamp so that its text stays readable and only its
    // date can be refused. The factor 80.0 makes the product a double; 2522880000 seconds would
    // not fit in a 32-bit int.
    store.SetString("t_startTick", TimerStamp::FromText(store.GetString("t_startTick"))
                                       ->AddSeconds(80.0 * 365 * 24 * 3600)
                                       .ToText());
    Hours(1);
    GlobalTimer timer("t", 0, 3, 0, 0, false);
    EXPECT_TRUE(log.Contains("lies in the future"));
    EXPECT_TRUE(log.Contains("old lost t"));
    EXPECT_DOUBLE_EQ(RestAfterASecond(timer), 3 * 3600.0 - 1);
    // The new start is stored: the next run continues it.
    Hours(1);
    // RestAfterASecond moved the clock one second past the new start, so with the hour 3601
    // seconds have passed and 7199 are left.
    GlobalTimer again("t", 0, 3, 0, 0, false);
    Tick next;
    Watch(again, next);
    again.Update();
    EXPECT_NEAR(next.rest, 2 * 3600.0 - 1, 1e-6);
}

// Five hours back would make the rest six hours; the running timer still ticks but reports its
// full length of 3600 seconds.
TEST_F(GlobalTimerTest, AClockSetBackNeverShowsMoreThanTheLength) {
    GlobalTimer timer("t", 0, 1, 0, 0, false);
    Tick tick;
    Watch(timer, tick);
    timer.Update();
    Hours(-5);
    timer.Update();
    EXPECT_EQ(tick.calls, 1);
    EXPECT_DOUBLE_EQ(tick.rest, 3600);
    EXPECT_EQ(tick.restH, 1);
    EXPECT_EQ(tick.restM, 0);
}

// After two seconds, 1 day 2:03:04.6 leaves 1 day 2:03:02.6, and the seconds come out as a whole
// number.
TEST_F(GlobalTimerTest, SplitRoundsMillisecondsHalfToEven) {
    GlobalTimer timer("t", 1, 2, 3, 4.6f, false);
    Tick tick;
    Watch(timer, tick);
    timer.Update();
    clock.Advance(2000);
    timer.Update();
    int d, h, m;
    float s;
    timer.RestTime(d, h, m, s);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(m, 3);
    EXPECT_FLOAT_EQ(s, 3);  // 2.6 s rounds up
    timer.PassedTime(d, h, m, s);
    EXPECT_EQ(d + h + m, 0);
    EXPECT_FLOAT_EQ(s, 2);
}

TEST(TimerStampTest, TextRoundTripsAndRejectsWhatItDidNotWrite) {
    // The offset is in minutes and its sign covers both parts, so -330 is written as -05:30.
    const TimerStamp stamp{{2026, 12, 23, 4, 5, 6}, -330};
    EXPECT_EQ(stamp.ToText(), "2026-12-23 04:05:06 -05:30");
    const auto back = TimerStamp::FromText(stamp.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->UtcMilliseconds(), stamp.UtcMilliseconds());
    // In turn: no text, a day that doesn't exist, no offset, another format, an offset out of
    // range, and a T in place of the space.
    for (const char* bad : {"", "2026-02-30 00:00:00 +00:00", "2026-12-23 04:05:06", "12/23/2026",
                            "2026-12-23 04:05:06 +25:00", "2026-12-23T04:05:06 +00:00"})
        EXPECT_FALSE(TimerStamp::FromText(bad)) << bad;
}

TEST(GlobalTimerClockTest, CurrentTimeMillisCountsFromTheEpochInUtc) {
    // 02:00:01 at two hours ahead of UTC is one second after the epoch, hence 1000.
    eng::FixedClock clock({1970, 1, 1, 2, 0, 1}, 120);
    eng::SetClock(&clock);
    EXPECT_EQ(GlobalTimer::CurrentTimeMillis(), 1000);
    // This test has no fixture to clean up, and the clock is a local object that the global
    // pointer must not outlive.
    eng::SetClock(nullptr);
}

}  // namespace
}  // namespace Sorvo
