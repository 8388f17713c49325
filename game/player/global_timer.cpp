/*
 * Runs a countdown from wall-clock instants instead of summing frame times, so the time spent with
 * the game closed counts too. The constructor decides whether a stored countdown goes on or a new
 * one begins, but it stores only the length and the name; the first Update() of a new countdown
 * stamps the start and the last tick. Later updates compare the current instant with that start,
 * raise the tick events and, at the end, set cancel, which stops further work until Restart().
 * PassedTime() and RestTime() measure up to the last tick, so they move in tick steps.
 */
#include "game/player/global_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include "engine/services/log.h"
#include "engine/services/settings.h"

namespace Sorvo {

const eng::DateTime GlobalTimer::Jan1st1970{1970, 1, 1};

namespace {

// The classic locale keeps the decimal point a '.', and 17 significant digits are enough for
// ParseLength() to get the same double back.
std::string LengthText(double seconds) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(17);
    out << seconds;
    return out.str();
}

// The whole text has to be one number: "90" gives 90, while "90 s" gives none.
std::optional<double> ParseLength(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value)) return std::nullopt;
    in >> std::ws;
    // Only the end of the text is tested here, because skipping white space at the end may set the
    // fail bit although the number was read well.
    if (!in.eof() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads exactly `width` decimal digits at text[pos].
bool Digits(const std::string& text, size_t pos, int width, int& out) {
    // Checked before any character is read, so a short text fails instead of being indexed past
    // its end.
    if (pos + width > text.size()) return false;
    out = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[pos + i];
        // Signs and spaces are refused as well, which stream or library number parsing would let
        // through.
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// Splits a span of seconds as the countdown shows it: days, hours, minutes, and seconds with the
// milliseconds rounded (halves to even) into them.
void Split(double span, int& days, int& hours, int& minutes, float& seconds) {
    // A span of 93784.6 s comes out as 1 day, 2 hours, 3 minutes and 5 seconds: 4 whole seconds,
    // and the 0.6 rounds up to 1. A negative span counts as 0.
    const int64_t ms = static_cast<int64_t>(std::floor(std::max(0.0, span) * 1000.0));
    days = static_cast<int>(ms / 86400000);
    hours = static_cast<int>(ms / 3600000 % 24);
    minutes = static_cast<int>(ms / 60000 % 60);
    const int wholeSeconds = static_cast<int>(ms / 1000 % 60);
    const double fraction = static_cast<double>(ms % 1000) * 0.001;
    seconds = static_cast<float>(wholeSeconds + std::nearbyint(fraction));
}

}  // namespace

// Local time is UTC plus the offset, so the offset is taken off: 14:00 at +02:00 is 12:00 UTC.
int64_t TimerStamp::UtcMilliseconds() const {
    return local.ToMilliseconds() - int64_t{utcOffsetMinutes} * 60000;
}

// The sum keeps the old offset even if the zone's own would have changed by then. The instant is
// still right, since UtcMilliseconds() takes off that same offset.
TimerStamp TimerStamp::AddSeconds(double seconds) const {
    return {local.AddMilliseconds(static_cast<int64_t>(std::llround(seconds * 1000.0))),
            utcOffsetMinutes};
}

// The fixed widths put each field where FromText() looks for it. The sign is written apart from
// the digits because -30 minutes has 0 whole hours and would lose its minus: it becomes "-00:30".
std::string TimerStamp::ToText() const {
    const int offset = std::abs(utcOffsetMinutes);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %c%02d:%02d", local.year,
                  local.month, local.day, local.hour, local.minute, local.second,
                  utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::optional<TimerStamp> TimerStamp::FromText(const std::string& text) {
    // "YYYY-MM-DD hh:mm:ss +hh:mm"
    if (text.size() != 26 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':' || text[19] != ' ' || text[23] != ':' ||
        (text[20] != '+' && text[20] != '-'))
        return std::nullopt;
    TimerStamp stamp;
    eng::DateTime& t = stamp.local;
    int offsetHours = 0, offsetMinutes = 0;
    if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
        !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
        !Digits(text, 17, 2, t.second) || !Digits(text, 21, 2, offsetHours) ||
        !Digits(text, 24, 2, offsetMinutes))
        return std::nullopt;
    // Digits alone would let through impossible dates, so the date-time is checked as a whole, and
    // the offset may be at most 18:59 either way.
    if (!t.IsValid() || offsetHours > 18 || offsetMinutes > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-01:30" is -90, not -60 + 30.
    stamp.utcOffsetMinutes = (text[20] == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
    return stamp;
}

// The two clock reads may lie some milliseconds apart. Rounding the difference to whole minutes
// absorbs that: 7199997 ms still gives 120.
TimerStamp TimerStamp::Now() {
    const eng::DateTime local = eng::Clock().Now();
    const eng::DateTime utc = eng::Clock().UtcNow();
    const double offset = static_cast<double>(local.ToMilliseconds() - utc.ToMilliseconds());
    return {local, static_cast<int>(std::lround(offset / 60000.0))};
}

GlobalTimer::GlobalTimer(const std::string& timerName, float daySpan, float hoursSpan,
                         float minutesSpan, float secondsSpan, bool removeOld)
    : name(timerName),
      lastTickSaveKey(timerName + "_lastTick"),
      startTickSaveKey(timerName + "_startTick"),
      initTimeSaveKey(timerName + "_initTime") {
    // Each part is widened to double before it is multiplied, so long spans do not lose seconds to
    // float precision.
    const double length = static_cast<double>(daySpan) * 24 * 3600 +
                          static_cast<double>(hoursSpan) * 3600 +
                          static_cast<double>(minutesSpan) * 60 + static_cast<double>(secondsSpan);
    eng::SettingsStore& settings = eng::Settings();
    // All four keys are needed. A timer that was built but never updated has stored no start, so
    // it begins anew next time.
    const bool stored = settings.HasKey(name) && settings.HasKey(lastTickSaveKey) &&
                        settings.HasKey(initTimeSaveKey) && settings.HasKey(startTickSaveKey);
    // A stored time that cannot be read is a countdown lost, not one that starts now.
    std::optional<TimerStamp> storedStart, storedLast;
    if (stored && !removeOld) {
        storedStart = TimerStamp::FromText(settings.GetString(startTickSaveKey));
        storedLast = TimerStamp::FromText(settings.GetString(lastTickSaveKey));
        if (!storedStart || !storedLast) {
            eng::LogWarning("timer " + name +
                            ": a stored time cannot be read; a new countdown starts");
        } else if (storedStart->UtcMilliseconds() > TimerStamp::Now().UtcMilliseconds()) {
            // A start that has not happened yet would hold the countdown at its full length
            // until the clock got there.
            eng::LogWarning("timer " + name + ": the stored start " +
                            settings.GetString(startTickSaveKey) +
                            " lies in the future; a new countdown starts");
            // Without a start the choice below falls through to its last branch, the new
            // countdown.
            storedStart.reset();
        }
    }

    if (removeOld) {
        for (const std::string* key :
             {&name, &lastTickSaveKey, &initTimeSaveKey, &startTickSaveKey})
            if (settings.HasKey(*key)) settings.DeleteKey(*key);
        initTime = length;
        settings.SetString(initTimeSaveKey, LengthText(initTime));
        settings.SetString(name, name);
        eng::Log("-------------------------remove old " + name + "-------------------------------");
    } else if (storedStart && storedLast) {
        startDT = *storedStart;
        lastDT = *storedLast;
        initTime = length;
        // A length of 0 from the caller means "use the stored one"; any other length replaces it
        // while the stored start stands. An unreadable stored length becomes 0, so the first
        // Update() ends the countdown.
        if (length == 0) {
            const std::optional<double> parsed = ParseLength(settings.GetString(initTimeSaveKey));
            if (!parsed) eng::Log("try parse error");
            initTime = parsed.value_or(0);
        }
        endDt = startDT.AddSeconds(initTime);
        // Keeps Update() from stamping a new start over the stored one. If the time ran out while
        // the game was closed, the first Update() raises OnTimePassed.
        startTickCreated = lastTickCreated = true;
        eng::Log("--------------------continue " + name + " ------------------------");
    } else {
        initTime = length;
        settings.SetString(initTimeSaveKey, LengthText(initTime));
        settings.SetString(name, name);
        eng::Log("--------------------old lost " + name + "------------------------");
    }
    eng::Log(LengthText(initTime));
}

std::optional<double> GlobalTimer::StoredRestSeconds(const std::string& timerName) {
    eng::SettingsStore& settings = eng::Settings();
    const std::string startKey = timerName + "_startTick", lengthKey = timerName + "_initTime";
    if (!settings.HasKey(startKey) || !settings.HasKey(lengthKey)) return std::nullopt;
    const std::optional<TimerStamp> start = TimerStamp::FromText(settings.GetString(startKey));
    const std::optional<double> length = ParseLength(settings.GetString(lengthKey));
    if (!start || !length) return std::nullopt;
    const double passed =
        static_cast<double>(TimerStamp::Now().UtcMilliseconds() - start->UtcMilliseconds()) /
        1000.0;
    // With 3600 s stored and 600 s passed, 3000 are left; after 4000 s the result is 0, and a
    // clock behind the start gives the full 3600.
    return std::clamp(*length - std::max(0.0, passed), 0.0, *length);
}

void GlobalTimer::StoreStamp(const std::string& key, const TimerStamp& stamp) const {
    eng::Settings().SetString(key, stamp.ToText());
}

void GlobalTimer::Update() {
    // Makes OnTimePassed a single event per run, until Restart() clears the flag.
    if (cancel) return;
    currentDT = TimerStamp::Now();
    if (!startTickCreated) {
        startDT = currentDT;
        StoreStamp(startTickSaveKey, startDT);
        startTickCreated = true;
        endDt = startDT.AddSeconds(initTime);
    }
    if (!lastTickCreated) {
        lastDT = currentDT;
        StoreStamp(lastTickSaveKey, lastDT);
        lastTickCreated = true;
    }
    // A clock set back before the start counts as no time passed, never as more time left.
    double passed = std::max(
        0.0, static_cast<double>(currentDT.UtcMilliseconds() - startDT.UtcMilliseconds()) / 1000.0);
    if (passed >= initTime) {
        // Set before the event, so a handler sees IsTimePassed() as true and its own call to
        // Restart() is not undone afterwards.
        cancel = true;
        passed = initTime;
        if (OnTimePassed) OnTimePassed();
    }
    // A clock set back past the last tick ticks at once rather than freezing until it catches up.
    const double sinceTick =
        static_cast<double>(currentDT.UtcMilliseconds() - lastDT.UtcMilliseconds()) / 1000.0;
    // The end forces a tick even within the same second, so listeners get a rest of 0.
    if (std::fabs(sinceTick) >= 1.0 || cancel) {
        // Must come before the events, since PassedTime() and RestTime() measure to lastDT.
        lastDT = currentDT;
        StoreStamp(lastTickSaveKey, lastDT);
        if (OnTickPassedSeconds) OnTickPassedSeconds(passed);
        if (OnTickRestSeconds) OnTickRestSeconds(initTime - passed);
        int d, h, m;
        float s;
        if (OnTickPassedDaysHourMinSec) {
            PassedTime(d, h, m, s);
            OnTickPassedDaysHourMinSec(d, h, m, s);
        }
        if (OnTickRestDaysHourMinSec) {
            RestTime(d, h, m, s);
            OnTickRestDaysHourMinSec(d, h, m, s);
        }
    }
}

// Nothing is stored here: the next Update() stamps a new start over the old one and runs initTime
// again.
void GlobalTimer::Restart() {
    startTickCreated = lastTickCreated = false;
    cancel = false;
    eng::Log("Timer (" + name + ") restart");
}

void GlobalTimer::PassedTime(int& days, int& hours, int& minutes, float& seconds) const {
    // Once the time is up the end is the limit, so a late last frame does not show more than the
    // full length.
    const TimerStamp& to = cancel ? endDt : lastDT;
    const double span =
        static_cast<double>(to.UtcMilliseconds() - startDT.UtcMilliseconds()) / 1000.0;
    Split(std::min(span, initTime), days, hours, minutes, seconds);
}

void GlobalTimer::RestTime(int& days, int& hours, int& minutes, float& seconds) const {
    const double span =
        cancel ? 0.0
               : static_cast<double>(endDt.UtcMilliseconds() - lastDT.UtcMilliseconds()) / 1000.0;
    // With the clock set back before the start the span would exceed the countdown; the cap holds
    // it at initTime.
    Split(std::min(span, initTime), days, hours, minutes, seconds);
}

TimerStamp GlobalTimer::DTFromSring(const std::string& dtString) {
    if (dtString.empty()) return TimerStamp::Now();
    if (std::optional<TimerStamp> stamp = TimerStamp::FromText(dtString)) return *stamp;
    eng::LogWarning("timer: cannot read the time '" + dtString + "'; taking the current time");
    return TimerStamp::Now();
}

int64_t GlobalTimer::CurrentTimeMillis() {
    // Taking the difference makes the result count from 1970 whatever day ToMilliseconds() counts
    // from.
    return eng::Clock().UtcNow().ToMilliseconds() - Jan1st1970.ToMilliseconds();
}

}  // namespace Sorvo
