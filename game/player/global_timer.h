#pragma once
// A named countdown that keeps running while the game is closed: its start, last tick and length
// live in the settings store under keys derived from its name. A plain object: the owner calls
// Update() every frame and gets ticks about once a second.
//
// Times are stored as "YYYY-MM-DD hh:mm:ss +hh:mm" (local time with its UTC offset), which reads
// the same in every locale, and spans are measured between the UTC instants, so a change of time
// zone or daylight saving does not shift the countdown. A stored time that cannot be read counts as
// missing: the countdown starts anew.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/services/clock.h"

namespace Sorvo {

// A local date-time together with the UTC offset it was read with.
struct TimerStamp {
    eng::DateTime local;
    int utcOffsetMinutes = 0;

    int64_t UtcMilliseconds() const;
    TimerStamp AddSeconds(double seconds) const;
    std::string ToText() const;  // whole seconds; the fraction is lost in storage
    static std::optional<TimerStamp> FromText(const std::string& text);
    static TimerStamp Now();  // from the engine's wall clock
};

class GlobalTimer {
public:
    double initTime = 0;  // length of the countdown, seconds
    bool cancel = false;  // the time is up
    std::string name = "timer_default";
    TimerStamp startDT, lastDT, endDt, currentDT;
    std::string lastTickSaveKey, startTickSaveKey, initTimeSaveKey;

    std::function<void(double)> OnTickPassedSeconds;
    std::function<void(double)> OnTickRestSeconds;
    std::function<void(int, int, int, float)> OnTickPassedDaysHourMinSec;
    std::function<void(int, int, int, float)> OnTickRestDaysHourMinSec;
    std::function<void()> OnTimePassed;

    bool startTickCreated = false;
    bool lastTickCreated = false;

    static const eng::DateTime Jan1st1970;  // UTC

    GlobalTimer(const std::string& timerName, float daySpan, float hoursSpan, float minutesSpan,
                float secondsSpan, bool removeOld);

    void Update();
    void Restart();
    bool IsTimePassed() const { return cancel; }
    void PassedTime(int& days, int& hours, int& minutes, float& seconds) const;
    void RestTime(int& days, int& hours, int& minutes, float& seconds) const;

    // Seconds left on the stored countdown named timerName, read without touching the store; none
    // when no countdown is stored (or one cannot be read), 0 when it has run out.
    static std::optional<double> StoredRestSeconds(const std::string& timerName);

    // The stored text as a time; an empty text gives now, and so (with a log line) does a text
    // that cannot be read.
    static TimerStamp DTFromSring(const std::string& dtString);
    // Whole milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t CurrentTimeMillis();

private:
    void StoreStamp(const std::string& key, const TimerStamp& stamp) const;
};

}  // namespace Sorvo
