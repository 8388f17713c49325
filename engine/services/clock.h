#pragma once
// Wall-clock date and time as a replaceable service: the system clock in the app, a FixedClock in
// tests. Nothing else in the engine or the game reads the real clock.
#include <compare>
#include <cstdint>

namespace eng {

// A calendar date and time of day (proleptic Gregorian, no time zone of its own). Comparisons are
// field by field, which orders valid values chronologically.
struct DateTime {
    int year = 1;
    int month = 1;  // 1 ... 12
    int day = 1;    // 1 ... days of the month
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    auto operator<=>(const DateTime&) const = default;

    // Milliseconds since 0001-01-01 00:00:00.000. Fields out of range are carried over
    // (day 32 of January is February 1st), so FromMilliseconds(ToMilliseconds()) normalises.
    int64_t ToMilliseconds() const;
    static DateTime FromMilliseconds(int64_t milliseconds);
    DateTime AddMilliseconds(int64_t milliseconds) const;
    bool IsValid() const;  // every field within its calendar range
};

int DaysInMonth(int year, int month);

// Milliseconds from 0001-01-01 to 1970-01-01 00:00:00, the Unix epoch.
inline constexpr int64_t kUnixEpochMilliseconds = 62135596800000;

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime Now() const = 0;  // local time
    virtual DateTime UtcNow() const = 0;
};

WallClock& Clock();
void SetClock(WallClock* clock);  // not owned; nullptr restores the system clock

// A clock that stands still until told otherwise; local time is UTC plus a fixed offset.
class FixedClock : public WallClock {
public:
    explicit FixedClock(DateTime local = {2024, 1, 1}, int utc_offset_minutes = 0)
        : local_(local), utc_offset_minutes_(utc_offset_minutes) {}

    DateTime Now() const override { return local_; }
    DateTime UtcNow() const override;

    void Set(DateTime local) { local_ = local; }
    void SetUtcOffsetMinutes(int minutes) { utc_offset_minutes_ = minutes; }
    void Advance(int64_t milliseconds) { local_ = local_.AddMilliseconds(milliseconds); }

private:
    DateTime local_;
    int utc_offset_minutes_;
};

}  // namespace eng
