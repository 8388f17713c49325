/*
 * Turns a count of finished spins and the elapsed seconds into a status text and redraws it in
 * place on a stream. Update decides from the seconds it is given whether to draw, gets its text
 * from ProgressText and remembers the widest one; Finish blanks that width, so it belongs after
 * the last Update.
 */
#include "tools/report/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/report/par_sheet.h"

namespace report {

namespace {

constexpr double kFirstAfter = 1.0;  // short runs draw nothing
constexpr double kEvery = 0.25;

std::string Clock(double seconds) {
    // Rounding up keeps the clock above 0:00 while any time is left: 2.1 s shows as 0:03, and 3661
    // s as 1:01:01.
    const auto s = static_cast<long long>(std::ceil(seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

}  // namespace

std::string ProgressText(uint64_t done, uint64_t total, double seconds) {
    // A total of zero counts as complete, which also avoids dividing by zero.
    const double share = total ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    std::string text =
        Fixed(100.0 * share, 1) + " % of " + Grouped(static_cast<double>(total)) + " spins";
    // Without finished spins or elapsed time there is no rate to divide by, so the text ends after
    // the share.
    if (done == 0 || seconds <= 0) return text;
    const double rate = static_cast<double>(done) / seconds;
    // The counts are unsigned: capping done at total keeps the subtraction from wrapping if more
    // is reported than was planned.
    text += ", " + Fixed(rate / 1e6, 2) + " million spins/s, " +
            Clock(static_cast<double>(total - std::min(done, total)) / rate) + " left";
    return text;
}

void ProgressLine::Update(uint64_t done, double seconds) {
    if (seconds < kFirstAfter || (drawnAt_ >= 0 && seconds - drawnAt_ < kEvery)) return;
    drawnAt_ = seconds;
    const std::string text = ProgressText(done, total_, seconds);
    // Padded to the longest line so far: a shorter one leaves no stale characters behind.
    out_ << '\r' << text << std::string(width_ > text.size() ? width_ - text.size() : 0, ' ')
         << std::flush;
    width_ = std::max(width_, text.size());
}

void ProgressLine::Finish() {
    // A width of zero means nothing was drawn, so short runs and repeated calls write nothing.
    if (width_ == 0) return;
    out_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    width_ = 0;
}

}  // namespace report
