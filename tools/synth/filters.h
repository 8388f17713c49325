#pragma once
// Recursive filters, one sample at a time, and the way to run any of them over a loop.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "tools/synth/sound.h"

namespace synth {

// State-variable filter in the trapezoidal (zero-delay) form: it stays stable and quiet while
// its cutoff moves every sample, which the noise sweeps rely on.
class Svf {
public:
    struct Outputs {
        float low, band, high;
    };

    Svf(double cutoffHz, double q) { Tune(cutoffHz, q); }

    void Tune(double cutoffHz, double q) {
        const double g =
            std::tan(std::numbers::pi * std::min(cutoffHz, 0.49 * kSampleRate) / kSampleRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    Outputs Process(float in) {
        const double v3 = in - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {static_cast<float>(v2), static_cast<float>(v1),
                static_cast<float>(in - k_ * v1 - v2)};
    }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

class OnePoleLowpass {
public:
    explicit OnePoleLowpass(double cutoffHz)
        : a_(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kSampleRate)) {}

    float Process(float in) {
        y_ += a_ * (in - y_);
        return static_cast<float>(y_);
    }

private:
    double a_;
    double y_ = 0.0;
};

// Removes the offset that pitch-dropping thumps and asymmetric mixes leave (corner near 20 Hz).
class DcBlocker {
public:
    float Process(float in) {
        y_ = in - x_ + kPole * y_;
        x_ = in;
        return static_cast<float>(y_);
    }

private:
    static constexpr double kPole = 1.0 - 2.0 * std::numbers::pi * 20.0 / kSampleRate;
    double x_ = 0.0, y_ = 0.0;
};

// Runs a stateful per-sample process over a loop twice and keeps the second pass. The state that
// enters the second pass is what the loop's own end leaves behind, so the seam is as smooth as
// any other point, for processes whose memory is shorter than the loop.
template <class Sample, class Process>
void ProcessAsLoop(std::span<Sample> loop, Process&& process) {
    for (const Sample& s : loop) (void)process(s);
    for (Sample& s : loop) s = process(s);
}

}  // namespace synth
