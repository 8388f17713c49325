#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace eng {

namespace {
// A present that takes under a quarter of the period did not wait for the display.
constexpr double kWaitedShare = 0.25;
// A loop held by the display takes its whole period per frame; one that finishes its frame
// (present included) well within the period was not held, however long the present took.
constexpr double kHeldShare = 0.9;
}  // namespace

FramePacer::FramePacer(double refreshHz) : period_(1.0 / (refreshHz > 0 ? refreshHz : 60.0)) {}

double FramePacer::AfterPresent(double now, double presentSeconds) {
    if (frameStart_ >= 0) {
        samples_[static_cast<size_t>(nextSample_)] = {presentSeconds, now - frameStart_};
        nextSample_ = (nextSample_ + 1) % kSamples;
        sampleCount_ = std::min(sampleCount_ + 1, kSamples);
    }
    if (sampleCount_ >= kMinSamples) {
        const double present = Median(&Sample::present);
        const double frame = Median(&Sample::frame);
        const bool waited = present >= kWaitedShare * period_ && frame >= kHeldShare * period_;
        if (!waited && !pacing_) deadline_ = now;
        pacing_ = !waited;
    }
    if (!pacing_) {
        deadline_ = now;  // the present returned at the display's refresh
        frameStart_ = now;
        return 0;
    }
    return SleepToNextPeriod(now);
}

double FramePacer::Median(double Sample::*field) const {
    std::array<double, kSamples> values{};
    for (int i = 0; i < sampleCount_; ++i)
        values[static_cast<size_t>(i)] = samples_[static_cast<size_t>(i)].*field;
    auto middle = values.begin() + sampleCount_ / 2;
    std::nth_element(values.begin(), middle, values.begin() + sampleCount_);
    return *middle;
}

double FramePacer::AfterSkippedFrame(double now) {
    return SleepToNextPeriod(now);
}

double FramePacer::SleepToNextPeriod(double now) {
    // One period after the last deadline; a late frame starts the next at once, and the deadlines
    // restart from it rather than catching up with a burst of unpaced frames.
    deadline_ += period_;
    if (deadline_ < now) deadline_ = now;
    frameStart_ = deadline_;
    return deadline_ - now;
}

}  // namespace eng
