/*
 * Checks the calendar arithmetic and the clock service against dates worked out by hand. A
 * DateTime turns into milliseconds counted from 0 at the start of year 1 and back again, and the
 * tests compare both directions. Random times come from seeded generators, so a failure repeats on
 * the next run. The last two tests use a FixedClock, first directly and then installed through
 * SetClock, which is undone before that local clock goes away.
 */
#include "engine/services/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "engine/services/random.h"

namespace eng {

// Google Test finds this by argument-dependent lookup, so it has to stay in DateTime's own
// namespace, outside the unnamed one. Zero padding gives texts such as 2024-05-06 07:08:09.010.
void PrintTo(const DateTime& t, std::ostream* out) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    *out << text;
}

namespace {

TEST(DateTimeTest, MillisecondsMatchKnownDates) {
    // The 2000-02-29 row adds 31 + 28 = 59 full days, then 12:34:56.789, which is 45296 s and 789
    // ms.
    const std::pair<DateTime, int64_t> cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1, 1, 2, 0, 0, 0, 0}, 86400000},
        {{1, 3, 1, 0, 0, 0, 0}, 59LL * 86400000},
        {{1970, 1, 1, 0, 0, 1, 0}, kUnixEpochMilliseconds + 1000},
        {{2000, 1, 1, 0, 0, 0, 0}, 63082281600000},
        {{2000, 2, 29, 12, 34, 56, 789}, 63082281600000 + 59LL * 86400000 + 45296789},
        {{9999, 12, 31, 23, 59, 59, 999}, 315537897599999},
    };
    for (const auto& [date, ms] : cases) {
        EXPECT_EQ(date.ToMilliseconds(), ms);
        EXPECT_EQ(DateTime::FromMilliseconds(ms), date);
    }
    EXPECT_EQ(DateTime::FromMilliseconds(kUnixEpochMilliseconds), (DateTime{1970, 1, 1}));
}

TEST(DateTimeTest, EveryDayOfTheCalendarRoundTrips) {
    DateTime expected{1, 1, 1};
    Pcg32 random(3);
    for (int64_t day = 0; expected.year < 10000; ++day) {
        // day is 0 for 1 January of year 1. The random part stays below one day, so it may change
        // the time but not the date.
        const int64_t ms = day * 86400000 + random.NextU32() % 86400000;
        const DateTime date = DateTime::FromMilliseconds(ms);
        ASSERT_TRUE(date.IsValid());
        ASSERT_EQ(date.ToMilliseconds(), ms);
        ASSERT_EQ((DateTime{date.year, date.month, date.day}), expected);
        // The next calendar day, counted by hand.
        if (++expected.day > DaysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
}

TEST(DateTimeTest, LeapYearsFollowTheGregorianRules) {
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2024, 4), 30);
    EXPECT_EQ(DaysInMonth(2024, 13), 0);
    // 2100 divides by 100 but not by 400, so 1 March follows 28 February; 2000 divides by 400 and
    // keeps the 29th.
    EXPECT_EQ((DateTime{2100, 2, 28}).AddMilliseconds(86400000), (DateTime{2100, 3, 1}));
    EXPECT_EQ((DateTime{2000, 2, 28}).AddMilliseconds(86400000), (DateTime{2000, 2, 29}));
}

TEST(DateTimeTest, OutOfRangeFieldsCarryOver) {
    EXPECT_EQ((DateTime{2023, 12, 31, 23, 59, 59, 999}).AddMilliseconds(1), (DateTime{2024, 1, 1}));
    EXPECT_EQ((DateTime{2024, 1, 1}).AddMilliseconds(-1),
              (DateTime{2023, 12, 31, 23, 59, 59, 999}));
    const auto normalised = [](DateTime t) {
        // Fields out of range are added up, not refused: 26 h 61 min is one day, 3 h and 1 min, so
        // 1 January becomes 2 January 03:01. Month 0 is the December before.
        return DateTime::FromMilliseconds(t.ToMilliseconds());
    };
    EXPECT_EQ(normalised({2024, 1, 32}), (DateTime{2024, 2, 1}));
    EXPECT_EQ(normalised({2024, 13, 1}), (DateTime{2025, 1, 1}));
    EXPECT_EQ(normalised({2024, 0, 1}), (DateTime{2023, 12, 1}));
    EXPECT_EQ(normalised({2024, 3, 1, 0, 0, 0, -1}), (DateTime{2024, 2, 29, 23, 59, 59, 999}));
    EXPECT_EQ(normalised({2024, 1, 1, 26, 61, 0, 0}), (DateTime{2024, 1, 2, 3, 1}));
    EXPECT_FALSE((DateTime{2023, 2, 29}).IsValid());
    EXPECT_FALSE((DateTime{2024, 1, 1, 24}).IsValid());
}

TEST(DateTimeTest, OrderingIsChronological) {
    Pcg32 random(11);
    for (int i = 0; i < 10000; ++i) {
        // The largest product is about 3.135e14, below the 315537897599999 that ends year 9999, so
        // each value is a date within the tested calendar.
        const int64_t a = int64_t{random.NextU32()} * 73000;
        const int64_t b = int64_t{random.NextU32()} * 73000;
        const DateTime ta = DateTime::FromMilliseconds(a), tb = DateTime::FromMilliseconds(b);
        ASSERT_EQ(ta < tb, a < b);
        ASSERT_EQ(ta == tb, a == b);
    }
}

TEST(FixedClockTest, StandsStillAdvancesAndAppliesTheUtcOffset) {
    FixedClock clock({2024, 12, 31, 23, 30}, 120);
    EXPECT_EQ(clock.Now(), (DateTime{2024, 12, 31, 23, 30}));
    EXPECT_EQ(clock.Now(), clock.Now());
    // UTC is local time minus the offset: 23:30 - 120 min = 21:30. A later change of offset moves
    // UtcNow and leaves Now alone: 00:15 + 300 min = 05:15.
    EXPECT_EQ(clock.UtcNow(), (DateTime{2024, 12, 31, 21, 30}));
    clock.Advance(45 * 60000 + 250);
    EXPECT_EQ(clock.Now(), (DateTime{2025, 1, 1, 0, 15, 0, 250}));
    clock.SetUtcOffsetMinutes(-300);
    EXPECT_EQ(clock.UtcNow(), (DateTime{2025, 1, 1, 5, 15, 0, 250}));
    clock.Set({2030, 6, 1});
    EXPECT_EQ(clock.Now(), (DateTime{2030, 6, 1}));
}

TEST(ClockTest, ServiceIsReplaceableAndNullRestoresTheSystemClock) {
    FixedClock fixed({2024, 5, 6, 7, 8, 9, 10});
    SetClock(&fixed);
    EXPECT_EQ(&Clock(), &fixed);
    EXPECT_EQ(Clock().Now(), (DateTime{2024, 5, 6, 7, 8, 9, 10}));
    SetClock(nullptr);
    EXPECT_NE(&Clock(), &fixed);

    const DateTime utc = Clock().UtcNow();
    const DateTime local = Clock().Now();
    EXPECT_TRUE(utc.IsValid());
    EXPECT_TRUE(local.IsValid());
    EXPECT_GE(utc.year, 2024);
    // Local time is within the widest time-zone offsets of UTC.
    EXPECT_LE(std::llabs(local.ToMilliseconds() - utc.ToMilliseconds()), 15LL * 3600000);
}

}  // namespace
}  // namespace eng
