#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace eng {

namespace {
// A present that takes under a quarter of the period did not wait for the display.
constexpr double kWaitedShare = 0.25;
}  // namespace

FramePacer::FramePacer(double refreshHz) : period_(1.0 / (refreshHz > 0 ? refreshHz : 60.0)) {}

double FramePacer::AfterPresent(double now, double presentSeconds) {
    presents_[static_cast<size_t>(nextSample_)] = presentSeconds;
    nextSample_ = (nextSample_ + 1) % kSamples;
    sampleCount_ = std::min(sampleCount_ + 1, kSamples);
    if (sampleCount_ >= kMinSamples) {
        std::array<double, kSamples> sorted = presents_;
        auto end = sorted.begin() + sampleCount_;
        std::nth_element(sorted.begin(), sorted.begin() + sampleCount_ / 2, end);
        const bool waited = sorted[static_cast<size_t>(sampleCount_ / 2)] >= kWaitedShare * period_;
        if (!waited && !pacing_) deadline_ = now;
        pacing_ = !waited;
    }
    if (!pacing_) {
        deadline_ = now;  // the present returned at the display's refresh
        return 0;
    }
    // One period after the last deadline; a late frame starts the next at once, and the deadlines
    // restart from it rather than catching up with a burst of unpaced frames.
    deadline_ += period_;
    if (deadline_ < now) deadline_ = now;
    return std::max(0.0, deadline_ - now);
}

double FramePacer::AfterSkippedFrame(double now) {
    deadline_ += period_;
    if (deadline_ < now) deadline_ = now;
    return deadline_ - now;
}

}  // namespace eng
