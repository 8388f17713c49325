#pragma once
// Amplitude and parameter curves: pure functions of time in seconds, and a running decay for
// voices that need one every frame.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/sound.h"

namespace synth {

// Zero before the onset (t < 0), 1 at the onset, falling by e every `tau` seconds.
inline float ExpDecay(double t, double tau) {
    return t < 0.0 ? 0.0f : static_cast<float>(std::exp(-t / tau));
}

// ExpDecay from t = 0 on, by one multiplication a frame, for voices that need it every frame.
class Decay {
public:
    explicit Decay(double tau) : factor_(std::exp(-1.0 / (tau * kSampleRate))) {}

    // This frame's level, then on to the next frame.
    double Next() {
        const double now = level_;
        level_ *= factor_;
        return now;
    }

private:
    double factor_;
    double level_ = 1.0;
};

// Rises from 0 to 1 over `seconds` along a half cosine, so the slope is zero at both ends.
inline float SmoothRise(double t, double seconds) {
    if (t <= 0.0) return 0.0f;
    if (t >= seconds) return 1.0f;
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t / seconds));
}

// A smooth attack of `attack` seconds followed by an exponential decay with time constant `tau`.
inline float AttackDecay(double t, double attack, double tau) {
    return SmoothRise(t, attack) * ExpDecay(std::max(t - attack, 0.0), tau);
}

// Exponential interpolation from `from` to `to` as `u` goes from 0 to 1 (clamped): pitch and
// cutoff sweeps sound even when they move along this curve.
inline double ExpSweep(double u, double from, double to) {
    return from * std::pow(to / from, std::clamp(u, 0.0, 1.0));
}

struct Adsr {
    double attack = 0.005;  // seconds to full level
    double decay = 0.1;     // time constant towards the sustain level
    float sustain = 0.7f;   // level held while the note is down
    double release = 0.1;   // time constant of the fall after the note is let go
};

// The envelope of a note held for `gate` seconds, at `t` seconds after its start.
inline float AdsrAt(const Adsr& env, double t, double gate) {
    const auto held = [&env](double time) {
        if (time < env.attack) return SmoothRise(time, env.attack);
        return env.sustain + (1.0f - env.sustain) * ExpDecay(time - env.attack, env.decay);
    };
    if (t < gate) return held(t);
    return held(gate) * ExpDecay(t - gate, env.release);
}

}  // namespace synth
