#pragma once
// Phase-based oscillators. Phases are in cycles (0 ... 1) so harmonics are whole multiples of one
// phase and loops can be checked by counting cycles.
#include <cmath>
#include <numbers>

#include "tools/synth/sound.h"

namespace synth {

inline double MidiToHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

inline float Sine(double cycles) {
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * cycles));
}

// Accumulates phase for a frequency that may change every sample (glides, vibrato).
class Phasor {
public:
    // Returns the phase of this sample, then advances by one sample at `hz`.
    double Advance(double hz) {
        const double now = phase_;
        phase_ += hz / kSampleRate;
        phase_ -= std::floor(phase_);
        return now;
    }

private:
    double phase_ = 0.0;
};

// A fixed-frequency sine made by turning a unit vector through a fixed angle every frame: a few
// multiplications instead of a sine call, for partials that ring for seconds. The phase starts at
// 0.
class Rotor {
public:
    explicit Rotor(double hz)
        : stepCos_(std::cos(2.0 * std::numbers::pi * hz / kSampleRate)),
          stepSin_(std::sin(2.0 * std::numbers::pi * hz / kSampleRate)) {}

    double Sin() const { return sin_; }
    double Cos() const { return cos_; }

    void Turn() {
        const double c = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = c;
    }

    // This frame's sine, then on to the next frame.
    double Next() {
        const double now = sin_;
        Turn();
        return now;
    }

private:
    double stepCos_, stepSin_;
    double cos_ = 1.0, sin_ = 0.0;
};

// Calls visit(k, sine of k × `cycles`) for k = 1 ... count. The Chebyshev recurrence
// sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x) makes an additive voice cost one sine and one
// cosine a frame however many harmonics it has.
template <class Visit>
void ForEachHarmonic(double cycles, int count, Visit&& visit) {
    const double angle = 2.0 * std::numbers::pi * cycles;
    const double twiceCos = 2.0 * std::cos(angle);
    double previous = 0.0;
    double current = std::sin(angle);
    for (int k = 1; k <= count; ++k) {
        visit(k, current);
        const double next = twiceCos * current - previous;
        previous = current;
        current = next;
    }
}

// Harmonics above this are left out, so nothing folds back below the Nyquist frequency.
inline constexpr double kHighestPartialHz = 0.45 * kSampleRate;

}  // namespace synth
