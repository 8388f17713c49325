#pragma once
// Phase-based oscillators. Phases are in cycles (0 ... 1) so harmonics are whole multiples of one
// phase and loops can be checked by counting cycles.
#include <cmath>
#include <numbers>

#include "tools/synth/sound.h"

namespace synth {

inline double MidiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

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

// Harmonics above this are left out, so nothing folds back below the Nyquist frequency.
inline constexpr double kHighestPartialHz = 0.45 * kSampleRate;

}  // namespace synth
