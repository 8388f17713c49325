/*
 * Converts between calendar fields and milliseconds since 0001-01-01 and hands out the current
 * clock. Both directions pass through a day number, with DaysFromCivil and CivilFromDays as
 * inverses of each other. FloorDiv is used wherever a value may be negative, so dates before the
 * starting point keep a time of day in range. Clock returns whatever g_clock points to, which
 * SetClock replaces.
 */
#include "engine/services/clock.h"

#include <chrono>
#include <ctime>

namespace eng {
namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;

// C++ division rounds towards zero; this rounds down. -1 by 1000 gives -1, leaving a remainder of
// 999 rather than -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 0001-01-01 of a proleptic Gregorian date, counted in 400-year eras that start on
// March 1st so that the leap day falls at the end of each year.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Carries months outside 1 to 12 into the year: month 14 of 2023 becomes February 2024, month
    // 0 becomes December of the year before.
    year += FloorDiv(month - 1, 12);
    month = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
    if (month <= 2) --year;
    const int64_t era = FloorDiv(year, 400);
    const int64_t year_of_era = year - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0, 31, 61 and so
    // on.
    const int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 306 days from 0000-03-01 to 0001-01-01.
    return era * 146097 + day_of_era - 306;
}

void CivilFromDays(int64_t days, int* year, int* month, int* day) {
    days += 306;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t day_of_era = days - era * 146097;
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399; divided directly it would give 400, outside the era.
    const int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Inverts the month formula above: day 31 gives (155 + 2) / 153 = 1, April, and the day of the
    // month comes out as 1.
    const int64_t shifted_month = (5 * day_of_year + 2) / 153;  // 0 = March
    *day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    *month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    *year = static_cast<int>(year_of_era + era * 400 + (*month <= 2 ? 1 : 0));
}

class SystemClock : public WallClock {
public:
    DateTime Now() const override {
        // Seconds and milliseconds come from this single reading, so they cannot straddle a second
        // boundary.
        const int64_t unix_ms = UnixMilliseconds();
        const std::time_t seconds = static_cast<std::time_t>(FloorDiv(unix_ms, 1000));
        std::tm local{};
        localtime_r(&seconds, &local);
        DateTime result{local.tm_year + 1900,
                        local.tm_mon + 1,
                        local.tm_mday,
                        local.tm_hour,
                        local.tm_min,
                        local.tm_sec,
                        0};
        if (result.second > 59) result.second = 59;  // a leap second reads as the one before it
        result.millisecond = static_cast<int>(unix_ms - FloorDiv(unix_ms, 1000) * 1000);
        return result;
    }

    DateTime UtcNow() const override {
        return DateTime::FromMilliseconds(kUnixEpochMilliseconds + UnixMilliseconds());
    }

private:
    static int64_t UnixMilliseconds() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

SystemClock g_system_clock;
WallClock* g_clock = &g_system_clock;

}  // namespace

int64_t DateTime::ToMilliseconds() const {
    const int64_t days = DaysFromCivil(year, month, day);
    // Widened before multiplying, since 597 hours in milliseconds already overflow a 32-bit int.
    return days * kMillisecondsPerDay + int64_t{hour} * 3600000 + int64_t{minute} * 60000 +
           int64_t{second} * 1000 + millisecond;
}

DateTime DateTime::FromMilliseconds(int64_t milliseconds) {
    const int64_t days = FloorDiv(milliseconds, kMillisecondsPerDay);
    // Between 0 and 86399999 even for negative input: -1 is day -1 with 23:59:59.999 left, the
    // last moment of 0000-12-31.
    int64_t rest = milliseconds - days * kMillisecondsPerDay;
    DateTime result;
    CivilFromDays(days, &result.year, &result.month, &result.day);
    result.hour = static_cast<int>(rest / 3600000);
    rest %= 3600000;
    result.minute = static_cast<int>(rest / 60000);
    rest %= 60000;
    result.second = static_cast<int>(rest / 1000);
    result.millisecond = static_cast<int>(rest % 1000);
    return result;
}

DateTime DateTime::AddMilliseconds(int64_t milliseconds) const {
    return FromMilliseconds(ToMilliseconds() + milliseconds);
}

bool DateTime::IsValid() const {
    // DaysInMonth indexes its table by month and answers 0 for a month outside 1 to 12. The year
    // itself is not limited.
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           millisecond >= 0 && millisecond < 1000;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

DateTime FixedClock::UtcNow() const {
    // An offset of 120 minutes turns 10:00 local into 08:00 UTC.
    return local_.AddMilliseconds(-int64_t{utc_offset_minutes_} * 60000);
}

WallClock& Clock() {
    return *g_clock;
}

void SetClock(WallClock* clock) {
    // Falling back to the system clock keeps g_clock from ever being null, which Clock relies on
    // when it dereferences it.
    g_clock = clock ? clock : &g_system_clock;
}

}  // namespace eng
