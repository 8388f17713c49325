#pragma once
// Paces a window loop to the display's refresh when presenting does not wait for it (no vsync, or
// a virtual display whose swap returns at once), and stays out of the way when it does: a loop
// whose presents block for the display needs no sleep, and sleeping there would only miss frames.
//
// A present that waits for the display holds the whole frame to the display's period. A slow
// present alone proves nothing: under software GL a present without vsync copies the frame and
// can take a large share of the period while the loop still runs far faster than the display.
#include <array>

namespace eng {

class FramePacer {
public:
    // refreshHz <= 0 (unknown) paces at 60 Hz.
    explicit FramePacer(double refreshHz);

    // After each present: `now` in seconds of a steady clock, `presentSeconds` how long the present
    // took. Returns the seconds to sleep before the next frame starts.
    double AfterPresent(double now, double presentSeconds);

    // After a frame that drew nothing new and was not presented: nothing waits for the display, so
    // this always sleeps to the next period.
    double AfterSkippedFrame(double now);

    // True once the presents are known not to wait for the display.
    bool pacing() const { return pacing_; }
    double period() const { return period_; }

private:
    static constexpr int kSamples = 15;  // recent presented frames whose medians decide
    static constexpr int kMinSamples = 4;

    struct Sample {
        double present;  // seconds the present took
        double frame;    // seconds from the end of the last sleep to the end of the present
    };
    double Median(double Sample::*field) const;  // of the recent samples
    // Sleeps to one period after the last deadline, and notes when the next frame starts.
    double SleepToNextPeriod(double now);

    double period_;
    std::array<Sample, kSamples> samples_{};
    int sampleCount_ = 0;
    int nextSample_ = 0;
    bool pacing_ = false;
    double deadline_ = 0;
    double frameStart_ = -1;  // when the frame being measured started; < 0 before the first
};

}  // namespace eng
