#include "tools/synth/voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/synth/envelopes.h"
#include "tools/synth/filters.h"
#include "tools/synth/mixing.h"
#include "tools/synth/oscillators.h"

namespace synth {
namespace {

// Tails are cut where they are far below audibility; the fade keeps that cut silent.
Mono Finished(Mono note) {
    // No fade-in, so the attack keeps the shape its voice gave it; only the last 4 ms, about 176
    // frames, are faded.
    FadeEdges(note, 0.0, 0.004);
    return note;
}

// Partials that each ring down on their own: the body of the struck voices.
class Ringing {
public:
    void Add(double hz, double amp, double tau) {
        // Partials from 19,845 Hz up are dropped silently: a Bell loses its 13.34 mode once the
        // note reaches about 1,488 Hz.
        if (hz < kHighestPartialHz) partials_.push_back({Rotor(hz), Decay(tau), amp});
    }

    double Next() {
        double sum = 0.0;
        for (Partial& p : partials_) sum += p.amp * p.fade.Next() * p.tone.Next();
        return sum;
    }

private:
    struct Partial {
        Rotor tone;
        Decay fade;
        double amp;
    };
    std::vector<Partial> partials_;
};

}  // namespace

Mono ElectricPiano(const Note& note) {
    // Low notes ring longer, as on the real instrument.
    const double ring = 1.6 * std::pow(220.0 / note.hz, 0.3);
    // The ring is 1.6 s at 220 Hz, about 1.3 s at 440 Hz and 2 s at 110 Hz. With zero sustain a
    // held chord keeps fading.
    const Adsr env{0.002, ring, 0.0f, 0.12};
    Rotor carrier(note.hz);
    Rotor chorus(note.hz * 1.0021);  // slow beating against the carrier
    Rotor modulator(note.hz);
    Rotor tine(14.0 * note.hz);
    Decay brightness(0.25);
    Decay tineFade(0.015);
    return Finished(Render(note.gate + 0.7, [&](double t) {
        const double index = note.velocity * (0.35 + 1.3 * brightness.Next());
        const double mod = index * modulator.Next();
        // sin(carrier + mod), expanded so both carriers share one sine and cosine of mod.
        const double sinMod = std::sin(mod);
        const double cosMod = std::cos(mod);
        const double body = carrier.Sin() * cosMod + carrier.Cos() * sinMod;
        const double beat = chorus.Sin() * cosMod + chorus.Cos() * sinMod;
        // Turn only after both sums are formed: the expansion needs the sine and cosine of the
        // same frame.
        carrier.Turn();
        chorus.Turn();
        const double tineBark = 0.15 * tineFade.Next() * tine.Next();
        return static_cast<float>(note.velocity * AdsrAt(env, t, note.gate) *
                                  (0.6 * body + 0.3 * beat + tineBark));
    }));
}

Mono Vibraphone(const Note& note) {
    Ringing bars;  // modes tuned 1 : 4 : 10, the high ones short
    bars.Add(note.hz, 1.0, 1.8);
    bars.Add(4.0 * note.hz, 0.22, 0.35);
    bars.Add(10.0 * note.hz, 0.05, 0.07);
    Rotor motor(5.2);
    const double damped = 0.08;  // the damper bar meets the key when the note is let go
    return Finished(Render(note.gate + 0.5, [&](double t) {
        // The motor swings between -1 and 1, so the level moves between 0.78 and 1.
        const double tremolo = 1.0 - 0.22 * (0.5 + 0.5 * motor.Next());
        const double damper = t < note.gate ? 1.0 : ExpDecay(t - note.gate, damped);
        return static_cast<float>(note.velocity * SmoothRise(t, 0.0015) * tremolo * damper *
                                  bars.Next());
    }));
}

Mono Bass(const Note& note) {
    const Adsr env{0.004, 0.4, 0.55f, 0.05};
    constexpr int kHarmonics = 6;
    std::array<double, kHarmonics + 1> weight{};
    for (int k = 1; k <= kHarmonics; ++k) weight[k] = 1.0 / std::pow(k, 1.2);
    const float drive = 1.3f;
    // Each harmonic up dies faster: the pluck is bright, the held note round.
    Decay fundamentalFade(1.0 / 0.8);
    Decay steeperEachHarmonic(1.0 / 2.5);
    return Finished(Render(note.gate + 0.3, [&](double t) {
        const double steeper = steeperEachHarmonic.Next();
        double fade = fundamentalFade.Next();
        double sum = 0.0;
        ForEachHarmonic(note.hz * t, kHarmonics, [&](int k, double sine) {
            // The fade shrinks after use, so harmonic k carries `steeper` k - 1 times: the first
            // not at all, the third twice. This relies on harmonics being visited in rising order
            // from 1.
            sum += fade * weight[k] * sine;
            fade *= steeper;
        });
        // Soft saturation, scaled so that 0.7 × sum = 1 comes out as 1. A sum of 1 gives about
        // 0.84, and no sum gets past about 1.16.
        const double shaped = std::tanh(drive * 0.7 * sum) / std::tanh(drive);
        return static_cast<float>(note.velocity * AdsrAt(env, t, note.gate) * shaped);
    }));
}

Mono Brass(const Note& note) {
    const Adsr env{0.03, 0.2, 0.75f, 0.1};
    // The Nyquist limit takes over from the cap of 16 above about 1,240 Hz: a 2,000 Hz note gets 9
    // harmonics.
    const int harmonics = std::min(16, static_cast<int>(kHighestPartialHz / note.hz));
    Phasor fundamental;
    return Finished(Render(note.gate + 0.6, [&](double t) {
        const double vibrato = 0.004 * SmoothRise(t - 0.25, 0.3) * Sine(5.5 * t);
        // Phase is accumulated because the pitch moves; multiplying a changing frequency by t
        // would make the vibrato swing wider as the note goes on.
        const double phase = fundamental.Advance(note.hz * (1.0 + vibrato));
        const float level = AdsrAt(env, t, note.gate);
        // Brightness follows the breath: it opens past the sustain on the attack, then settles.
        const double bright = 1.0 + 5.0 * SmoothRise(t, 0.05) - 1.5 * SmoothRise(t - 0.05, 0.3);
        const double openness = bright * std::min(1.0f, 0.3f + level);
        // Share of weight each harmonic passes to the next: openness 1 gives 0.37, 4.5 gives 0.80.
        // The 0.3 above keeps openness off zero while the level is zero.
        const double rolloff = std::exp(-1.0 / openness);
        double weight = 1.0;
        double sum = 0.0;
        ForEachHarmonic(phase, harmonics, [&](int k, double sine) {
            sum += weight / k * sine;
            weight *= rolloff;
        });
        return static_cast<float>(note.velocity * level * 0.6 * sum);
    }));
}

Mono SquareLead(const Note& note) {
    const Adsr env{0.004, 0.12, 0.5f, 0.12};
    // Kept below 10 kHz: the lead plays high, and its top harmonics would only hiss.
    const int harmonics = std::min(25, static_cast<int>(10000.0 / note.hz));
    return Finished(Render(note.gate + 0.6, [&](double t) {
        const double rolloff = std::exp(-1.0 / (1.2 + 4.0 * ExpDecay(t, 0.06)));
        double weight = 1.0;
        double sum = 0.0;
        ForEachHarmonic(note.hz * t, harmonics, [&](int k, double sine) {
            // Returning before the rolloff means only odd harmonics use it up: the third is
            // reduced once, the fifth twice.
            if (k % 2 == 0) return;
            sum += weight / k * sine;
            weight *= rolloff;
        });
        return static_cast<float>(note.velocity * AdsrAt(env, t, note.gate) * sum);
    }));
}

Mono Bell(const Note& note) {
    struct Mode {
        double ratio, amp;
    };
    // Modes of a free bar, plus a mistuned twin of the fundamental for the shimmer of metal.
    constexpr std::array<Mode, 6> kModes = {
        {{1.0, 1.0}, {1.0027, 0.35}, {2.756, 0.5}, {5.404, 0.28}, {8.933, 0.14}, {13.34, 0.07}}};
    Ringing metal;
    // Higher modes die sooner: with a gate of 1 s, ratio 2.756 gets about 0.49 s and 13.34 about
    // 0.16 s. The fundamental gets the gate itself, the longest of all, and the render length is
    // five times that.
    for (const Mode& m : kModes)
        metal.Add(m.ratio * note.hz, m.amp, note.gate / std::pow(m.ratio, 0.7));
    return Finished(Render(note.gate * 5.0, [&](double t) {
        return static_cast<float>(note.velocity * SmoothRise(t, 0.0005) * 0.6 * metal.Next());
    }));
}

Mono Bubble(const Note& note) {
    Phasor tone;
    return Finished(Render(note.gate, [&](double t) {
        const double u = t / note.gate;
        // The pitch climbs about an octave over the bubble's life, fastest at the start.
        const double hz = note.hz * (1.0 + 0.9 * (1.0 - (1.0 - u) * (1.0 - u)));
        const double amp = SmoothRise(t, 0.002) * ExpDecay(t, 0.3 * note.gate);
        return static_cast<float>(note.velocity * amp * Sine(tone.Advance(hz)));
    }));
}

Mono Kick(float velocity) {
    Phasor body;
    return Finished(Render(0.45, [&](double t) {
        // Glides from 148 Hz down towards 48 Hz.
        const double hz = 48.0 + 100.0 * ExpDecay(t, 0.03);  // the drop gives the punch
        const double thump = AttackDecay(t, 0.001, 0.16) * Sine(body.Advance(hz));
        const double beater = 0.2 * ExpDecay(t, 0.002) * Sine(1800.0 * t);
        return static_cast<float>(velocity * (thump + beater));
    }));
}

Mono HiHat(Noise& noise, double decaySeconds, float velocity) {
    Svf high(7000.0, 0.8);
    Svf sizzle(10000.0, 1.5);
    return Finished(Render(decaySeconds * 6.0 + 0.002, [&](double t) {
        // One draw feeds both filters, so they shape the same hiss and the shared generator
        // advances once a frame.
        const float n = noise.Next();
        const double metal = high.Process(n).high + 0.5 * sizzle.Process(n).band;
        return static_cast<float>(velocity * AttackDecay(t, 0.0005, decaySeconds) * metal);
    }));
}

Mono Brush(Noise& noise, float velocity) {
    Svf sweep(2500.0, 0.7);
    return Finished(Render(0.4, [&](double t) {
        const double swish =
            SmoothRise(t, 0.006) * ExpDecay(t, 0.08) * sweep.Process(noise.Next()).band;
        const double body = 0.25 * AttackDecay(t, 0.002, 0.04) * Sine(190.0 * t);
        return static_cast<float>(velocity * (swish + body));
    }));
}

Mono ReelTick(Noise& noise, float pitch, float velocity) {
    Svf snap(2800.0 * pitch, 2.5);
    return Finished(Render(0.06, [&](double t) {
        const double click = ExpDecay(t, 0.003) * 2.0 * snap.Process(noise.Next()).band;
        const double ping = 0.5 * ExpDecay(t, 0.006) * Sine(1900.0 * pitch * t);
        const double clack = 0.35 * ExpDecay(t, 0.012) * Sine(650.0 * pitch * t);
        // The noise click has no attack of its own, so this 0.2 ms rise, about 9 frames, keeps the
        // tick from starting with a jump.
        return static_cast<float>(velocity * SmoothRise(t, 0.0002) * (click + ping + clack));
    }));
}

}  // namespace synth
